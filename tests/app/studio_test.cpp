// The executables and the start-up sequence.
#include "app/studio/export_hand_over.h"
#include "app/studio/icon_import.h"
#include "app/studio/project_kind_easy2d.h"
#include "app/studio/render_hand_over.h"
#include "app/studio/startup.h"
#include "easy2d/send_dialog.h"
#include "editor2d/form2d.h"
#include "editor2d/layer_dialogs.h"
#include "editor2d/new_project_dialog.h"
#include "editor2d/pick_color_dialog.h"
#include "editor2d/rotation_dialog.h"
#include "editor2d/save_window.h"
#include "editor2d/shadow_dialog.h"
#include "editor2d/text_dialog.h"
#include "editor3d/shape_editor.h"
#include "export/export_dialog.h"
#include "export/render_dialog.h"
#include "import/import_ico.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/ribbon.h"
#include "shell/about_dialog.h"
#include "shell/main_window.h"
#include "shell/preferences_dialog.h"
#include "shell/settings.h"
#include "tests/support/temp_config.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The build directory comes in as a compile-time macro, so the tests find the built executables
// and the shipped help under the tree the build produced.
const QString binaryDir = QStringLiteral(ORLANDA_BINARY_DIR);

// The settings file as the studio will read it at its start.
bool WriteSettingsFile(const Settings& settings)
{
    // The folder is made first because opening a file for writing does not create missing folders.
    // The write counts as success only when at least one byte went out, so an empty formatted
    // result fails the caller's ASSERT.
    QDir().mkpath(QFileInfo(SettingsFilePath()).absolutePath());
    QFile file(SettingsFilePath());
    return file.open(QIODevice::WriteOnly) && file.write(FormatSettings(settings)) > 0;
}

TEST(OrlandaCli, PrintsItsVersion)
{
    QProcess cli;
    cli.start(binaryDir + QStringLiteral("/app/orlanda-cli"), {QStringLiteral("--version")});
    // Thirty seconds bound the wait. If the program hangs, waitForFinished returns false and the
    // test stops here instead of reading a half-run process.
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()),
              QStringLiteral("orlanda-cli 2.0.0\n"));
}

TEST(Studio, HelpShipsBesideTheProgram)
{
    const QString help = binaryDir + QStringLiteral("/app/help/index.html");
    ASSERT_TRUE(QFileInfo::exists(help));
    QFile file(help);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<title>Orlanda 3D Help</title>"));
}

// Counts only direct children of the main window of the given dialog type. A dialog parented
// elsewhere, or nested inside another widget, does not count as built by the window.
template <class Dialog> qsizetype BuiltCount(TForm1& window)
{
    return window.findChildren<Dialog*>(QString(), Qt::FindDirectChildrenOnly).size();
}

