// On X11 the title bar shows each window's own caption, with nothing appended.
#include "app/studio/startup.h"
#include "editor2d/new_project_dialog.h"
#include "platform/system/scripted_dialog_service.h"
#include "shell/about_dialog.h"
#include "shell/main_window.h"
#include "tests/support/temp_config.h"

#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The title the window manager is given (_NET_WM_NAME), as the X server holds it.
QString WindowName(Display* display, WId window)
{
    // Atoms are interned by name. The property is requested as UTF8_STRING, at most 1024 32-bit
    // units long, and is not deleted after reading.
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A failed request or an absent property returns a visible marker instead of an empty string,
    // so a failing comparison shows why.
    if (XGetWindowProperty(display, Window(window), name, 0, 1024, False, utf8, &type, &format,
                           &count, &after, &data) != Success ||
        !data)
        return QStringLiteral("<none>");
    // For 8-bit data, count is the number of bytes returned. The buffer Xlib allocated is released
    // with XFree once it has been copied into the QString.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(count));
    XFree(data);
    return text;
}

TEST(WindowTitles, AreTheCaptionsAlone)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (runs under xvfb-run)";
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    SetApplicationIdentity();
    const std::unique_ptr<TForm1> main = StartStudio();
    main->show();
    main->Preferences()->show();
    main->Action(QStringLiteral("actNew2dDialog"))->trigger();
    // The script keeps the about box open for the look at its title.
    QDialog* about = nullptr;
    // This answer stores the dialog instead of closing it, so the about box remains available to
    // show and read below.
    dialogs.answerDialog([&about](QDialog& dialog) { about = &dialog; });
    main->Action(QStringLiteral("actAbout"))->trigger();
    ASSERT_NE(about, nullptr);
    about->show();

    // A separate connection to the same X server reads the properties as they are stored on the
    // server.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const struct {
        QWidget* window;
        const char* title;
    } cases[] = {{main.get(), "Orlanda 3D ver. 2.0"},
                 {main->Preferences(), "Program Preferences"},
                 {main->findChild<TForm2*>(), "New 2D Project"},
                 {about, "About Orlanda 3D"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each window must be exposed first. XSync then flushes the requests and waits until the
        // server has handled them, so the property read sees the set title.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
        XSync(display, False);
        EXPECT_EQ(WindowName(display, c.window->winId()).toStdString(), c.title);
    }
    XCloseDisplay(display);
}

} // namespace
