#include "app/studio/project_kind_3d.h"

#include "app/studio/main_window_project_host.h"
#include "editor3d/form3d.h"
#include "shell/main_window.h"

void Register3DProjectKind(TForm1& mainWindow)
{
    ProjectHost* host = &MainWindowProjectHost::Of(mainWindow);
    ProjectKindInfo info;
    info.kind = ProjectKind::Project3D;
    // No extension or filter yet: the File commands offer only kinds they can read and write.
    info.create = [host](QSize) -> ProjectWindow* { return new Tform3d(*host); };
    mainWindow.ProjectKinds().add(std::move(info));
}
