// A main window with a label that quits once it has painted its first frame.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

class FirstPaintQuit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued, so the painted frame is flushed before the loop ends.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    // As the studio reports it: the clock when the frame was done, and the
                    // processor time until then.
                    const auto now = std::chrono::steady_clock::now().time_since_epoch();
                    std::printf("first-frame %lld %lld\n",
                                static_cast<long long>(std::chrono::nanoseconds(now).count()),
                                static_cast<long long>(std::clock()) *
                                    (1000000000 / CLOCKS_PER_SEC));
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaintQuit quit;
    app.installEventFilter(&quit);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hello"), &window));
    window.resize(932, 668);
    window.show();
    return app.exec();
}
