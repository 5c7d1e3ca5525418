// The Easy 2D window: formats and their panels, the view's layout, the tools, loading and
// saving icon and cursor files.
#include "easy2d/custom_resolution_dialog.h"
#include "easy2d/format_panel.h"
#include "platform/widgets/spin_edit.h"
#include "tests/easy2d/easy2d_fixture.h"
#include "tests/export/icon_test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

namespace {

using Easy2dWindow = Easy2dFixture;

// The view is 665 by 468 pixels, so a 32x32 format gets 665/32 = 20 by 468/32 = 14 pixel cells
// after truncation. The cells cover 640 by 448 pixels, and the grey panels cover the remaining 25
// columns and 20 rows.
TEST_F(Easy2dWindow, A32x32FormatFillsTheViewWithCellsGridAndGreyPanels)
{
    ASSERT_EQ(window.View()->size(), QSize(665, 468));
    EXPECT_EQ(window.View()->pos(), QPoint(40, 40));
    Trigger(window.AddMenu(), "actAdd32");
    EXPECT_EQ(window.CurrentCellSize(), QSize(20, 14));
    EXPECT_TRUE(window.ShowGridCheck()->isChecked());
    EXPECT_TRUE(window.View()->GridVisible());
    EXPECT_EQ(window.View()->GreyPanelRight()->geometry().left(), 640);
    EXPECT_EQ(window.View()->GreyPanelBottom()->geometry().top(), 448);
    EXPECT_TRUE(window.View()->GreyPanelRight()->isVisible());
    EXPECT_TRUE(window.View()->GreyPanelBottom()->isVisible());
    const QImage shown = window.View()->Rendered();
    EXPECT_EQ(shown.pixel(10, 7), 0xFFFFFFFFu);   // inside the first cell
    // x = 20 is the first line between columns of cells, and y = 14 the first line between rows.
    EXPECT_EQ(shown.pixel(20, 7), 0xFF000000u);   // grid line every 20 pixels
    EXPECT_EQ(shown.pixel(10, 14), 0xFF000000u);  // and every 14
    EXPECT_EQ(shown.pixel(630, 440), 0xFFFFFFFFu); // the last cell
    // Points past 640 across or 448 down fall on the grey panels, not on a cell.
    EXPECT_EQ(shown.pixel(650, 100), CellView::background);
    EXPECT_EQ(shown.pixel(100, 455), CellView::background);
}

TEST_F(Easy2dWindow, A256x256FormatHasRoundedCellsAndNoGrid)
{
    Trigger(window.AddMenu(), "actAdd256");
    // Cells of 3 by 2 pixels make 768 by 512 for 256 columns and rows, which is more than the
    // view.
    EXPECT_EQ(window.CurrentCellSize(), QSize(3, 2));
    EXPECT_FALSE(window.ShowGridCheck()->isChecked());
    EXPECT_FALSE(window.View()->GridVisible());
    // 768 x 512 view pixels of cells: nothing left over to cover.
    EXPECT_FALSE(window.View()->GreyPanelRight()->isVisible());
    EXPECT_FALSE(window.View()->GreyPanelBottom()->isVisible());
    // One cell for each pixel: 256 * 256 = 65536.
    EXPECT_EQ(window.CurrentPanel()->Format().cells.size(), 65536u);
    // "Show Grid" shows it again.
    window.ShowGridCheck()->setChecked(true);
    EXPECT_TRUE(window.View()->GridVisible());
}

TEST_F(Easy2dWindow, ThePreviewFloatsOverTheGreyAreaAndIsDraggedWithinIt)
{
    window.AddFormat(48, 48);
    QWidget* preview = window.PreviewPanel();
    QWidget* grey = window.ViewBack();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->parentWidget(), grey);
    EXPECT_GE(window.PreviewImage()->width(), 48);
    // The preview starts in the top right corner of the grey area, 8 pixels from the right and 8
    // from the top; QRect::topRight reports the last column, hence width - 9.
    EXPECT_EQ(preview->geometry().topRight(), QPoint(grey->width() - 9, 8));
    const auto inside = [&] { return grey->rect().contains(preview->geometry()); };

