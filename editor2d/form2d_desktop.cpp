// The 2D window and the desktop: zoom keys and Ctrl+wheel over the view, pictures dropped on
// the view as new picture layers.
#include "editor2d/form2d.h"

#include "editor2d/layer_history.h"
#include "editor2d/layer_list_panel.h"
#include "layers2d/layer_operations.h"
#include "layers2d/picture_layer.h"
#include "layers2d/project_2d.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/image_view.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace {

// Zoom steps of the keys and the wheel, in percent: whole multiples from 100 % up, so canvas
// pixels stay whole screen pixels.
constexpr std::array<double, 14> zoomSteps = {10,  25,  50,   100,  200,  300,  400,
                                              600, 800, 1000, 1200, 1600, 2000, 2500};

// Local picture files among the dropped ones; project files are left to the main window.
QStringList DroppedPictures(const QMimeData* data)
{
    // Empty for null data or data without URLs.
    QStringList pictures;
    if (!data || !data->hasUrls())
        return pictures;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QUrl& url : data->urls()) {
        const QString file = url.toLocalFile();
        // The suffix is lowercased before comparing, so "Photo.PNG" matches when the reader lists
        // "png"; remote URLs are skipped.
        if (url.isLocalFile() && formats.contains(QFileInfo(file).suffix().toLower().toLatin1()))
            pictures << file;
    }
    return pictures;
}

} // namespace

// Zooming in takes the first step strictly above percent: 100 or 150 gives 200, and anything from
// 2500 up stays 2500. Zooming out takes the step just below the first one at or above percent: 150
// or 200 gives 100, 100 gives 50, and anything at or below 10 stays 10. Values between steps thus
// snap to a step.
double TForm2d::NextZoomStep(double percent, int direction)
{
    if (direction > 0) {
        const auto next = std::upper_bound(zoomSteps.begin(), zoomSteps.end(), percent);
        return next == zoomSteps.end() ? zoomSteps.back() : *next;
    }
    const auto next = std::lower_bound(zoomSteps.begin(), zoomSteps.end(), percent);
    return next == zoomSteps.begin() ? zoomSteps.front() : *(next - 1);
}

// Adds three zoom actions to the form. Ctrl+Plus and Ctrl+= both zoom in, and each tooltip shows
// the first key, as "Zoom In (Ctrl++)". The view's viewport then accepts drops and reports its
// events to the form's event filter.
void TForm2d::InstallDesktopHandling()
{
    const struct {
        const char* name;
        const char* text;
        QList<QKeySequence> keys;
        std::function<void()> run;
    } zooms[] = {
        {"actZoomIn2d",
         "Zoom In",
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         [this] { SetZoom(NextZoomStep(Zoom(), 1)); }},
        {"actZoomOut2d",
         "Zoom Out",
         {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
         [this] { SetZoom(NextZoomStep(Zoom(), -1)); }},
        {"actZoomActual2d",
         "Actual Size",
         {QKeySequence(Qt::CTRL | Qt::Key_0)},
         [this] { SetZoom(100); }},
    };
    for (const auto& zoom : zooms) {
        auto* action = new QAction(QString::fromLatin1(zoom.text), this);
        action->setObjectName(QString::fromLatin1(zoom.name));
        action->setShortcuts(zoom.keys);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(
            action->text(), zoom.keys.front().toString(QKeySequence::NativeText)));
        connect(action, &QAction::triggered, this, zoom.run);
        addAction(action);
    }
    image321_->viewport()->setAcceptDrops(true);
    image321_->viewport()->installEventFilter(this);
}

// Returns true only for events it takes. Any other event, or a wheel turn without Ctrl, goes on to
// its normal handler.
bool TForm2d::DesktopEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
            return false;
        // One zoom step per wheel event, whatever the size of the delta: 120 and 240 both move one
        // step.
        SetZoom(NextZoomStep(Zoom(), wheel->angleDelta().y() > 0 ? 1 : -1));
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Refusing DragMove as well as DragEnter keeps a drag without pictures unaccepted all the
        // way to the drop.
        if (DroppedPictures(drag->mimeData()).isEmpty())
            return false; // project files go on to the main window
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList pictures = DroppedPictures(drop->mimeData());
        if (pictures.isEmpty())
            return false;
        drop->acceptProposedAction();
        DropPictures(pictures, drop->position().toPoint());
        return true;
    }
    default:
        return false;
    }
}

// Every dropped picture is centred on the same bitmap point, found from the drop position in fixed
// point and divided by FixedOne. Each file runs in its own Guarded call. added keeps the last
// layer actually created, which is then selected, and one history entry covers the whole drop.
void TForm2d::DropPictures(const QStringList& files, const QPoint& viewPoint)
{
    const FixedPoint at = image321_->ControlToBitmap(viewPoint);
    const QPointF centre(at.X / double(FixedOne), at.Y / double(FixedOne));
    TLayerX* added = nullptr;
    for (const QString& file : files) {
        Guarded([&] {
            CheckRoomForLayer(View());
            added = AddPictureLayer(View(), ReadLayerPicture(file), QFileInfo(file).fileName(),
                                    centre, project_->Size());
        });
    }
    if (added)
        SelectLayer(added);
    history_->Record(QStringLiteral("Drop Pictures"));
    layerList_->Refresh();
    UpdatePreview();
}