TEST(Studio, StartUpBuildsTheWindowAndNoSharedDialog)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    const std::unique_ptr<TForm1> window = StartStudio();
    window->show();
    // With no project open, the pager stays hidden and the ribbon shows its first page.
    EXPECT_TRUE(window->Pager()->isHidden());
    EXPECT_EQ(window->ribbon()->currentPage(), 0);
    EXPECT_GE(window->ribbon()->pageCount(), 3);

    // Every shared dialog is built on first use, once, and owned by the main window; opening
    // one builds no other.
    const auto answerClose = [&dialogs] { dialogs.answerDialog([](QDialog& d) { d.reject(); }); };
    // Each case pairs a name for failure messages, a counter from BuiltCount, and an action that
    // opens or fetches one dialog.
    const struct {
        const char* name;
        qsizetype (*built)(TForm1&);
        std::function<void()> open;
    } cases[] = {
        {"preferences", BuiltCount<TfrmPref>,
         [&] {
             // The script rejects the modal dialog as it appears. This lets triggering the action
             // return instead of waiting for a user.
             answerClose();
             window->Action(QStringLiteral("actPreferences"))->trigger();
         }},
        {"new 2D project", BuiltCount<TForm2>,
         [&] { window->Action(QStringLiteral("actNew2dDialog"))->trigger(); }},
        {"text edit", BuiltCount<TfrmTextEdit>, [] { SharedLayerDialogs().text.get(); }},
        {"render", BuiltCount<TfrmRender>, [&] { RenderDialogOf(*window); }},
        {"shape editor", BuiltCount<TfrmExtrusion>,
         [&] {
             // Plugged in by the 3D side with its first window.
             PlugShapeEditor(*window);
             TfrmExtrusion::Shared();
         }},
        {"export", BuiltCount<TfrmExport>, [&] { ExportDialogOf(*window); }},
        {"rotation", BuiltCount<TfrmRot>, [] { SharedLayerDialogs().rotation.get(); }},
        {"pick colour", BuiltCount<TfrmPickClr>, [] { SharedLayerDialogs().pick.get(); }},
        {"about", BuiltCount<TFrmAbout>,
         [&] {
             answerClose();
             window->Action(QStringLiteral("actAbout"))->trigger();
         }},
        {"import icon", BuiltCount<TfrmImportIco>, [&] { ImportIconDialogOf(*window); }},
        {"shadow", BuiltCount<TfrmShad>, [] { SharedLayerDialogs().shadow.get(); }},
        {"send", BuiltCount<TfrmSendDialog>, [&] { SendDialogOf(*window); }},
        {"picture save window", BuiltCount<TfrmSaveWindow>,
         [] { SharedLayerDialogs().save.get(); }},
    };
    // Before any action, none of the dialogs exists.
    for (const auto& c : cases)
        EXPECT_EQ(c.built(*window), 0) << c.name;
    // Cases are opened in order. The first open must build exactly one dialog, and a second open
    // must reuse it. Every later case must still count zero, which proves that no dialog drags
    // another in. For example, opening "render" leaves "shape editor" through "picture save
    // window" at zero.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].open();
        EXPECT_EQ(cases[i].built(*window), 1);
        cases[i].open();
        EXPECT_EQ(cases[i].built(*window), 1);
        for (size_t later = i + 1; later < std::size(cases); ++later)
            EXPECT_EQ(cases[later].built(*window), 0) << cases[later].name;
    }
    // The shape editor handed out by the class is the very one parented to the main window.
    EXPECT_EQ(TfrmExtrusion::Shared(), window->findChild<TfrmExtrusion*>());
    // Each of the two modal dialogs was opened twice in the loop, so its title appears twice, in
    // case order.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Program Preferences", "Program Preferences",
                                            "About Orlanda 3D", "About Orlanda 3D"}));
}

TEST(Studio, StartUpAppliesTheSettingsFileAndThePreferencesTakeThemOver)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    Settings written;
    // The "[num]" mark is replaced by the project's number, so the first page name below is "Icon
    // 1".
    written.projectNameFormat = QStringLiteral("Icon [num]");
    written.canvasExtColor = RgbValue(10, 20, 30);
    written.gridColor2d = RgbValue(1, 2, 3);
    written.saveWindow = true;
    written.winLeft = 40;
    written.winTop = 30;
    written.winWidth = 300;
    written.winHeight = 200;
    ASSERT_TRUE(WriteSettingsFile(written));

    // Start-up applies the file without building the preferences dialog, as the zero count below
    // checks.
    const std::unique_ptr<TForm1> window = StartStudio();
    EXPECT_EQ(window->ProjectPageName(), QStringLiteral("Icon 1"));
    EXPECT_EQ(window->EditorPreferences().canvasColor, QColor(10, 20, 30));
    EXPECT_EQ(window->EditorPreferences().gridColor2d, QColor(1, 2, 3));
    EXPECT_EQ(window->size(), QSize(300, 200));
    EXPECT_EQ(BuiltCount<TfrmPref>(*window), 0);

    // Asking for the preferences builds the dialog. It must take over exactly the settings read at
    // start, and building it must leave the page name unchanged.
    TfrmPref* preferences = window->Preferences();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->CurrentSettings(), written);
    EXPECT_EQ(preferences->AppliedCanvasExtColor(), qRgb(10, 20, 30));
    EXPECT_EQ(window->ProjectPageName(), QStringLiteral("Icon 1"));
    // Nothing was shown through the dialog service along the way.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(Studio, StartUpWiresThe2DProjects)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    const std::unique_ptr<TForm1> window = StartStudio();
    window->show();
    window->Action(QStringLiteral("actNew2dDialog"))->trigger();
    auto* dialog = window->findChild<TForm2*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Saving with no project open is reported through the dialog service, as its recorded text
    // shows.
    window->Action(QStringLiteral("actSaveProject"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"No project is active."});
    // "24x24" quick-creates a 2D project. Its width, read back through the active project, is 24.
    window->QuickNew(QStringLiteral("24x24"));
    auto* project = qobject_cast<TForm2d*>(window->ActiveProject());
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->ProjectWidth, 24);
}

