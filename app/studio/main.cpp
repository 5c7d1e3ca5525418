// orlanda3d [FILE...]: the studio.
#include "app/studio/startup.h"

#include "platform/system/error_hook.h"
#include "platform/widgets/lazy_icon.h"
#include "shell/instance_channel.h"
#include "shell/main_window.h"

#include <QTimer>

int main(int argc, char** argv)
{
    OrlandaApplication app(argc, argv);
    SetApplicationIdentity();
    const QStringList files = CommandLineFiles(app.arguments());
    const QString channelName = InstanceChannel::DefaultServerName();
    // A studio already running opens the files in its own window.
    if (InstanceChannel::HandOver(files, channelName))
        return 0;
    // Before the window is built: building it may already ask for pictures.
    DeferIconThemeLookups();
    const std::unique_ptr<TForm1> mainWindow = StartStudio();
    InstanceChannel channel;
    ListenForLaterStarts(*mainWindow, channel, channelName);
    GiveWindowIconAfterFirstFrame(*mainWindow);
    SettleIconThemeLookupsAfterFirstFrame(*mainWindow);
    if (qEnvironmentVariable("ORLANDA_QUIT_AFTER_FIRST_FRAME") == QLatin1String("1"))
        QuitAfterFirstFrame(*mainWindow);
    mainWindow->show();
    // Once the window is on screen, as if the user had chosen the files with "Open".
    QTimer::singleShot(0, mainWindow.get(), [&mainWindow, files] { mainWindow->OpenFiles(files); });
    return app.exec();
}