    // Dragged by its caption or picture, it stops at the edges of the grey area.
    Drag(preview, {{10, 10}, {5, 5}, {-2000, -2000}});
    EXPECT_EQ(preview->pos(), QPoint(0, 0));
    // Dragging the picture moves the whole preview panel, and it stops at the bottom right corner.
    Drag(window.PreviewImage(), {{10, 10}, {3000, 3000}});
    EXPECT_EQ(preview->geometry().bottomRight(), grey->rect().bottomRight());
    // From the bottom right corner, a move from (10, 10) to (-90, -10) shifts the panel by (-100,
    // -20), which is the offset checked below.
    Drag(preview, {{10, 10}, {-90, -10}});
    const QPoint dropped = preview->pos();
    EXPECT_EQ(dropped, grey->rect().bottomRight() - preview->rect().bottomRight() - QPoint(100, 20));

    // It stays where the user left it; a larger format or a smaller view keeps it inside.
    window.SelectFormat(window.CurrentPanel());
    EXPECT_EQ(preview->pos(), dropped);
    // A 256x256 format makes the preview much larger, and it still has to stay within the grey
    // area.
    window.AddFormat(256, 256);
    EXPECT_TRUE(inside());
    window.SelectFormat(window.Panels().first());
    // Shrinking the grey area to 300 by 250 pushes the preview into its bottom right corner.
    grey->setFixedSize(300, 250);
    QApplication::processEvents();
    EXPECT_TRUE(inside());
    EXPECT_EQ(preview->geometry().bottomRight(), grey->rect().bottomRight());
}

TEST_F(Easy2dWindow, ShowingThePreviewOrSwitchingFormatsKeepsTheCellSize)
{
    // The view takes the room the window leaves it, as outside these tests.
    window.ViewBack()->setMinimumSize(120, 120);
    window.ViewBack()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    TFormatPanel* small = window.AddFormat(16, 16);
    TFormatPanel* large = window.AddFormat(48, 48);
    QApplication::processEvents();
    const QSize cells = window.CurrentCellSize();
    const QSize view = window.View()->size();
    const auto unchanged = [&](const char* step) {
        QApplication::processEvents();
        EXPECT_EQ(window.CurrentCellSize(), cells) << step;
        EXPECT_EQ(window.View()->size(), view) << step;
    };
    // Hiding or showing the preview must not move or resize the view's cells.
    window.DisplayPreviewCheck()->setChecked(false);
    unchanged("preview hidden");
    window.DisplayPreviewCheck()->setChecked(true);
    unchanged("preview shown");
    window.SelectFormat(small);
    window.SelectFormat(large);
    unchanged("formats switched");
}

TEST_F(Easy2dWindow, QuickRebuildsLeaveTheProgressBarUnpainted)
{
    // Counts paint events and returns false, so the progress bar still gets and handles each
    // event.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    window.ProgressBar()->installEventFilter(&counter);
    // 65,536 cells built and a shape written back over all of them: a hundred paints each
    // if every percent were shown. On a clock that stands still the work takes no time.
    window.SetProgressClock([] { return qint64(0); });
    window.AddFormat(256, 256);
    window.SetPenColor(Qt::blue);
    window.SetBrushColor(Qt::blue);
    // A filled rectangle from the first cell to the last covers the whole format.
    Draw(EasyTool::FilledRectangle, {{0, 0}, {255, 255}});
    window.ProgressBar()->removeEventFilter(&counter);
    EXPECT_EQ(Pixel(128, 128), 0xFF0000FFu);
    EXPECT_EQ(counter.paints, 0);
    // The bar is back at 0 after the work is done.
    EXPECT_EQ(window.ProgressBar()->value(), 0);
}

