/*
 * Drives the preferences dialog TfrmPref through a fake main window and a scripted dialog service.
 * It checks that settings are read from and written to a file under a temporary config home, and
 * that a bad file shows one message and moves nothing. It also checks how OK, the Close button and
 * the title bar each end the dialog. Every test gets a fresh fixture whose host rectangle starts
 * at (30, 40, 1000, 700). Modal runs go through runModal, which takes a snapshot first so Close
 * has something to restore.
 */
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/spin_edit.h"
#include "shell/preferences_dialog.h"
#include "tests/shell/test_project_window.h"
#include "tests/support/temp_config.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Stands in for the main window: it keeps the rectangle it is given and counts each
// setMainWindowRect call in moves, so a test can tell whether settings were applied to the window
// at all.
class FakeHost : public PreferencesHost {
public:
    QRect mainWindowRect() const override { return rect; }
    void setMainWindowRect(const QRect& r) override { rect = r; ++moves; }
    // The page count is derived from windows, so assigning host.windows in a test also sets the
    // count that page names are built from.
    int openPageCount() const override { return int(windows.size()); }
    QList<ProjectWindow*> projectWindows() const override { return windows; }

    QRect rect{30, 40, 1000, 700};
    int moves = 0;
    QList<ProjectWindow*> windows;
};

class PreferencesTest : public ::testing::Test {
protected:
    QString settingsPath() const { return SettingsFilePath(); }
    void writeSettings(const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // A missing widget is recorded as a non-fatal failure naming it, and the pointer is still
    // returned, so the test goes on to its other checks.
    template <typename T> T* child(const char* name)
    {
        T* found = prefs.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // Runs the dialog as the main window's Preferences command does, with the script given.
    int runModal(ScriptedDialogService::DialogScript script)
    {
        // The snapshot must be taken before the script runs, because the Close button restores
        // exactly what was captured here.
        prefs.TakeSnapshot();
        dialogs.answerDialog(std::move(script));
        return ::dialogs().runDialog(prefs);
    }

    // Members are built in declaration order: the temporary config home and the installed dialog
    // service exist before prefs is constructed, and host is declared before prefs because prefs
    // keeps it; destruction runs in reverse.
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    FakeHost host;
    TfrmPref prefs{host};
};

TEST_F(PreferencesTest, FirstStartCreatesTheFolderButNoFileUntilOk)
{
    // On a first start there is no file: loading only makes the folder and copies the host
    // rectangle into the position boxes.
    prefs.LoadAndApplySettings();
    EXPECT_TRUE(QFileInfo(QFileInfo(settingsPath()).absolutePath()).isDir());
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
    EXPECT_TRUE(settingsPath().endsWith(QStringLiteral("/Orlanda3D/data.dat")));
    EXPECT_TRUE(settingsPath().startsWith(config.path()));
    // The position boxes hold the main window's rectangle; nothing else changed.
    Settings expected;
    expected.winLeft = 30;
    expected.winTop = 40;
    expected.winWidth = 1000;
    expected.winHeight = 700;
    EXPECT_EQ(prefs.CurrentSettings(), expected);
    EXPECT_TRUE(dialogs.shown().empty());

    // Only OK writes the file, and it holds the 24 CRLF lines of the format, starting with the
    // name format and face culling.
    EXPECT_EQ(runModal([this](QDialog&) { click("OkButton"); }), QDialog::Accepted);
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_EQ(data.count("\r\n"), 24);
    EXPECT_TRUE(data.startsWith("project_name_format = 2d or 3d project [num]\r\n"
                                "face_culling = no\r\n"));
}

TEST_F(PreferencesTest, ControlsAndFileRoundTrip)
{
    Settings s;
    s.projectNameFormat = QStringLiteral("Icon [num]");
    s.faceCulling = true;
    s.saveWindow = true;
    s.winLeft = 5;
    s.winTop = 6;
    s.winWidth = 700;
    s.winHeight = 500;
    s.gridColor2d = RgbValue(1, 2, 3);
    s.selEdgeColor = -16777198; // system colour, kept as such
    s.intensities[Settings::CameraZoom] = 2.5;
    prefs.SetControls(s);
    prefs.SaveSettings();

    TfrmPref other(host);
    other.LoadAndApplySettings();
    EXPECT_EQ(other.CurrentSettings(), s);
    EXPECT_EQ(other.GridColor2d(), QColor(1, 2, 3));
    EXPECT_DOUBLE_EQ(other.Intensity(Settings::CameraZoom), 2.5);
    EXPECT_TRUE(other.FaceCulling());
    // "Remember position and size" moved the main window.
    EXPECT_EQ(host.rect, QRect(5, 6, 700, 500));
}

TEST_F(PreferencesTest, ShortFileShowsTheErrorAndAppliesNothing)
{
    Settings s;
    s.projectNameFormat = QStringLiteral("Kept [num]");
    s.saveWindow = true;
    s.winLeft = 99;
    QByteArray data = FormatSettings(s);
    data.truncate(data.indexOf("win_width")); // lines 0 to 5 only
    writeSettings(data);

    prefs.LoadAndApplySettings();
    // The error is shown exactly once, and the values read before the short end stay in the
    // controls.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Aplication Orlanda 3D found an error somewhere in application."
                             "This is information message.\r\rThe settings file ends after 6 "
                             "lines; 24 are expected."));
    EXPECT_EQ(prefs.ProjectNameFormat(), QStringLiteral("Kept [num]"));
    EXPECT_EQ(prefs.CurrentSettings().winLeft, 99);
    EXPECT_EQ(prefs.CurrentSettings().winWidth, 932); // not read: the default
    EXPECT_EQ(host.moves, 0);                         // ApplySettings did not run
}

