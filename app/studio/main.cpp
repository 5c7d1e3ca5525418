// orlanda3d: the studio.
#include "app/studio/startup.h"

#include "platform/system/error_hook.h"
#include "shell/main_window.h"

int main(int argc, char** argv)
{
    OrlandaApplication app(argc, argv);
    SetApplicationIdentity();
    const std::unique_ptr<TForm1> mainWindow = StartStudio();
    mainWindow->show();
    return app.exec();
}