TEST_F(Easy2dWindow, FormatPanelsStackCarryTheirLookAndCloseTheGapWhenRemoved)
{
    window.AddFormat(16, 16);
    window.AddFormat(32, 32);
    TFormatPanel* last = window.AddFormat(48, 48);
    const QList<TFormatPanel*> panels = window.Panels();
    ASSERT_EQ(panels.size(), 3);
    const int listWidth = window.FormatsList()->width();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panels[i]->objectName(), QStringLiteral("format_panel%1").arg(i + 1));
        // Panels stack 84 pixels high from the top of the list, each 15 pixels narrower than the
        // list.
        EXPECT_EQ(panels[i]->geometry(), QRect(0, 84 * i, listWidth - 15, 84));
        EXPECT_EQ(panels[i]->BackgroundColor(), QColor(240, 240, 240));
        // Only the format added last is current.
        EXPECT_EQ(panels[i]->IsCurrent(), panels[i] == last);
        EXPECT_EQ(panels[i]->CloseButton()->text(), QStringLiteral("x"));
        EXPECT_EQ(panels[i]->CloseButton()->pos(), QPoint(5, 5));
    }
    EXPECT_EQ(panels[0]->Caption(), QStringLiteral("16x16 "));
    EXPECT_EQ(panels[0]->frameShadow(), QFrame::Raised);
    EXPECT_EQ(last->frameShadow(), QFrame::Sunken);
    // Entering a panel lights its background, and leaving it restores the grey.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(panels[0], &enter);
    EXPECT_EQ(panels[0]->BackgroundColor(), QColor(255, 255, 81));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panels[0], &leave);
    EXPECT_EQ(panels[0]->BackgroundColor(), QColor(240, 240, 240));

    // Removing a format that is not current: the current stays, the gap closes.
    panels[0]->CloseButton()->click();
    ASSERT_EQ(window.Panels().size(), 2);
    EXPECT_EQ(window.CurrentPanel(), last);
    EXPECT_EQ(window.Panels()[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(window.Panels()[1]->pos(), QPoint(0, 84));
    // The 48x48 format is still current: 665/48 = 13 and 468/48 = 9 after truncation.
    EXPECT_EQ(window.CurrentCellSize(), QSize(13, 9));

    // Removing the current one selects the first that remains; the last leaves no view.
    last->CloseButton()->click();
    ASSERT_EQ(window.Panels().size(), 1);
    EXPECT_EQ(window.CurrentPanel(), window.Panels()[0]);
    EXPECT_TRUE(window.CurrentPanel()->IsCurrent());
    // The remaining 32x32 format gets its 20 by 14 pixel cells back.
    EXPECT_EQ(window.CurrentCellSize(), QSize(20, 14));
    window.Panels()[0]->CloseButton()->click();
    EXPECT_TRUE(window.Panels().isEmpty());
    EXPECT_FALSE(window.View()->isVisible());
    EXPECT_FALSE(window.PreviewPanel()->isVisible());
    // Names keep counting.
    EXPECT_EQ(window.AddFormat(16, 16)->objectName(), QStringLiteral("format_panel4"));
}

TEST_F(Easy2dWindow, FormatPanelCaptionsStayDarkOnTheirLightPanelInADarkTheme)
{
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    TFormatPanel* panel = window.AddFormat(32, 32);
    const QLabel* caption = panel->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The application palette is set back, so later tests see the palette they started with.
    QApplication::setPalette(before);
}

TEST_F(Easy2dWindow, ClickingAPanelSelectsItsFormat)
{
    TFormatPanel* first = window.AddFormat(16, 16);
    window.AddFormat(32, 32);
    // A release on the panel selects its format; 41 by 29 pixel cells are 665/16 and 468/16
    // truncated.
    SendMouse(first, QEvent::MouseButtonRelease, {40, 40}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.CurrentPanel(), first);
    EXPECT_EQ(window.CurrentCellSize(), QSize(41, 29));
    EXPECT_TRUE(first->IsCurrent());
    // The floating preview shows the format at 1:1 with 15 pixels around.
    EXPECT_EQ(window.PreviewImage()->size(), QSize(31, 31));
    EXPECT_TRUE(window.PreviewPanel()->isVisible());
}

TEST_F(Easy2dWindow, PencilPaintsWhileDraggingAndEraserTurnsCellsWhite)
{
    window.AddFormat(32, 32);
    window.SetPenColor(QColor(200, 0, 0));
    // A click without movement paints nothing.
    Draw(EasyTool::Pencil, {{1, 1}});
    EXPECT_EQ(Pixel(1, 1), 0xFFFFFFFFu);
    // The repeated (1, 1) is a move that does not move; the next moves paint columns 1 to 3 of row
    // 1.
    Draw(EasyTool::Pencil, {{1, 1}, {1, 1}, {2, 1}, {3, 1}});
    for (int column : {1, 2, 3})
        EXPECT_EQ(Pixel(column, 1), 0xFFC80000u) << column;
    // Column 2, row 1 of a 32x32 format is cell 2*32+1 in the column-by-column list.
    EXPECT_EQ(window.CurrentPanel()->Format().cells[2 * 32 + 1].color, 0xFFC80000u);
    EXPECT_EQ(window.View()->Rendered().pixel(Cell(2, 1)), 0xFFC80000u);
    // The preview may hold a different alpha, so only the colour is compared.
    EXPECT_EQ(window.PreviewImage()->pixmap().toImage().pixel(2, 1) | 0xFF000000u, 0xFFC80000u);

    // The eraser stroke covers column 3 but leaves column 1 of the earlier red stroke.
    Draw(EasyTool::Eraser, {{2, 1}, {3, 1}});
    EXPECT_EQ(Pixel(1, 1), 0xFFC80000u);
    EXPECT_EQ(Pixel(3, 1), 0xFFFFFFFFu);
    EXPECT_EQ(window.View()->Rendered().pixel(Cell(3, 1)), 0xFFFFFFFFu);
}

TEST_F(Easy2dWindow, ShapesDrawOnReleaseAndWhiteDrawsNothing)
{
    window.AddFormat(32, 32);
    window.SetPenColor(Qt::blue);
    window.SetBrushColor(Qt::blue);
    // Press and release without moving leaves the colours.
    Draw(EasyTool::FilledRectangle, {{2, 2}});
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFFFu);
    // Dragging shows the shape in the view before the picture changes.
    window.SelectTool(EasyTool::FilledRectangle);
    // Sent by hand so that the test can look at the view between the move and the release.
    SendMouse(window.View(), QEvent::MouseButtonPress, Cell(2, 2), Qt::LeftButton, Qt::LeftButton);
    SendMouse(window.View(), QEvent::MouseMove, Cell(5, 4), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(window.View()->ShapePreviewVisible());
    EXPECT_EQ(Pixel(3, 3), 0xFFFFFFFFu);
    SendMouse(window.View(), QEvent::MouseButtonRelease, Cell(5, 4), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(window.View()->ShapePreviewVisible());
    EXPECT_EQ(window.ProgressBar()->value(), 0);
    // Right and below the press point: the current cell is inside.
    for (int column = 2; column <= 5; ++column)
        for (int row = 2; row <= 4; ++row)
            EXPECT_EQ(Pixel(column, row), 0xFF0000FFu) << column << "," << row;
    EXPECT_EQ(Pixel(6, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);

    // A white filled rectangle over them changes nothing; the eraser does.
    window.SetPenColor(Qt::white);
    window.SetBrushColor(Qt::white);
    // A white pen and brush leave the blue rectangle as it was, while the eraser below turns its
    // cells white.
    Draw(EasyTool::FilledRectangle, {{1, 1}, {7, 7}});
    EXPECT_EQ(Pixel(3, 3), 0xFF0000FFu);
    Draw(EasyTool::Eraser, {{3, 3}, {3, 3}, {4, 3}});
    EXPECT_EQ(Pixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(4, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(5, 3), 0xFF0000FFu);
}

TEST_F(Easy2dWindow, FillTakesTheBrushColourOverTheConnectedRegion)
{
    window.AddFormat(16, 16);
    window.SetPenColor(Qt::black);
    // The black line fills row 4 from edge to edge, so the fill below cannot reach rows 0 to 3.
    Draw(EasyTool::Line, {{0, 4}, {15, 4}}); // a wall across the format
    window.SetBrushColor(QColor(0, 128, 0));
    Draw(EasyTool::Fill, {{3, 10}});
    // The fill starts at (3, 10) and reaches every cell below the line, down to (15, 15).
    EXPECT_EQ(Pixel(3, 10), 0xFF008000u);
    EXPECT_EQ(Pixel(15, 15), 0xFF008000u);
    EXPECT_EQ(Pixel(3, 4), 0xFF000000u);
    EXPECT_EQ(Pixel(3, 2), 0xFFFFFFFFu);
    // Filling with pure white changes nothing.
    window.SetBrushColor(Qt::white);
    Draw(EasyTool::Fill, {{3, 10}});
    EXPECT_EQ(Pixel(3, 10), 0xFF008000u);
}

// An icon file of the given images.
void WriteIcon(const QString& file, const QList<std::pair<int, QImage>>& images)
{
    TIconCursorList list;
    for (const auto& [kind, picture] : images) {
        // Each pair gives the pixel kind the image is written with and its picture, whose size is
        // the entry's size.
        TIconCursorImage& image = list.Add(kind, picture.width(), picture.height());
        image.SetColorBitmap(picture);
        QImage mask(picture.size(), QImage::Format_RGB32);
        mask.fill(Qt::black); // all opaque
        image.SetMaskBitmap(mask);
    }
    list.SaveToFile(file);
}

// Opaque red left, opaque blue right: colours every palette holds.
QImage TwoColours(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(0xFFFF0000);
    for (int y = 0; y < size; ++y)
        for (int x = size / 2; x < size; ++x)
            picture.setPixel(x, y, 0xFF0000FF);
    return picture;
}

TEST_F(Easy2dWindow, LoadingAnIconMakesOneFormatPerImageAndSavesThemAs32Bit)
{
    const QImage soft = PatternPicture(32, 32, true);
    WriteIcon(path("two.ico"), {{ipk8Bit, TwoColours(16)}, {ipk32Bit, soft}});
    // The file's formats take the place of this format instead of being added next to it.
    window.AddFormat(48, 48); // replaced by the file's formats
    window.SelectTool(EasyTool::Fill);
    dialogs.answerFile(path("two.ico"));
    window.findChild<QPushButton*>(QStringLiteral("LoadButton"))->click();
    EXPECT_EQ(dialogs.shown().at(0).fileRequest.filter,
              QStringLiteral("Icons (*.ico)|*.ico|Cursors (*.cur)|*.cur"));
    EXPECT_EQ(window.CurrentTool(), EasyTool::None); // the fill tool is let go
    ASSERT_EQ(window.Panels().size(), 2);
    const PIFormat& small = window.Panels()[0]->Format();
    const PIFormat& large = window.Panels()[1]->Format();
    EXPECT_EQ(small.Size(), QSize(16, 16));
    EXPECT_EQ(small.picture.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(small.picture.pixel(15, 15), 0xFF0000FFu);
    // Column 15, row 15 of a 16x16 format, the last cell at 15*16+15.
    EXPECT_EQ(small.cells[15 * 16 + 15].color, 0xFF0000FFu);
    EXPECT_EQ(large.picture, soft.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(window.CurrentPanel(), window.Panels()[1]);

    // The name is given without an extension; the file is written as back.ico.
    dialogs.answerFile(path("back"));
    Trigger(window.SaveMenu(), "actSaveMultiIcon");
    TIconCursorList saved;
    saved.LoadFromFile(path("back.ico"));
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.Items(0).PixelKind(), ipk32Bit);
    // The 8-bit image of the file comes back as a 32-bit entry with the same pixels.
    EXPECT_EQ(saved.Items(0).ToImage(), small.picture);
    EXPECT_EQ(saved.Items(1).PixelKind(), ipk32Bit);
    EXPECT_EQ(saved.Items(1).ColorBitmap().convertToFormat(QImage::Format_ARGB32), large.picture);
}

TEST_F(Easy2dWindow, ALineKeepsTheSoftEdgesOfALoadedIconElsewhere)
{
    // Soft alpha down the left column and in one corner.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(0xFF00A000);
    for (int y = 0; y < 32; ++y)
        picture.setPixel(0, y, qRgba(0, 160, 0, 90));
    picture.setPixel(31, 31, qRgba(0, 160, 0, 30));
    WriteIcon(path("soft.ico"), {{ipk32Bit, picture}});
    window.LoadFile(path("soft.ico"));
    window.SetPenColor(Qt::black);
    Draw(EasyTool::Line, {{5, 5}, {12, 5}});
    EXPECT_EQ(Pixel(8, 5), 0xFF000000u);
    // The line changed row 5 only; the soft pixels keep their alpha.
    EXPECT_EQ(Pixel(0, 10), qRgba(0, 160, 0, 90));
    EXPECT_EQ(Pixel(31, 31), qRgba(0, 160, 0, 30));
    // A fill elsewhere keeps them too; drawing over a soft pixel makes it the tool's colour.
    Draw(EasyTool::Rectangle, {{0, 20}, {3, 22}});
    // The rectangle's left side runs down column 0, so the soft pixel at (0, 21) takes the pen's
    // opaque black.
    EXPECT_EQ(Pixel(0, 21), 0xFF000000u);
    EXPECT_EQ(Pixel(0, 10), qRgba(0, 160, 0, 90));
    dialogs.answerFile(path("soft-out.ico"));
    window.SaveCurrentFormatIcon();
    TIconCursorList saved;
    saved.LoadFromFile(path("soft-out.ico"));
    // Saving the current format keeps the soft corner pixel's alpha in the file.
    EXPECT_EQ(saved.Items(0).ToImage().pixel(31, 31), qRgba(0, 160, 0, 30));
}

TEST_F(Easy2dWindow, ADamagedFileIsReportedAndTheFormatsStay)
{
    window.AddFormat(32, 32);
    QFile bad(path("bad.ico"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray::fromHex("000001000100202000000100200080040000ffff0000"));
    bad.close();
    dialogs.answerFile(path("bad.ico"));
    window.LoadCommand();
    // The second of the two texts shown is the error report.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].startsWith(QStringLiteral("Aplication Orlanda 3D found an error")))
        << dialogs.texts()[1].toStdString();
    // The failed load leaves the 32x32 format that was there before.
    ASSERT_EQ(window.Panels().size(), 1);
    EXPECT_EQ(window.CurrentPanel()->Format().Size(), QSize(32, 32));
}

TEST_F(Easy2dWindow, SavesNameTheirFilesAndKeepPanelOrder)
{
    window.AddFormat(16, 16);
    window.AddFormat(32, 32);
    window.AddFormat(48, 48);
    // A release on the second panel makes the 32x32 format current, so the current-format save
    // writes that one.
    SendMouse(window.Panels()[1], QEvent::MouseButtonRelease, {40, 40}, Qt::LeftButton,
              Qt::NoButton);

    // The name without extension gets ".ico".
    dialogs.answerFile(path("three"));
    Trigger(window.SaveMenu(), "actSaveMultiIcon");
    // An upper case ".ICO" counts as the extension, so nothing is appended.
    dialogs.answerFile(path("UPPER.ICO"));
    Trigger(window.SaveMenu(), "actSaveCurrentIcon");
    // A cursor gets ".cur" even when the given name ends in ".ico".
    dialogs.answerFile(path("pointer.ico"));
    Trigger(window.SaveMenu(), "actSaveCursor");
    ASSERT_EQ(dialogs.shown().size(), 3u) << dialogs.problems().join(' ').toStdString();
    EXPECT_EQ(dialogs.shown()[0].fileRequest.filter, QStringLiteral("Icons (*.ico)|*.ico"));
    EXPECT_EQ(dialogs.shown()[2].fileRequest.filter, QStringLiteral("Icons (*.cur)|*.cur"));

    TIconCursorList three;
    three.LoadFromFile(path("three.ico"));
    ASSERT_EQ(three.Count(), 3);
    EXPECT_EQ(three.Kind(), ickIcon);
    for (int i = 0; i < 3; ++i) {
        const TIconCursorImage& image = three.Items(i);
        // Entries keep the panel order: widths 16, 32 and 48.
        EXPECT_EQ(image.Width(), 16 * (i + 1));
        EXPECT_EQ(image.PixelKind(), ipk32Bit);
        EXPECT_EQ(image.ToImage().pixel(image.Width() - 1, 0), 0xFFFFFFFFu); // opaque white
    }
    TIconCursorList upper;
    upper.LoadFromFile(path("UPPER.ICO")); // no ".ico" appended to ".ICO"
    ASSERT_EQ(upper.Count(), 1);
    EXPECT_EQ(upper.Items(0).Width(), 32);
    TIconCursorList cursor;
    cursor.LoadFromFile(path("pointer.ico.cur"));
    EXPECT_EQ(cursor.Kind(), ickCursor);
    EXPECT_EQ(cursor.Count(), 1);
}

TEST_F(Easy2dWindow, A256x256FormatSavesAsAPngEntryWithItsPixels)
{
    window.AddFormat(256, 256);
    Draw(EasyTool::Pencil, {{10, 10}, {11, 10}, {12, 10}});
    const QRgb drawn = Pixel(11, 10);
    ASSERT_NE(drawn, Pixel(200, 200));

    dialogs.answerFile(path("big.ico"));
    Trigger(window.SaveMenu(), "actSaveCurrentIcon");
    ASSERT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join(' ').toStdString();
    QFile file(path("big.ico"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Directory bytes 0 mean 256; the image data is a PNG stream.
    ASSERT_GT(bytes.size(), 22);
    // After the 6-byte header of an icon file, the first directory entry starts with its width and
    // height bytes.
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(bytes[7], 0);
    EXPECT_TRUE(bytes.contains(QByteArray("\x89PNG\r\n\x1a\n", 8)));

    TIconCursorList saved;
    saved.LoadFromFile(path("big.ico"));
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.Items(0).Width(), 256);
    EXPECT_EQ(saved.Items(0).Height(), 256);
    const QImage image = saved.Items(0).ToImage();
    EXPECT_EQ(image.pixel(11, 10), drawn);
    // A pixel the pencil did not touch comes back unchanged as well.
    EXPECT_EQ(image.pixel(200, 200), Pixel(200, 200));
}

TEST_F(Easy2dWindow, WithoutAFormatTheSingleSavesAskNothing)
{
    // With no format there is nothing to save, so neither command shows a file dialog.
    Trigger(window.SaveMenu(), "actSaveCurrentIcon");
    Trigger(window.SaveMenu(), "actSaveCursor");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Easy2dWindow, CustomResolutionAddsAFormatOfTheEnteredSize)
{
    dialogs.answerDialog([](QDialog& dialog) {
        auto& custom = dynamic_cast<TfrmCustomResolution&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Custom Resolution"));
        EXPECT_EQ(custom.WidthEdit()->value(), 64);
        EXPECT_EQ(custom.WidthEdit()->maximum(), 100);
        custom.WidthEdit()->setValue(20);
        // The height edit has the same maximum of 100 that the width edit reports.
        custom.HeightEdit()->setValue(250); // clamped to 100
        dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    });
    Trigger(window.AddMenu(), "actAddCustom");
    ASSERT_EQ(window.Panels().size(), 1);
    // The format is 20 wide and 100 high, the clamped height.
    EXPECT_EQ(window.CurrentPanel()->Format().Size(), QSize(20, 100));
    dialogs.answerDialog([](QDialog& dialog) {
        // Closing the dialog instead of pressing OK adds no format.
        dialog.findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
    });
    Trigger(window.AddMenu(), "actAddCustom");
    EXPECT_EQ(window.Panels().size(), 1);
}

TEST_F(Easy2dWindow, PreviewPanelFollowsItsBoxAndItsCloseButton)
{
    window.AddFormat(32, 32);
    EXPECT_TRUE(window.PreviewPanel()->isVisible());
    window.DisplayPreviewCheck()->setChecked(false);
    EXPECT_FALSE(window.PreviewPanel()->isVisible());
    window.DisplayPreviewCheck()->setChecked(true);
    EXPECT_TRUE(window.PreviewPanel()->isVisible());
    // The close widget's click is called by name through the meta-object, so the test needs no
    // cast to its widget type.
    window.PreviewPanel()->findChild<QWidget*>(QStringLiteral("PreviewClose"))
        ->metaObject()
        ->invokeMethod(window.PreviewPanel()->findChild<QWidget*>(QStringLiteral("PreviewClose")),
                       "click");
    EXPECT_FALSE(window.PreviewPanel()->isVisible());
    // Closing the preview also unchecks its box, so the two agree.
    EXPECT_FALSE(window.DisplayPreviewCheck()->isChecked());
}

} // namespace