TEST_F(PreferencesTest, PipeAsTheSettingsFileShowsAnErrorAtOnce)
{
    // Reading a pipe without a writer would block the start before any window appears.
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(settingsPath()).constData(), 0600), 0);
    // Must return with an error instead of waiting on the pipe.
    prefs.LoadAndApplySettings();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.endsWith(
        QStringLiteral("Cannot open file \"%1\": It is not a regular file.").arg(settingsPath())))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(host.moves, 0);
}

TEST_F(PreferencesTest, RememberedWindowIsFittedToTheScreen)
{
    Settings s;
    s.saveWindow = true;
    // Every position and size field is the largest int, so the remembered rectangle must be cut
    // down to the primary screen's available area: contained in it and exactly its size.
    s.winLeft = s.winTop = s.winWidth = s.winHeight = 2147483647;
    writeSettings(FormatSettings(s));
    prefs.LoadAndApplySettings();
    ASSERT_EQ(host.moves, 1);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(host.rect)) << host.rect.width() << "x" << host.rect.height();
    EXPECT_EQ(host.rect.size(), available.size());
}

TEST_F(PreferencesTest, CloseRestoresWhatTheDialogWasShownWith)
{
    prefs.LoadAndApplySettings();
    const Settings before = prefs.CurrentSettings();
    // Queued before the run, so the colour dialog opened by the swatch click answers (9, 9, 9).
    dialogs.answerColor(QColor(9, 9, 9));
    const int result = runModal([this](QDialog&) {
        child<QTabWidget>("PrefPages")->setCurrentIndex(1);
        QTest::mouseClick(child<ColorSwatch>("Grid2dColorSwatch"), Qt::LeftButton);
        EXPECT_EQ(prefs.GridColor2d(), QColor(9, 9, 9)); // in effect at once
        child<QCheckBox>("FaceCullingCheck")->setChecked(true);
        click("CloseButton");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Close rolls back both the colour that took effect at once and the checkbox, and nothing is
    // written.
    EXPECT_EQ(prefs.CurrentSettings(), before);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

TEST_F(PreferencesTest, ClosingByTheTitleBarKeepsTheEditsUnsaved)
{
    // Unlike the Close button, closing through the title bar keeps the edit in effect, yet it
    // still writes no file.
    runModal([this](QDialog& dialog) {
        child<QLineEdit>("NameFormatEdit")->setText(QStringLiteral("Edited [num]"));
        dialog.close();
    });
    EXPECT_EQ(prefs.ProjectNameFormat(), QStringLiteral("Edited [num]"));
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

TEST_F(PreferencesTest, OkAppliesToEveryOpenProject)
{
    // OK calls the preference apply once on each window the host lists, whatever its kind.
    TestProjectWindow a(ProjectKind::Project2D), b(ProjectKind::Project3D);
    host.windows = {&a, &b};
    runModal([this](QDialog&) { click("OkButton"); });
    EXPECT_EQ(a.preferenceApplies, 1);
    EXPECT_EQ(b.preferenceApplies, 1);
    EXPECT_TRUE(QFileInfo::exists(settingsPath()));
}

TEST_F(PreferencesTest, FailedSaveShowsTheErrorAndKeepsTheDialogOpen)
{
    // A file where the folder should be: the folder cannot be made.
    const QString folder = QFileInfo(settingsPath()).absolutePath();
    // Makes the parent folder, then puts a plain file where the settings folder should be, so the
    // save fails.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    bool stillOpen = false;
    const int result = runModal([&](QDialog& dialog) {
        click("OkButton");
        // Read right after OK: a failed save keeps the dialog visible, and the later Close ends it
        // with Rejected.
        stillOpen = dialog.isVisible();
        click("CloseButton");
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(dialogs.shown().size(), 2u); // the dialog, then the error
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(
        QStringLiteral("Aplication Orlanda 3D found an error")));
    EXPECT_TRUE(dialogs.shown()[1].text.contains(QStringLiteral("Cannot create folder")));
}

TEST_F(PreferencesTest, ResetAsksAndRestoresTheNineEditorColours)
{
    Settings s;
    // canvasExtColor is not one of the nine reset colours, so it keeps 1, 1, 1 after the reset as
    // well.
    s.canvasExtColor = RgbValue(1, 1, 1);
    s.cpBrushColor = RgbValue(2, 2, 2);
    s.cpBorderColor = RgbValue(3, 3, 3);
    s.gridColor2d = RgbValue(4, 4, 4);
    s.vbA = RgbValue(5, 5, 5);
    s.vbB = RgbValue(6, 6, 6);
    s.selBrushColor = RgbValue(7, 7, 7);
    s.selEdgeColor = RgbValue(8, 8, 8);
    s.gridColor3d = RgbValue(9, 9, 9);
    s.gridBold3d = RgbValue(10, 10, 10);
    prefs.SetControls(s);

    // Answering No leaves every value as it was; the confirmation question is asked both times.
    dialogs.answer(DialogAnswer::No);
    click("ResetColorsButton");
    EXPECT_EQ(prefs.CurrentSettings(), s);

    dialogs.answer(DialogAnswer::Yes);
    click("ResetColorsButton");
    Settings expected;
    expected.canvasExtColor = RgbValue(1, 1, 1);
    EXPECT_EQ(prefs.CurrentSettings(), expected);
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("Are you sure to reset color settings ?")));
}

TEST_F(PreferencesTest, GetCurrentAndTheIntensityEnterRule)
{
    // Get Current copies the host rectangle as it is, including a negative left edge.
    host.rect = QRect(-4, 8, 640, 480);
    click("GetCurrentButton");
    const Settings s = prefs.CurrentSettings();
    EXPECT_EQ(QRect(s.winLeft, s.winTop, s.winWidth, s.winHeight), host.rect);

    // Each of the seven intensity boxes starts with a maximum of 10; setting 3 and pressing Return
    // changes that maximum to 6.
    for (const char* name : {"MM_Intensity_ctrl", "MR_Intensity_ctrl", "MS_Intensity_ctrl",
                             "CR_Intensity_ctrl", "CZ_Intensity_ctrl", "CT_Intensity_ctrl",
                             "CP_Intensity_ctrl"}) {
        auto* box = child<SpinEdit>(name);
        EXPECT_EQ(box->maximum(), 10.0) << name;
        box->setValue(3);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->maximum(), 6.0) << name;
    }
}

TEST_F(PreferencesTest, PageNameFollowsTheFormatAndTheOpenPages)
{
    TestProjectWindow a(ProjectKind::Project2D);
    host.windows = {&a};
    child<QLineEdit>("NameFormatEdit")->setText(QStringLiteral("Icon [NUM] test"));
    // The placeholder is matched in any case; with one open page it becomes 2.
    EXPECT_EQ(prefs.ProjectPageName(), QStringLiteral("Icon 2 test"));
}

} // namespace
