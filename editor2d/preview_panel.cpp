/*
 * Draws the 2D window's preview and places it. PreviewImage keeps one picture and paints it on
 * white, either stretched over the widget or at scale 1 in its middle, and reports a left click.
 * PreviewPanel owns the caption, the fold button and that image. Layout sets the caption and asks
 * preview_layout for the image's geometry, stretch and panel visibility. For an opened file,
 * Layout must come before ShowProject: it puts a white picture in place, which ShowProject then
 * replaces.
 */
#include "editor2d/preview_panel.h"

#include "editor2d/preview_layout.h"
#include "layers2d/project_composite.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int CaptionHeight = 22;
}

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image322"));
    // The white fill in paintEvent covers every pixel of the widget, which is what this attribute
    // lets Qt rely on instead of clearing the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void PreviewImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PreviewImage::SetStretch(bool stretch)
{
    if (stretch_ != stretch) {
        stretch_ = stretch;
        update();
    }
}

void PreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (picture_.isNull())
        return;
    // With smoothing off, each project pixel stays a sharp square when the picture is stretched.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (stretch_) {
        painter.drawImage(rect(), picture_);
    } else {
        // Centred at scale 1: a 48 x 48 picture in a 50 x 60 widget is drawn at (1, 6).
        const QPoint at((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
        painter.drawImage(at, picture_);
    }
}

void PreviewImage::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release over the widget counts, so a press that is dragged off and let go elsewhere
    // does not click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

PreviewPanel::PreviewPanel(QWidget* parent)
    : QFrame(parent), caption_(new QLabel(this)), minMax_(new QToolButton(this)),
      image_(new PreviewImage(this))
{
    setObjectName(QStringLiteral("FashionPanel1"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(PanelWidth, PanelHeight);

    caption_->setObjectName(QStringLiteral("PreviewCaption"));
    // The caption fills the top row except its last CaptionHeight pixels, where the square fold
    // button sits (x 179 to 201).
    caption_->setGeometry(0, 0, PanelWidth - CaptionHeight, CaptionHeight);
    caption_->setIndent(6);
    caption_->setStyleSheet(QStringLiteral("QLabel#PreviewCaption { font-weight: bold; "
                                           "background: palette(button); }"));
    caption_->setText(QStringLiteral("Preview (48x48)"));

    minMax_->setObjectName(QStringLiteral("PreviewMinMaxButton"));
    minMax_->setGeometry(PanelWidth - CaptionHeight, 0, CaptionHeight, CaptionHeight);
    minMax_->setAutoRaise(true);
    minMax_->setText(QStringLiteral("\u25b4"));
    minMax_->setToolTip(QStringLiteral("Minimise or restore the preview"));
    minMax_->setStyleSheet(
        QStringLiteral("QToolButton { color: palette(button-text); background: palette(button); "
                       "border: none; } QToolButton:hover { color: red; }"));
    connect(minMax_, &QToolButton::clicked, this, [this] { SetFolded(!folded_); });
}

QString PreviewPanel::Caption() const
{
    return caption_->text();
}

void PreviewPanel::SetCaption(const QString& caption)
{
    caption_->setText(caption);
    update();
}

void PreviewPanel::SetFolded(bool folded)
{
    folded_ = folded;
    image_->setVisible(!folded);
    minMax_->setText(folded ? QStringLiteral("\u25be") : QStringLiteral("\u25b4"));
    // Folded, the panel keeps only the caption row, 22 pixels high.
    setFixedSize(PanelWidth, folded ? CaptionHeight : PanelHeight);
}

void PreviewPanel::ShowProject(Project2D& project, QSize size)
{
    image_->SetPicture(RenderComposite(project, size));
}

void PreviewPanel::Layout(int width, int height, Rule rule)
{
    SetCaption(QStringLiteral("Preview (%1x%2)").arg(width).arg(height));
    const QSize project(width, height);
    const QSize panel(PanelWidth, PanelHeight);
    PreviewPlacement placement;
    switch (rule) {
    case Rule::IconProject:
        placement = IconProjectPreview(project, panel);
        break;
    case Rule::ResolutionProject:
    case Rule::OpenedFile:
        // Example: a 48 x 48 project lies at (76, 42) at its own size, while a 640 x 480 one is
        // stretched to 181 x 67 at (10, 35).
        placement = FittedPreview(project, panel, 10);
        break;
    case Rule::ChangedResolution:
        placement = FittedPreview(project, panel, 0);
        break;
    }
    image_->setGeometry(placement.geometry);
    image_->SetStretch(placement.stretch);
    if (rule == Rule::OpenedFile) {
        // A zero width or height still gives a 1-pixel image, since a QImage with a zero side is
        // null and would not be painted.
        QImage white(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
        white.fill(Qt::white);
        image_->SetPicture(white);
    }
    // Only the icon rule can hide the panel; the fitted rules leave panelVisible true.
    setVisible(placement.panelVisible);
    update();
}
