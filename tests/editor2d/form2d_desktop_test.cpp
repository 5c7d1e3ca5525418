// The 2D window and the desktop: zoom keys and Ctrl+wheel, pictures dropped on the view.
#include "layers2d/layer.h"
#include "layers2d/picture_layer.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"
#include "platform/widgets/image_view.h"
#include "tests/editor2d/studio_fixture.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

namespace {

// Fixture for desktop tests; it adds helpers that write picture files and drag files onto a
// widget, with the files kept in a temporary directory.
class Form2dDesktopTest : public StudioFixture {
protected:
    // Fills a picture of the given size with one colour and saves it under name in the temporary
    // directory, returning the full path; QImage::save picks the format from the file suffix, so
    // ".png" and ".bmp" names give those formats.
    QString writePicture(const QString& name, QSize size, QColor colour)
    {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // Sends a drag-enter and then a drop carrying the files as local-file URLs at one point of
    // target; if the enter is refused, ASSERT_TRUE returns from this helper, so no drop is sent
    // and the caller goes on.
    void drop(QWidget* target, const QStringList& files, QPoint at)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }
    // Removed with its files when the fixture is destroyed, so each test starts with an empty
    // directory.
    QTemporaryDir dir;
};

TEST_F(Form2dDesktopTest, ADroppedPictureBecomesALayerCentredOnTheDropPoint)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    ASSERT_NE(form, nullptr);
    // At 800 % each canvas pixel covers an 8 by 8 block of screen pixels.
    form->SetZoom(800);
    QCoreApplication::processEvents();
    ImageView* view = form->Image321();
    // Canvas pixel (10, 12) starts at the canvas corner plus (80, 96); adding 4 aims at the
    // block's middle, so rounding with toPoint still lands inside that pixel.
    const QRectF canvas = view->GetBitmapRect();
    // Canvas point (10, 12) on screen.
    const QPoint at = (canvas.topLeft() + QPointF(10 * 8 + 4, 12 * 8 + 4)).toPoint();
    const QString png = writePicture(QStringLiteral("star.png"), QSize(6, 4), Qt::red);
    drop(view->viewport(), {png}, at);

    const std::vector<TLayerX*> layers = form->Project().Layers();
    ASSERT_EQ(layers.size(), 1u);
    TLayerX* layer = layers[0];
    EXPECT_EQ(layer->layername, QStringLiteral("star.png"));
    EXPECT_EQ(layer->shapetype, ShapeKind::Bitmap);
    EXPECT_EQ(layer->Tag, PictureLayerTag);
    EXPECT_EQ(layer->Bitmap().image.size(), QSize(6, 4));
    const FloatRect location = layer->Location();
    // The drop point is the middle of pixel (10, 12), that is (10.5, 12.5); a 6 by 4 picture
    // centred there spans 7.5 to 13.5 across and 10.5 to 14.5 down.
    EXPECT_DOUBLE_EQ((location.Left + location.Right) / 2, 10.5);
    EXPECT_DOUBLE_EQ((location.Top + location.Bottom) / 2, 12.5);
    EXPECT_DOUBLE_EQ(location.Right - location.Left, 6.0);
    EXPECT_DOUBLE_EQ(location.Bottom - location.Top, 4.0);
    EXPECT_EQ(form->SelectedLayer(), layer);
    // The composite shows it where it was dropped.
    const QImage composite = form->RenderComposite();
    EXPECT_EQ(composite.pixelColor(10, 12), QColor(Qt::red));
    // Column 14 starts at 14, past the layer's right edge of 13.5, so it must not be red.
    EXPECT_NE(composite.pixelColor(14, 12), QColor(Qt::red));
}

TEST_F(Form2dDesktopTest, UnreadablePicturesAreReportedAndProjectFilesGoToTheMainWindow)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QString good = writePicture(QStringLiteral("good.bmp"), QSize(2, 2), Qt::blue);
    // The broken file comes first, so this checks that one bad file does not stop the good one
    // after it.
    drop(form->Image321()->viewport(), {broken, good}, QPoint(20, 20));
    ASSERT_EQ(form->Project().Layers().size(), 1u);
    EXPECT_EQ(form->Project().Layers()[0]->layername, QStringLiteral("good.bmp"));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("broken.png")));

    // A project file is not a picture: the view lets the main window open it.
    const QString project = Save2DProject(form->Project(), dir.filePath(QStringLiteral("other")));
    // The project goes to the main window, which opens a second page for it while this form keeps
    // its single layer.
    drop(form->Image321()->viewport(), {project}, QPoint(20, 20));
    EXPECT_EQ(window.PageCount(), 2);
    EXPECT_EQ(form->Project().Layers().size(), 1u);
    auto* opened = qobject_cast<TForm2d*>(window.ActiveProject());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->ProjectFileName(), project);
}

TEST_F(Form2dDesktopTest, ZoomKeysAndCtrlWheelStepTheZoom)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    form->SetZoom(100);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Each row is a Ctrl+key press and the zoom expected after it: 100 to 200 to 300, Equal steps
    // up like Plus to 400, Minus goes back to 300, 0 resets to 100, and Minus from 100 goes to 50.
    const struct {
        Qt::Key key;
        double zoom;
    } steps[] = {{Qt::Key_Plus, 200},  {Qt::Key_Plus, 300}, {Qt::Key_Equal, 400},
                 {Qt::Key_Minus, 300}, {Qt::Key_0, 100},    {Qt::Key_Minus, 50}};
    for (const auto& step : steps) {
        QTest::keyClick(&window, step.key, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(form->Zoom(), step.zoom) << step.key;
        EXPECT_DOUBLE_EQ(form->Image321()->Scale(), step.zoom / 100);
    }
    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("actZoomIn2d"))
                    ->toolTip()
                    .contains(QStringLiteral("Ctrl++")));

    QWidget* viewport = form->Image321()->viewport();
    // Sends a vertical wheel event of delta (one notch is 120) at viewport point (10, 10) with the
    // given modifiers.
    auto wheel = [viewport](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    };
    // These expectations require that the first Ctrl+wheel notch up leaves the zoom at 100 and
    // that only the second one raises it to 200.
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(form->Zoom(), 100);
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(form->Zoom(), 200);
    wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(form->Zoom(), 100);
    wheel(-120, Qt::NoModifier); // scrolls, does not zoom
    EXPECT_DOUBLE_EQ(form->Zoom(), 100);
}

TEST(ZoomSteps, StepToTheNextWholeLevel)
{
    // Each case gives a start zoom, a direction and the expected result: 150 rounds to the
    // neighbouring levels 200 or 100, 2500 and 10 stay where they are at the top and bottom, and 1
    // and 2499 step to 10 and 2500.
    const struct {
        double from;
        int direction;
        double to;
    } cases[] = {{100, 1, 200},  {150, 1, 200}, {2500, 1, 2500}, {100, -1, 50},
                 {150, -1, 100}, {10, -1, 10},  {1, 1, 10},      {2499, 1, 2500}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TForm2d::NextZoomStep(c.from, c.direction), c.to)
            << c.from << " " << c.direction;
}

} // namespace
