// orlanda-cli o3d with no display at all: what "info" lists, a fixed scene's render matching
// a stored picture, icons with one entry per size, and one clear line for each error.
#include "export/icon_list.h"
#include "platform/scene3d/gl/egl_offscreen_context.h"
#include "platform/scene3d/material_editing.h"
#include "platform/scene3d/scene_document.h"
#include "project3d/scene_file.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlanda::scene3d;

namespace {

// Exit code and the UTF-8 text of both output streams from one run of the command-line tool; each
// test checks these and prints err when a run fails.
struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

// Starts the tool at the path given by the ORLANDA_CLI macro with the given arguments, waits for
// it, and reads both streams only after it has finished.
CliRun cli(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Dropping DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM leaves the child with no X or Wayland
    // server named and no platform plugin forced from the environment, so every o3d action run
    // here must work without a display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORLANDA_CLI), args);
    // The wait is bounded at 120000 ms, two minutes.
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A teapot with a gold library material given through the material mark, and a blue torus
// beside it, seen by the new project's camera.
QString saveFixedScene(const QTemporaryDir& dir)
{
    // Gold is added to the material list and given its diffuse before anything uses it;
    // ReplaceSelection then makes the teapot the selection so AssignMaterial acts on it, and the
    // selection is cleared before the torus is added.
    SceneDocument doc;
    AddListMaterial(doc, QStringLiteral("Gold"));
    doc.library().materialByName(QStringLiteral("Gold"))->material.front.diffuse = {0.9f, 0.7f,
                                                                                   0.1f, 1.0f};
    SceneObject* teapot = doc.AddPrimitive(kTeapotPrimitive);
    doc.ReplaceSelection(teapot);
    AssignMaterial(doc, 0);
    doc.ClearSelection();
    SceneObject* torus = doc.AddPrimitive(kTorusPrimitive);
    torus->setPosition({0.0f, 0.0f, -1.5f});
    torus->setScale({0.5f, 0.5f, 0.5f});
    // Unlike the teapot, the torus gets its colour by editing its own material in place, and
    // notifyChange follows the three direct edits.
    torus->material().front.diffuse = {0.1f, 0.3f, 0.9f, 1.0f};
    torus->notifyChange();
    // The returned path, not the bare name passed in, is what the tests hand to the tool.
    return SaveSceneFile(doc, dir.filePath(QStringLiteral("fixed")));
}

class O3dCliTest : public ::testing::Test {
protected:
    // Skips, with the context's own reason in the message, where no offscreen OpenGL context can
    // be made; the scene is saved only after that check, into a temporary directory each test gets
    // afresh.
    void SetUp() override
    {
        QString reason;
        if (!EglOffscreenContext::available(&reason))
            GTEST_SKIP() << "No OpenGL context can be made here: " << reason.toStdString();
        project = saveFixedScene(dir);
    }
    QTemporaryDir dir;
    QString project;
};

TEST_F(O3dCliTest, InfoListsObjectsMaterialsAndCamera)
{
    const CliRun run = cli({"o3d", "info", project});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The test adds two primitives yet expects three objects, so info counts one object the test
    // did not add; materials are listed one per line indented by two spaces, MatSelection before
    // Gold.
    EXPECT_TRUE(run.out.contains("objects: 3")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QRegularExpression("teapot2 .*material Gold")));
    EXPECT_TRUE(run.out.contains("torus3"));
    EXPECT_TRUE(run.out.contains("materials: 2\n  MatSelection\n  Gold\n"));
    EXPECT_TRUE(run.out.contains("camera: GLCamera1 at (3, 2, 2.5)"));
    // A successful run writes nothing to the error stream.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST_F(O3dCliTest, RenderOfAFixedSceneMatchesTheStoredPicture)
{
    const QString out = dir.filePath(QStringLiteral("render.png"));
    const CliRun run = cli({"o3d", "render", project, out, "--size", "48"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QImage ours(out);
    const QImage stored(QStringLiteral(ORLANDA_FIXTURES_DIR "/o3d/teapot_torus_48.png"));
    ASSERT_EQ(ours.size(), QSize(48, 48));
    ASSERT_EQ(stored.size(), QSize(48, 48));
    // Software rasterisers may differ at a few edge pixels; the picture as a whole may not.
    long total = 0;
    int far = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = stored.pixel(x, y);
            // d is the largest of the four channel differences at one pixel; total sums these and
            // far counts pixels where some channel is off by more than 48.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)),
                                    std::abs(qAlpha(a) - qAlpha(b))});
            total += d;
            far += d > 48;
        }
    }
    // Over 48 × 48 = 2304 pixels a mean below 3.0 means total under 6912, and at most 20 pixels
    // may be far off; the top-left pixel must be fully transparent.
    EXPECT_LT(double(total) / (48 * 48), 3.0);
    EXPECT_LE(far, 20);
    EXPECT_EQ(qAlpha(ours.pixel(0, 0)), 0);
}

TEST_F(O3dCliTest, IconsGetOne32BitEntryPerSizeWithTheKeyedAlpha)
{
    const QString out = dir.filePath(QStringLiteral("scene.ico"));
    // Three sizes must give three icon entries; a red scene background is set so the corner checks
    // below show that the background is still keyed to transparent.
    const CliRun run = cli({"o3d", "render", project, out, "--sizes", "16,32,48", "--filter",
                         "spline", "--scene-background", "#ff0000"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    TIconCursorList icon;
    icon.LoadFromFile(out);
    ASSERT_EQ(icon.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const QImage picture = icon.Items(i).ToImage();
        // The side comes from each entry's own width, so the corner and centre checks fit whatever
        // size an entry has and assume nothing about the entries' order.
        const int side = picture.width();
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << side;
        EXPECT_EQ(qAlpha(picture.pixel(side / 2, side / 2)), 255) << side;
    }
}

TEST_F(O3dCliTest, ErrorsAreOneLineWithANonZeroExit)
{
    QFile broken(dir.filePath(QStringLiteral("broken.o3d")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an archive");
    broken.close();
    // Each case gives the arguments, the exit code expected (1 here for a project file that is
    // missing or unreadable, 2 for rejected arguments or actions) and text the first error line
    // must contain.
    const struct {
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {{"o3d", "render", dir.filePath("missing.o3d"), dir.filePath("a.png")}, 1, "missing.o3d"},
        {{"o3d", "info", broken.fileName()}, 1, "cannot be read"},
        {{"o3d", "render", project, dir.filePath("a.png"), "--size", "40"}, 2, "--size"},
        {{"o3d", "render", project, dir.filePath("a.png"), "--filter", "cubic"}, 2, "--filter"},
        {{"o3d", "render", project, dir.filePath("a.gif")}, 2, ".png, .bmp or .ico"},
        {{"o3d", "render", project, dir.filePath("a.png"), "--sizes", "16"}, 2, "icons"},
        {{"o3d", "paint", project}, 2, "unknown o3d action"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(run.code, c.code) << what;
        // Every error begins with the tool's name, and the expected text must sit on the first
        // line, not elsewhere in the output.
        EXPECT_TRUE(run.err.startsWith("orlanda-cli: ")) << what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.section('\n', 0, 0).contains(c.says)) << what << ": "
                                                                  << run.err.toStdString();
    }
    // No failing render leaves a.png behind, not even those given a valid project.
    EXPECT_FALSE(QFile::exists(dir.filePath("a.png")));
}

} // namespace
