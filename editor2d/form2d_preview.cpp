// The finished picture of a 2D project: the preview, the composite and the change of size.
#include "editor2d/form2d.h"

#include "editor2d/preview_layout.h"
#include "editor2d/preview_panel.h"
#include "layers2d/layer.h"
#include "layers2d/layer_operations.h"
#include "platform/graphics2d/image_view_model.h"
#include "platform/widgets/grid_layer.h"
#include "platform/widgets/image_view.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Renders the view's canvas and visible layers at 1:1 with the grid and the selection frame
// out of the picture. The view's own picture on screen does not change, so it is not told.
QImage RenderProject(ImageViewModel& view, TCustomLayer* grid, TCustomLayer* frame, int width,
                     int height, bool gridShown)
{
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QSignalBlocker quiet(&view);
    const bool frameShown = frame && frame->Visible();
    if (grid)
        grid->SetVisible(false);
    if (frame)
        frame->SetVisible(false);
    view.PaintTo(picture, QRect(0, 0, width, height));
    if (frame)
        frame->SetVisible(frameShown);
    if (grid)
        grid->SetVisible(gridShown);
    return picture.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage TForm2d::RenderComposite()
{
    return RenderProject(View(), GridLayer, SelectionFrame, ProjectWidth, ProjectHeight,
                         GridLayer && GridLayer->Visible());
}

void TForm2d::UpdatePreview()
{
    // The selection frame comes back with the same layer selected; the grid takes the
    // state of "Show Grid".
    const bool gridShown = showGrid_->isChecked();
    preview_->Image()->SetPicture(
        RenderProject(View(), GridLayer, SelectionFrame, ProjectWidth, ProjectHeight, gridShown));
    if (GridLayer && GridLayer->Visible() != gridShown)
        UpdateGrid();
}

void TForm2d::LayoutPreview(int width, int height, PreviewRule rule)
{
    preview_->SetCaption(QStringLiteral("Preview (%1x%2)").arg(width).arg(height));
    const QSize project(width, height);
    const QSize panel(PreviewPanel::PanelWidth, PreviewPanel::PanelHeight);
    PreviewPlacement placement;
    switch (rule) {
    case PreviewRule::IconProject:
        placement = IconProjectPreview(project, panel);
        break;
    case PreviewRule::ResolutionProject:
    case PreviewRule::OpenedFile:
        placement = FittedPreview(project, panel, 10);
        break;
    case PreviewRule::ChangedResolution:
        placement = FittedPreview(project, panel, 0);
        break;
    }
    PreviewImage* image = preview_->Image();
    image->setGeometry(placement.geometry);
    image->SetStretch(placement.stretch);
    if (rule == PreviewRule::OpenedFile) {
        QImage white(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
        white.fill(Qt::white);
        image->SetPicture(white);
    }
    preview_->setVisible(placement.panelVisible);
    preview_->update();
}

void TForm2d::ChangeResolution(int width, int height)
{
    ResizeCanvas(View(), width, height, resizeLayers_->isChecked(),
                 includeAntialiasing_->isChecked(), resizeBackground_->isChecked(),
                 RgbToColor(CanvasColor().rgb()));
    ProjectWidth = width;
    ProjectHeight = height;
    LayoutPreview(width, height, PreviewRule::ChangedResolution);
    UpdatePreview();
}
