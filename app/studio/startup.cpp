#include "app/studio/startup.h"

#include "app/studio/project_kind_2d.h"
#include "app/studio/project_kind_easy2d.h"
#include "app/studio/studio_3d_module.h"
#include "platform/system/qt_dialog_service.h"
#include "platform/widgets/lazy_icon.h"
#include "shell/about_dialog.h"
#include "shell/instance_channel.h"
#include "shell/main_window.h"
#include "shell/preferences_dialog.h"
#include "shell/recent_projects.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

void SetApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Orlanda3D"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORLANDA_VERSION));
    // No display name: on X11 and Wayland Qt appends it to every window title.
    SetMessageBoxTitle(QStringLiteral("Orlanda 3D"));
    // The desktop entry's name ties the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("orlanda3d"));
    // Read as PNG with detection off (detecting, even with the format given, loads every
    // picture plugin), and only when a window first asks for its icon.
    QApplication::setWindowIcon(LazyIcon([] {
        QIcon icon;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QImageReader reader(QStringLiteral(":/icons/orlanda3d-%1.png").arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }));
}

void PlugSharedDialogs(TForm1& mainWindow)
{
    mainWindow.LoadAndApplySettings();
    mainWindow.setPreferencesBuilder(
        [&mainWindow] { return new TfrmPref(mainWindow, &mainWindow); });
    PlugNewProjectDialog(mainWindow);
    PlugLayerDialogs(mainWindow);
    mainWindow.setAboutDialog([&mainWindow] { return new TFrmAbout(&mainWindow); });
}

void RegisterProjectKinds(TForm1& mainWindow)
{
    // The editors add their kinds here: mainWindow.ProjectKinds().add({...}).
    Register2DProjectKind(mainWindow);
    Register3DProjectKindOnFirstUse(mainWindow);
    RegisterEasy2DProjectKind(mainWindow);
}

std::unique_ptr<TForm1> StartStudio()
{
    auto mainWindow = std::make_unique<TForm1>();
    mainWindow->setRecentProjects(std::make_unique<RecentProjects>(RecentProjects::DefaultPath()));
    RegisterProjectKinds(*mainWindow);
    PlugSharedDialogs(*mainWindow);
    return mainWindow;
}

QStringList CommandLineFiles(const QStringList& arguments)
{
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].isEmpty())
            files << QFileInfo(arguments[i]).absoluteFilePath();
    }
    return files;
}

void ListenForLaterStarts(TForm1& mainWindow, InstanceChannel& channel, const QString& name)
{
    channel.Listen(name);
    QObject::connect(&channel, &InstanceChannel::FilesReceived, &mainWindow,
                     [&mainWindow](const QStringList& files) {
                         if (mainWindow.isMinimized())
                             mainWindow.showNormal();
                         mainWindow.raise();
                         mainWindow.activateWindow();
                         mainWindow.OpenFiles(files);
                     });
}

namespace {

// Runs `then` after the first paint of a widget in the window. Queued, so the frame is
// flushed to the screen first.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget& window, std::function<void()> then)
        : QObject(&window), window_(&window), then_(std::move(then))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && window_ &&
            static_cast<QWidget*>(watched)->window() == window_) {
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(QCoreApplication::instance(), then_, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> then_;
};

void AfterFirstFrame(QWidget& window, std::function<void()> then)
{
    QCoreApplication::instance()->installEventFilter(new FirstFrameWatch(window, std::move(then)));
}

// A pass of the loop after the first frame, so the frame's own events come first.
void PassAfterFirstFrame(QWidget& window, std::function<void()> then)
{
    AfterFirstFrame(window, [then = std::move(then)] {
        QTimer::singleShot(0, QCoreApplication::instance(), then);
    });
}

} // namespace

void QuitAfterFirstFrame(QWidget& window)
{
    AfterFirstFrame(window, [] {
        // For the measuring script: when the frame was done, on the clock it reads, and the
        // processor time spent until then.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-frame %lld %lld\n",
                    static_cast<long long>(std::chrono::nanoseconds(now).count()),
                    static_cast<long long>(std::clock()) * (1000000000 / CLOCKS_PER_SEC));
        std::fflush(stdout);
        // Exit, not quit: quitting closes the window, which asks the user.
        QCoreApplication::exit(0);
    });
}

void GiveWindowIconAfterFirstFrame(QWidget& window)
{
    const QIcon icon = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon());
    PassAfterFirstFrame(window, [icon] { QApplication::setWindowIcon(icon); });
}

void SettleIconThemeLookupsAfterFirstFrame(QWidget& window)
{
    PassAfterFirstFrame(window, [] { SettleIconThemeLookups(); });
}
