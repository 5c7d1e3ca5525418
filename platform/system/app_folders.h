#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The folder that holds the program's own data ("Orlanda3D" under the per-user configuration
// folder, or beside the executable when the platform names no such folder). Not created here.
QString ApplicationDataFolder();

// The folder of the running executable, and the "help" folder shipped beside it (or, for an
// installed program, in share/orlanda3d/ beside its bin/).
QString ProgramFolder();
QString HelpFolder();

// Opens a file or web address with the desktop's handler. Tests replace the opener so that
// nothing is launched; it returns whether the desktop took the request.
bool OpenWithDesktop(const QUrl& url);
void SetDesktopOpener(std::function<bool(const QUrl&)> opener); // empty: the real one
