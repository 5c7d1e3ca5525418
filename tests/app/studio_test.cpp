// The executables and the start-up sequence.
#include "app/studio/startup.h"
#include "easy2d/send_dialog.h"
#include "editor2d/form2d.h"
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
#include "tests/support/temp_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString binaryDir = QStringLiteral(ORLANDA_BINARY_DIR);

TEST(OrlandaCli, PrintsItsVersion)
{
    QProcess cli;
    cli.start(binaryDir + QStringLiteral("/app/orlanda-cli"), {QStringLiteral("--version")});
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

TEST(Studio, StartUpCreatesTheWindowAndItsSharedDialogs)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    const std::unique_ptr<TForm1> window = StartStudio();
    window->show();
    EXPECT_TRUE(window->Pager()->isHidden());
    EXPECT_EQ(window->ribbon()->currentPage(), 0);
    EXPECT_GE(window->ribbon()->pageCount(), 3);
    ASSERT_NE(window->Preferences(), nullptr);
    EXPECT_FALSE(window->Preferences()->isVisible());
    EXPECT_NE(window->findChild<TFrmAbout*>(), nullptr);
    EXPECT_EQ(SharedDialogCreators().size(), 13u);
    // The shape editor and then the export dialog come after the new-project dialog and
    // before the about box.
    auto* exportDialog = window->findChild<TfrmExport*>();
    ASSERT_NE(exportDialog, nullptr);
    EXPECT_FALSE(exportDialog->isVisible());
    auto* shapeEditor = window->findChild<TfrmExtrusion*>();
    ASSERT_NE(shapeEditor, nullptr);
    EXPECT_EQ(TfrmExtrusion::Shared(), shapeEditor);
    EXPECT_FALSE(shapeEditor->isVisible());
    const QObjectList children = window->children();
    EXPECT_GT(children.indexOf(shapeEditor), children.indexOf(window->findChild<TForm2*>()));
    EXPECT_GT(children.indexOf(exportDialog), children.indexOf(shapeEditor));
    EXPECT_LT(children.indexOf(exportDialog), children.indexOf(window->findChild<TFrmAbout*>()));
    // The icon import dialog comes after the about box.
    auto* importDialog = window->findChild<TfrmImportIco*>();
    ASSERT_NE(importDialog, nullptr);
    EXPECT_FALSE(importDialog->isVisible());
    EXPECT_GT(children.indexOf(importDialog), children.indexOf(window->findChild<TFrmAbout*>()));
    // The layer dialogs of the 2D windows, each in its place among the others.
    const std::vector<QObject*> order = {window->findChild<TForm2*>(),
                                         window->findChild<TfrmTextEdit*>(),
                                         window->findChild<TfrmRender*>(),
                                         shapeEditor,
                                         exportDialog,
                                         window->findChild<TfrmRot*>(),
                                         window->findChild<TfrmPickClr*>(),
                                         window->findChild<TFrmAbout*>(),
                                         importDialog,
                                         window->findChild<TfrmShad*>(),
                                         window->findChild<TfrmSendDialog*>(),
                                         window->findChild<TfrmSaveWindow*>()};
    for (size_t i = 1; i < order.size(); ++i) {
        ASSERT_NE(order[i], nullptr) << i;
        EXPECT_LT(children.indexOf(order[i - 1]), children.indexOf(order[i])) << i;
        EXPECT_FALSE(static_cast<QWidget*>(order[i])->isVisible()) << i;
    }
    EXPECT_TRUE(dialogs.shown().empty());

    dialogs.answerDialog([](QDialog& about) { about.accept(); });
    window->Action(QStringLiteral("actAbout"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"About Orlanda 3D"});
}

TEST(Studio, StartUpWiresThe2DProjects)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    const std::unique_ptr<TForm1> window = StartStudio();
    window->show();
    auto* dialog = window->findChild<TForm2*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    // The new-project dialog comes right after the preferences.
    const QObjectList children = window->children();
    EXPECT_EQ(children.indexOf(dialog), children.indexOf(window->Preferences()) + 1);

    window->Action(QStringLiteral("actNew2dDialog"))->trigger();
    EXPECT_TRUE(dialog->isVisible());
    window->Action(QStringLiteral("actSaveProject"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"No project is active."});
    window->QuickNew(QStringLiteral("24x24"));
    auto* project = qobject_cast<TForm2d*>(window->ActiveProject());
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->ProjectWidth, 24);
}

TEST(Studio, WindowIconHoldsThePictureOfEverySize)
{
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    const QString desktopFile = QGuiApplication::desktopFileName();
    const QIcon before = QApplication::windowIcon();
    SetApplicationIdentity();
    const QIcon icon = QApplication::windowIcon();
    QList<QSize> sizes;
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
    QuitAfterFirstFrame(window);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    giveUp.start(20000);
    window.show();
    EXPECT_EQ(QCoreApplication::exec(), 0);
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
    QDir().mkpath(QFileInfo(SettingsFilePath()).absolutePath());
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FormatSettings(s));
    file.close();

    const std::unique_ptr<TForm1> window = StartStudio();
    EXPECT_EQ(window->mainWindowRect(), QRect(20, 30, 700, 500));
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
