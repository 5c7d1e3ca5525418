#pragma once
// Where the 3D kind meets the shell: the 3D entry of the main window's project-kind
// registry, so "3D Project" opens a Tform3d page.

class TForm1;

// Registers the 3D kind: creation of new projects. Its extension, filter, reading and
// writing come with the 3D project file.
void Register3DProjectKind(TForm1& mainWindow);
