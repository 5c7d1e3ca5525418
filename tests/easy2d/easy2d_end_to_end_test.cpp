// A user's way through an Easy 2D project: a new project from the menu, two formats, a pencil
// stroke and a filled ellipse, saved as one icon that icotool lists and Pillow decodes to the
// same pixels.
#include "app/studio/startup.h"
#include "easy2d/format_panel.h"
#include "platform/widgets/project_pager.h"
#include "shell/main_window.h"
#include "tests/easy2d/easy2d_fixture.h"
#include "tests/export/icon_test_support.h"
#include "tests/support/temp_config.h"

#include <QDir>

namespace {

// Pillow's decoding of every image of an icon file into DIR/<width>x<height>.png.
const char* pillowDecode = R"(
import sys
from PIL import Image
source, folder = sys.argv[1], sys.argv[2]
im = Image.open(source)
for i in range(len(im.ico.entry)):
    frame = im.ico.frame(i)
    frame.convert("RGBA").save("%s/%dx%d.png" % ((folder,) + frame.size))
)";

TEST(Easy2dEndToEnd, DrawnFormatsSaveAsOneIconOtherToolsRead)
{
    // Declared in this order so the temporary config home and the scripted dialog guard are in
    // place before StartStudio builds the window.
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    QTemporaryDir files;
    const std::unique_ptr<TForm1> main = StartStudio();
    main->resize(1280, 900);
    main->show();
    main->Action(QStringLiteral("actAddEasy2D"))->trigger();
    QApplication::processEvents();
    auto* easy = qobject_cast<TfrmEasy2d*>(main->ActiveProject());
    ASSERT_NE(easy, nullptr);
    Trigger(easy->AddMenu(), "actAdd32");
    Trigger(easy->AddMenu(), "actAdd16");
    ASSERT_EQ(easy->Panels().size(), 2);
    TFormatPanel* large = easy->Panels()[0];
    // Releasing the button over the first panel makes it current, so the drawing goes to the 32 x
    // 32 format.
    SendMouse(large, QEvent::MouseButtonRelease, {30, 30}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(easy->CurrentPanel(), large);

    const QSize cell = easy->CurrentCellSize();
    ASSERT_GT(cell.width(), 0);
    // The middle of a cell in view pixels; with 10-pixel cells, at(2,2) is (25,25). Cell (c,r)
    // becomes picture pixel (c,r), as the checks below show.
    const auto at = [cell](int column, int row) {
        return QPoint(column * cell.width() + cell.width() / 2, row * cell.height() + cell.height() / 2);
    };
    easy->SetPenColor(QColor(200, 30, 30));
    easy->SelectTool(EasyTool::Pencil);
    // The first point is repeated so the press and the first move fall on one cell; the stroke
    // ends going down to cell (4,3).
    Drag(easy->View(), {at(2, 2), at(2, 2), at(3, 2), at(4, 2), at(4, 3)});
    easy->SetPenColor(QColor(0, 0, 128));
    easy->SetBrushColor(QColor(240, 200, 0));
    easy->SelectTool(EasyTool::FilledEllipse);
    // Dragged from cell (8,8) to (20,16): the centre (14,12) takes the brush colour and (8,12),
    // the left end of the ellipse, takes the pen colour.
    Drag(easy->View(), {at(8, 8), at(14, 12), at(20, 16)});

    const QImage picture = large->Format().picture;
    EXPECT_EQ(picture.pixel(3, 2), qRgb(200, 30, 30));
    EXPECT_EQ(picture.pixel(14, 12), qRgb(240, 200, 0)); // inside the ellipse
    EXPECT_EQ(picture.pixel(8, 12), qRgb(0, 0, 128));    // its outline
    EXPECT_EQ(picture.pixel(30, 30), qRgb(255, 255, 255));

    const QString file = files.filePath(QStringLiteral("drawn.ico"));
    // The save dialog is answered with a name without extension, and the file is expected as
    // drawn.ico.
    dialogs.answerFile(files.filePath(QStringLiteral("drawn")));
    Trigger(easy->SaveMenu(), "actSaveMultiIcon");
    ASSERT_TRUE(QFileInfo::exists(file)) << dialogs.texts().join('\n').toStdString();

    const QString icotool = ToolPath(QStringLiteral("icotool"));
    // A missing icotool skips only its own check. The printed line mimics gtest's output so the
    // Pillow check still runs.
    if (icotool.isEmpty()) {
        std::cout << "[  SKIPPED ] icotool (icoutils) not found\n";
    } else {
        QByteArray out;
        ASSERT_EQ(RunProgram(icotool, {QStringLiteral("-l"), file}, &out), 0);
        const QStringList lines = QString::fromUtf8(out).trimmed().split(QLatin1Char('\n'));
        // One line per image, the 32 x 32 format first, both at 32 bits.
        ASSERT_EQ(lines.size(), 2) << out.toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("--width=32 --height=32 --bit-depth=32")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("--width=16 --height=16 --bit-depth=32")))
            << lines[1].toStdString();
    }
    // Without Pillow the test ends here as skipped, after the icon was already saved and listed.
    const QString python = PythonWithPillow();
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with PIL (python3-pil) found";
    QByteArray err;
    // The script gets the icon file and the folder as its two arguments.
    ASSERT_EQ(RunProgram(python, {QStringLiteral("-c"), QString::fromLatin1(pillowDecode), file,
                                  files.path()},
                         nullptr, &err),
              0)
        << err.toStdString();
    // Each decoded frame is named by its size, so the 32 and 16 formats each find their own file.
    for (TFormatPanel* panel : easy->Panels()) {
        const QImage theirs(files.filePath(
            QStringLiteral("%1x%2.png").arg(panel->FormatWidth()).arg(panel->FormatHeight())));
        ASSERT_FALSE(theirs.isNull());
        EXPECT_EQ(theirs.convertToFormat(QImage::Format_ARGB32), panel->Format().picture)
            << panel->FormatWidth();
    }
}

} // namespace
