// The studio's first frame is painted without loading any picture plugin. A binary of its
// own: any earlier test could have loaded them.
#include "app/studio/startup.h"
#include "platform/system/scripted_dialog_service.h"
#include "shell/main_window.h"
#include "tests/support/temp_config.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The picture plugins mapped into this process (Linux), or nothing.
QByteArray PicturePluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QByteArray loaded;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/"))
            loaded += line.mid(line.lastIndexOf(' ') + 1) + '\n';
    }
    return loaded;
}

TEST(FirstFrame, LoadsNoPicturePlugin)
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        GTEST_SKIP() << "no /proc/self/maps to see the loaded libraries";
    ASSERT_EQ(PicturePluginsLoaded(), QByteArray()) << "loaded before the studio started";
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    SetApplicationIdentity();
    const std::unique_ptr<TForm1> window = StartStudio();
    window->show();
    QApplication::processEvents();
    (void)window->grab();
    // The window system draws the window's icon (offscreen, nothing asks for it).
    (void)QApplication::windowIcon().pixmap(32);
    EXPECT_EQ(PicturePluginsLoaded(), QByteArray());
}

} // namespace