TEST(Studio, TheWindowTakesTheIconAfterItsFirstFrame)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    const QIcon icon(picture);
    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(icon);
    QWidget window;
    // The icon is taken away while the window is made and given back after its first frame.
    // qWaitFor polls until the application icon's cache key matches the one set above.
    GiveWindowIconAfterFirstFrame(window);
    EXPECT_TRUE(QApplication::windowIcon().isNull()); // not converted while the window is made
    window.show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::windowIcon().cacheKey() == icon.cacheKey(); }));
    // The application icon is global, so the previous one is put back for the tests that follow.
    QApplication::setWindowIcon(before);
}

TEST(Studio, WindowIconHoldsThePictureOfEverySize)
{
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    const QString desktopFile = QGuiApplication::desktopFileName();
    const QIcon before = QApplication::windowIcon();
    // SetApplicationIdentity changes the global name, version, desktop file name and icon. They
    // were saved above and are restored at the end.
    SetApplicationIdentity();
    const QIcon icon = QApplication::windowIcon();
    QList<QSize> sizes;
    // Each size must match its own bundled picture pixel for pixel. The icon must offer exactly
    // these eight sizes, in this order.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        sizes << QSize(size, size);
        const QImage expected(QStringLiteral(":/icons/orlanda3d-%1.png").arg(size));
        ASSERT_FALSE(expected.isNull()) << size;
        EXPECT_EQ(icon.pixmap(size).toImage(), QPixmap::fromImage(expected).toImage()) << size;
    }
    EXPECT_EQ(icon.availableSizes(), sizes);
    QApplication::setWindowIcon(before);
    QGuiApplication::setDesktopFileName(desktopFile);
    QCoreApplication::setApplicationVersion(version);
    QCoreApplication::setApplicationName(name);
}

TEST(Studio, QuitAfterFirstFrameEndsTheLoopWithoutClosingTheWindow)
{
    QWidget window;
    window.resize(200, 100);
    // The giveUp timer ends the loop with code 2 after twenty seconds, so a missing quit shows as
    // a wrong exit code instead of a hang. A return of 0 means QuitAfterFirstFrame ended the loop.
    QuitAfterFirstFrame(window);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    giveUp.start(20000);
    window.show();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Ending the loop leaves the window open.
    EXPECT_TRUE(window.isVisible());
}

TEST(Studio, StartUpRestoresTheRememberedWindowRectangle)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    Settings s;
    s.saveWindow = true;
    s.winLeft = 20;
    s.winTop = 30;
    s.winWidth = 700; // fits the offscreen platform's 800 x 600 screen
    s.winHeight = 500;
    ASSERT_TRUE(WriteSettingsFile(s));

    const std::unique_ptr<TForm1> window = StartStudio();
    // The remembered position and size come back together as one rectangle.
    EXPECT_EQ(window->mainWindowRect(), QRect(20, 30, 700, 500));
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
