// The 2D project window: creation, zoom, grid, rulers and the status text.
#include "editor2d/form2d.h"

#include "editor2d/preview_panel.h"
#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "platform/graphics2d/custom_layer.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/checkerboard.h"
#include "platform/widgets/grid_layer.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/navigation_bar.h"
#include "platform/widgets/ruler.h"
#include "platform/widgets/spin_edit.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>

TForm2d::TForm2d(ProjectHost& host, QSize canvasSize, QWidget* parent)
    : ProjectWindow(parent), host_(host)
{
    setObjectName(QStringLiteral("Form2d"));
    setWindowTitle(QStringLiteral("2D Icon or Cursor Project"));
    resize(872, 696);
    BuildLayout();

    // The creation sequence: the order matters, as each step reads what the earlier set.
    GridLayer = nullptr;
    const int width = std::max(1, canvasSize.width());
    const int height = std::max(1, canvasSize.height());
    QImage canvas(width, height, QImage::Format_ARGB32);
    if (canvas.isNull())
        throw UserError(
            QStringLiteral("Cannot create a canvas of %1 x %2 pixels.").arg(width).arg(height));
    canvas.fill(CanvasColor());
    View().SetBitmap(canvas);
    preview_->Image()->SetPicture(canvas);
    image321_->SetBackgroundPainter([this](QImage& buffer) { PaintBackground(buffer); });
    selectTool_->setChecked(true);
    zoomEdit_->setValue(900 - width - height);
    LayoutRulers();
    segmentsEdit_->setMaximum((width + height) / 2.0 * 0.9);
    StructureLayer = nullptr;
    GridLayer = View().Layers().Add<TGridLayer>();
    GridLayer->SetColor(Qt::black);
    navBar_->BuildPanelMenu();
    setProjectFileName(QString());
    navBar_->SetActivePanel(3);
    unitsCombo_->setCurrentIndex(0);
    zoomEdit_->setFixedHeight(35);
    toolPage_->setCurrentIndex(0);
    outputFormat_->addItems({QStringLiteral("BMP"), QStringLiteral("GIF"), QStringLiteral("TGA"),
                             QStringLiteral("JPEG")});
    outputFormat_->setCurrentIndex(
        std::max(0, outputFormat_->findText(QStringLiteral("bmp"), Qt::MatchFixedString)));
    ApplyRulerColors();
    UpdateGrid();
}

TForm2d::~TForm2d()
{
    // The children outlive this part of the window: a leave or resize they report while
    // being destroyed must not reach it.
    disconnect(image321_, nullptr, this, nullptr);
}

ImageViewModel& TForm2d::View()
{
    return image321_->View();
}

QColor TForm2d::CanvasColor() const
{
    QColor color = host_.Preferences().canvasColor;
    color.setAlpha(255);
    return color;
}

QMenu* TForm2d::NavigationMenu() const
{
    return navBar_->PanelMenu();
}

double TForm2d::Zoom() const
{
    return zoomEdit_->value();
}

void TForm2d::SetZoom(double percent)
{
    zoomEdit_->setValue(percent);
}

void TForm2d::BMSpinEdit4Change(double value)
{
    // A zoom that fails to apply is ignored; the spin edit keeps its value.
    try {
        image321_->SetScale(value / 100.0);
        const int percent = int(std::lround(value));
        for (RsRuler* ruler : rulers_)
            ruler->SetScale(percent);
        UpdateGrid();
    } catch (...) {
    }
}

void TForm2d::ZoomMenuClick(const QString& caption)
{
    QString text = caption.trimmed();
    for (QChar mark : {QLatin1Char('%'), QLatin1Char('&')}) {
        const qsizetype at = text.indexOf(mark);
        if (at >= 0)
            text.remove(at, 1);
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok)
        zoomEdit_->setValue(value);
}

void TForm2d::UnitsComboChange(int index)
{
    const RulerUnit unit = RulerUnit(std::clamp(index, 0, 3));
    for (RsRuler* ruler : rulers_)
        ruler->SetUnits(unit);
    for (RsRulerCorner* corner : corners_)
        corner->SetUnits(unit);
}

void TForm2d::UpdateGrid()
{
    if (!GridLayer)
        return;
    if (!showGrid_->isChecked()) {
        GridLayer->SetVisible(false);
        return;
    }
    GridLayer->BringToFront();
    GridLayer->SetVisible(true);
    GridLayer->SetArea(View().BitmapRect());
    GridLayer->SetColor(host_.Preferences().gridColor2d);
}

void TForm2d::ApplyRulerColors()
{
    ApplyRulerColors(host_.CurrentThemeColors());
}

void TForm2d::ApplyRulerColors(const ThemeColors& theme)
{
    RulerColors colors;
    colors.background = theme.rulerBackground;
    colors.scale = theme.rulerForeground;
    for (RsRuler* ruler : rulers_)
        ruler->SetColors(colors);
    for (RsRulerCorner* corner : corners_)
        corner->SetColors(colors);
}

void TForm2d::RefreshTheme(const ThemeColors& colors)
{
    ApplyRulerColors(colors);
}

void TForm2d::ApplyPreferences(const ProjectPreferences& preferences)
{
    if (GridLayer)
        GridLayer->SetColor(preferences.gridColor2d);
    image321_->Invalidate();
}

void TForm2d::LayoutRulers()
{
    constexpr int side = 33;
    const int w = panel6_->width();
    const int h = panel6_->height();
    corners_[0]->setGeometry(0, 0, side, side);
    corners_[1]->setGeometry(w - side, 0, side, side);
    corners_[2]->setGeometry(w - side, h - side, side, side);
    corners_[3]->setGeometry(0, h - side, side, side);
    rulers_[0]->setGeometry(side, 0, std::max(0, w - 2 * side), side);
    rulers_[1]->setGeometry(w - side, side, side, std::max(0, h - 2 * side));
    rulers_[2]->setGeometry(side, h - side, std::max(0, w - 2 * side), side);
    rulers_[3]->setGeometry(0, side, side, std::max(0, h - 2 * side));
    image321_->setGeometry(side, side, std::max(0, w - 2 * side), std::max(0, h - 2 * side));
}

bool TForm2d::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel6_ && event->type() == QEvent::Resize)
        LayoutRulers();
    return ProjectWindow::eventFilter(watched, event);
}

void TForm2d::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateGrid();
    ProjectWindow::changeEvent(event);
}

void TForm2d::Image321MouseMove(const QPoint& pos)
{
    rulers_[0]->SetHairLine(pos.x());
    rulers_[2]->SetHairLine(pos.x());
    rulers_[1]->SetHairLine(pos.y());
    rulers_[3]->SetHairLine(pos.y());
    host_.ShowStatusText(QStringLiteral("{X, Y} = [%1, %2]").arg(pos.x()).arg(pos.y()));
}

void TForm2d::Image321MouseLeave()
{
    for (RsRuler* ruler : rulers_)
        ruler->SetHairLine(-1);
    host_.ShowStatusText(QString());
}

void TForm2d::PaintBackground(QImage& buffer)
{
    const ProjectPreferences preferences = host_.Preferences();
    PaintCheckerboard(buffer, preferences.viewportColorA, preferences.viewportColorB);
}

void TForm2d::AttachLayerHandlers()
{
    AttachPaintHandlers(View());
    image321_->Invalidate();
}
