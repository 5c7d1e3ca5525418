// orlanda3d: the studio.
#include "app/studio/startup.h"

#include "platform/system/error_hook.h"
#include "shell/main_window.h"

int main(int argc, char** argv)
{
    OrlandaApplication app(argc, argv);
    OrlandaApplication::setApplicationName(QStringLiteral("Orlanda3D"));
    OrlandaApplication::setApplicationDisplayName(QStringLiteral("Orlanda 3D"));
    OrlandaApplication::setApplicationVersion(QStringLiteral(ORLANDA_VERSION));
    const std::unique_ptr<TForm1> mainWindow = StartStudio();
    mainWindow->show();
    return app.exec();
}
