/*
 * Builds the Easy 2D window. It has a tool column, a colour and style bar, a grey area holding a
 * CellView and a preview that can be dragged, and a scrolling column of format panels, each
 * holding a PIFormat. Selecting a panel makes it current_, rebuilds its cells at a cell size
 * fitted to the view, and redraws the grid and the preview. A mouse drag either paints pixels
 * straight into the picture or builds an ink image that CommitInk writes back on release. The
 * picture from the press is kept in dragBefore_, so RecordPixels can push only the changed area as
 * one undo step. PutPixels, InsertFormat, TakeFormat and PutFormats change the panels without
 * pushing any step.
 */
#include "easy2d/easy2d_window.h"

#include "easy2d/cell_view.h"
#include "easy2d/custom_resolution_dialog.h"
#include "easy2d/format_panel.h"
#include "platform/graphics2d/canvas_drawing.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/named.h"
#include "platform/widgets/progress_meter.h"
#include "platform/widgets/spin_edit.h"
#include "projects/undo_history.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The gap kept on every side between the grey area and the cell view. LayoutView takes it off each
// dimension twice.
constexpr int viewMargin = 40;
// LayoutPanels takes this off the formats list width for the panel width, and SelectFormat adds it
// to the preview image as padding.
constexpr int panelInset = 15;
const QColor initialBrush(0, 128, 128); // teal

struct NamedColor {
    const char* name;
    QRgb rgb;
};
// The colour lists beside the swatches.
constexpr NamedColor colorList[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};

// One tool button: the tool, the object name, and the text used as tooltip, accessible name and
// undo step name.
struct ToolEntry {
    EasyTool tool;
    const char* name;
    const char* tip;
};
// The order of this table is the order of the buttons in the tool column.
constexpr ToolEntry toolEntries[] = {
    {EasyTool::Fill, "FillTool", "Fill"},
    {EasyTool::Pencil, "PencilTool", "Pencil"},
    {EasyTool::Ellipse, "EllipseTool", "Ellipse"},
    {EasyTool::FilledEllipse, "FilledEllipseTool", "Filled ellipse"},
    {EasyTool::Rectangle, "RectangleTool", "Rectangle"},
    {EasyTool::FilledRectangle, "FilledRectangleTool", "Filled rectangle"},
    {EasyTool::RoundRect, "RoundRectTool", "Rounded rectangle"},
    {EasyTool::FilledRoundRect, "FilledRoundRectTool", "Filled rounded rectangle"},
    {EasyTool::Line, "LineTool", "Line"},
    {EasyTool::Eraser, "EraserTool", "Eraser"},
};

// Draws a 24x24 icon by hand. Each filled variant sets the teal brush and then falls through to
// the outline case.
QIcon ToolIcon(EasyTool tool)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    const QRectF box(4, 6, 16, 12);
    const QBrush filled(QColor(0, 128, 128));
    switch (tool) {
    case EasyTool::Fill:
        p.setBrush(filled);
        p.drawPolygon(QPolygonF({{12, 3}, {20, 12}, {12, 21}, {4, 12}}));
        break;
    case EasyTool::Pencil:
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 19), QPointF(19, 5));
        break;
    case EasyTool::FilledEllipse:
        p.setBrush(filled);
        [[fallthrough]];
    case EasyTool::Ellipse:
        p.drawEllipse(box);
        break;
    case EasyTool::FilledRectangle:
        p.setBrush(filled);
        [[fallthrough]];
    case EasyTool::Rectangle:
        p.drawRect(box);
        break;
    case EasyTool::FilledRoundRect:
        p.setBrush(filled);
        [[fallthrough]];
    case EasyTool::RoundRect:
        p.drawRoundedRect(box, 4, 4);
        break;
    case EasyTool::Line:
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    case EasyTool::Eraser:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 8, 14, 9));
        break;
    // None has no button and gets an empty transparent icon.
    case EasyTool::None:
        break;
    }
    return QIcon(pixmap);
}

// Each item stores its colour as item data. The activated handlers read that data, and
// ShowColorInList searches it.
QComboBox* ColorList(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* list = Named(new QComboBox(parent), name);
    list->setAccessibleName(accessibleName);
    for (const NamedColor& entry : colorList) {
        QPixmap chip(12, 12);
        chip.fill(QColor::fromRgb(entry.rgb));
        list->addItem(QIcon(chip), QString::fromLatin1(entry.name),
                      QColor::fromRgb(entry.rgb));
    }
    return list;
}

void ShowColorInList(QComboBox* list, const QColor& color)
{
    // Signals are blocked so that showing a colour chosen elsewhere triggers no list handler.
    const QSignalBlocker block(list);
    // QColor built from rgb() ignores alpha, so the search matches the opaque colour. A colour
    // that is not in the list gives -1, which leaves no item selected.
    list->setCurrentIndex(list->findData(QColor(color.rgb())));
}

QLabel* Caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

QString ToolStepText(EasyTool tool)
{
    // EasyTool::None has no entry, so it falls through to "Draw".
    for (const ToolEntry& entry : toolEntries) {
        if (entry.tool == tool)
            return QString::fromLatin1(entry.tip);
    }
    return QStringLiteral("Draw");
}

QString FormatText(const char* verb, QSize size)
{
    // For example, ("Add", 16x32) gives "Add Format 16x32".
    return QStringLiteral("%1 Format %2x%3")
        .arg(QLatin1String(verb))
        .arg(size.width())
        .arg(size.height());
}

// Copies the pixels as they are, alpha included, clipped to the target.
void CopyPixels(QImage& target, QPoint topLeft, const QImage& pixels)
{
    // Clips to the target first. Pixels 4 wide placed at x = -2 on the target copy only source
    // columns 2 and 3, into target columns 0 and 1.
    const QRect area = QRect(topLeft, pixels.size()).intersected(target.rect());
    // Converted to the target's format so that each row can be copied word for word as QRgb.
    const QImage source = pixels.convertToFormat(target.format());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y - topLeft.y()));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        std::copy(from + (area.left() - topLeft.x()), from + (area.right() + 1 - topLeft.x()),
                  to + area.left());
    }
}

QString WithExtension(const QString& chosen, const QString& extension)
{
    // A name that already has the extension, in any case, is kept; otherwise the extension is
    // appended. So "a.ICO" stays as it is and "a.png" becomes "a.png.ico".
    return QLatin1Char('.') + QFileInfo(chosen).suffix().toLower() == extension
               ? chosen
               : chosen + extension;
}

} // namespace

TfrmEasy2d::TfrmEasy2d(QWidget* parent) : ProjectWindow(parent)
{
    setObjectName(QStringLiteral("frmEasy2d"));
    setWindowTitle(QStringLiteral("Easy 2D Editor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(BuildTopBar());
    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    body->addWidget(BuildToolColumn());
    // The grey area that holds the cell view and the floating preview. Its resize events, caught
    // by eventFilter, lay the view out again.
    viewBack_ = Named(new QWidget(this), "ViewBack");
    viewBack_->setAutoFillBackground(true);
    QPalette grey = viewBack_->palette();
    grey.setColor(QPalette::Window, QColor::fromRgb(CellView::background));
    viewBack_->setPalette(grey);
    viewBack_->setMinimumSize(120, 120);
    viewBack_->installEventFilter(this);
    body->addWidget(viewBack_, 1);
    body->addWidget(BuildFormatsColumn());

    // This child of viewBack_ has no layout; LayoutView places it by hand inside the margins.
    view_ = new CellView(viewBack_);
    view_->onPress = [this](QMouseEvent* e) { ViewPressed(e); };
    view_->onMove = [this](QMouseEvent* e) { ViewMoved(e); };
    view_->onRelease = [this](QMouseEvent* e) { ViewReleased(e); };
    // The preview floats over the view, so showing it or its size never changes the cells.
    BuildPreviewPanel();
    // Placed once here; after that, resize events on viewBack_ place it again.
    LayoutView();

    undo_ = new CappedUndoStack(this);
    undo_->setObjectName(QStringLiteral("Easy2dUndoStack"));
}

QUndoStack* TfrmEasy2d::UndoStack() const
{
    return undo_;
}

TfrmEasy2d::~TfrmEasy2d() = default;

QWidget* TfrmEasy2d::BuildTopBar()
{
    auto* bar = new QWidget(this);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);

    penSwatch_ = Named(new ColorSwatch(bar), "PenColor");
    penSwatch_->setAccessibleName(QStringLiteral("Pen Color"));
    penSwatch_->setColor(Qt::black);
    penList_ = ColorList(bar, "PenColorList", QStringLiteral("Pen Color"));
    first->addWidget(penSwatch_);
    first->addWidget(penList_);
    first->addWidget(Caption(QStringLiteral("Brush Color : "), bar));
    brushSwatch_ = Named(new ColorSwatch(bar), "BrushColor");
    brushSwatch_->setAccessibleName(QStringLiteral("Brush Color"));
    brushSwatch_->setColor(initialBrush);
    brushList_ = ColorList(bar, "BrushColorList", QStringLiteral("Brush Color"));
    first->addWidget(brushSwatch_);
    first->addWidget(brushList_);
    // Selects the starting colours in the lists so they match the swatches.
    ShowColorInList(penList_, Qt::black);
    ShowColorInList(brushList_, initialBrush);
    connect(penSwatch_, &ColorSwatch::colorPicked, this, [this](const QColor& c) { SetPenColor(c); });
    connect(brushSwatch_, &ColorSwatch::colorPicked, this,
            [this](const QColor& c) { SetBrushColor(c); });
    // activated fires only when the user picks an item. SetPenColor then updates both the swatch
    // and the list.
    connect(penList_, &QComboBox::activated, this,
            [this](int i) { SetPenColor(penList_->itemData(i).value<QColor>()); });
    connect(brushList_, &QComboBox::activated, this,
            [this](int i) { SetBrushColor(brushList_->itemData(i).value<QColor>()); });

    showGrid_ = Named(new QCheckBox(QStringLiteral("Show Grid"), bar), "ShowGrid");
    showGrid_->setChecked(true);
    connect(showGrid_, &QCheckBox::toggled, this, [this](bool on) { view_->SetGridVisible(on); });
    displayPreview_ =
        Named(new QCheckBox(QStringLiteral("Display Preview"), bar), "DisplayPreview");
    displayPreview_->setChecked(true);
    // The preview is shown only when the box is checked and a format is current.
    connect(displayPreview_, &QCheckBox::toggled, this,
            [this](bool on) { previewPanel_->setVisible(on && current_); });
    first->addWidget(showGrid_);
    first->addWidget(displayPreview_);

    auto* load = Named(new QPushButton(QStringLiteral("Load..."), bar), "LoadButton");
    connect(load, &QPushButton::clicked, this, &TfrmEasy2d::LoadCommand);
    first->addWidget(load);

    auto* save = Named(new QToolButton(bar), "SaveButton");
    save->setText(QStringLiteral("Save to file"));
    save->setPopupMode(QToolButton::InstantPopup);
    saveMenu_ = new QMenu(save);
    Named(saveMenu_->addAction(QStringLiteral("Save as multiformat icon..."), this,
                               &TfrmEasy2d::SaveMultiFormatIcon),
          "actSaveMultiIcon");
    Named(saveMenu_->addAction(QStringLiteral("save only current format to icon..."), this,
                               &TfrmEasy2d::SaveCurrentFormatIcon),
          "actSaveCurrentIcon");
    saveMenu_->addSeparator();
    Named(saveMenu_->addAction(QStringLiteral("Save as cursor..."), this, &TfrmEasy2d::SaveCursor),
          "actSaveCursor");
    save->setMenu(saveMenu_);
    first->addWidget(save);

    auto* send =
        Named(new QPushButton(QStringLiteral("Send to advanced 2D Project"), bar), "SendButton");
    send->setToolTip(QStringLiteral("Send current format to advanced 2D project..."));
    // Emits this window; what a send does is up to whoever is connected to SendRequested.
    connect(send, &QPushButton::clicked, this, [this] { emit SendRequested(this); });
    first->addWidget(send);
    first->addStretch(1);

    second->addWidget(Caption(QStringLiteral("Pen Width : "), bar));
    penWidth_ = Named(new SpinEdit(bar), "PenWidth");
    // Pen width runs from 1 to 20. Style() rounds the value to a whole number.
    penWidth_->setRange(1, 20);
    penWidth_->setSingleStep(1);
    penWidth_->setValue(1);
    penWidth_->setAccessibleName(QStringLiteral("Pen Width"));
    second->addWidget(penWidth_);
    second->addWidget(Caption(QStringLiteral("Lines : "), bar));
    lines_ = Named(new QComboBox(bar), "LinesCombo");
    // Index 1 (Dots) makes Style() set dotted.
    lines_->addItems({QStringLiteral("Solid"), QStringLiteral("Dots")});
    lines_->setAccessibleName(QStringLiteral("Lines"));
    second->addWidget(lines_);
    second->addWidget(Caption(QStringLiteral("Brush : "), bar));
    brushStyle_ = Named(new QComboBox(bar), "BrushCombo");
    // The order matters, because Style() casts the current index to HatchStyle.
    brushStyle_->addItems({QStringLiteral("Solid"), QStringLiteral("Horizontal"),
                           QStringLiteral("Vertical"), QStringLiteral("Cross")});
    brushStyle_->setAccessibleName(QStringLiteral("Brush"));
    second->addWidget(brushStyle_);
    second->addStretch(1);
    return bar;
}

QWidget* TfrmEasy2d::BuildToolColumn()
{
    auto* column = Named(new QWidget(this), "ToolColumn");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const ToolEntry& entry : toolEntries) {
        auto* button = Named(new QToolButton(column), entry.name);
        button->setCheckable(true);
        button->setIcon(ToolIcon(entry.tool));
        button->setIconSize({24, 24});
        button->setToolTip(QString::fromLatin1(entry.tip));
        button->setAccessibleName(QString::fromLatin1(entry.tip));
        // The tool is stored as a property so that SelectTool, CurrentTool and LoadFile can map a
        // button back to its tool.
        button->setProperty("easyTool", int(entry.tool));
        // At most one tool is down; pressing the one that is down lets it up.
        connect(button, &QToolButton::toggled, this, [this, button](bool on) {
            // Only a button going down clears the others. Unchecking leaves every button up, so
            // CurrentTool can return None.
            if (!on)
                return;
            for (QToolButton* other : toolButtons_) {
                if (other != button)
                    other->setChecked(false);
            }
        });
        toolButtons_ << button;
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return column;
}

QWidget* TfrmEasy2d::BuildFormatsColumn()
{
    auto* column = Named(new QWidget(this), "FormatsColumn");
    column->setFixedWidth(150);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Formats"), column));
    auto* add = Named(new QToolButton(column), "AddButton");
    add->setText(QStringLiteral("Add"));
    add->setPopupMode(QToolButton::InstantPopup);
    add->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addMenu_ = new QMenu(add);
    // The object names and sizes of the square formats offered in the Add menu.
    const std::pair<const char*, int> sizes[] = {
        {"actAdd16", 16}, {"actAdd32", 32}, {"actAdd48", 48}, {"actAdd256", 256}};
    for (const auto& [name, size] : sizes) {
        Named(addMenu_->addAction(QStringLiteral("%1x%1").arg(size), this,
                                  [this, size = size] {
                                      // New panel becomes current, and its grid turns Show Grid
                                      // back on.
                                      Guarded([&] { AddFormat(size, size); });
                                      if (size == 256) {
                                          // 65,536 cells: the grid would hide them.
                                          showGrid_->setChecked(false);
                                          // Also set directly, because a box that was already
                                          // unchecked emits no toggled signal.
                                          view_->SetGridVisible(false);
                                      }
                                  }),
              name);
    }
    addMenu_->addSeparator();
    Named(addMenu_->addAction(QStringLiteral("Custom..."), this, &TfrmEasy2d::AddCustomFormat),
          "actAddCustom");
    add->setMenu(addMenu_);
    layout->addWidget(add);

    formatsList_ = Named(new QScrollArea(column), "Formats");
    formatsList_->setAccessibleName(QStringLiteral("Formats"));
    formatsList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    formatsHolder_ = new QWidget;
    formatsList_->setWidget(formatsHolder_);
    // Not resizable: LayoutPanels sizes formatsHolder_ itself from the number of panels.
    formatsList_->setWidgetResizable(false);
    // Filtered for resize events so that the panels follow the list's width.
    formatsList_->installEventFilter(this);
    layout->addWidget(formatsList_, 1);

    progress_ = Named(new QProgressBar(column), "ProgressBar");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setFormat(QStringLiteral("%p%"));
    layout->addWidget(progress_);
    return column;
}

void TfrmEasy2d::BuildPreviewPanel()
{
    previewPanel_ = Named(new QFrame(viewBack_), "PreviewPanel");
    auto* frame = static_cast<QFrame*>(previewPanel_);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setAutoFillBackground(true);
    // Its own background, not the grey of the area it floats over.
    QPalette light = frame->palette();
    light.setColor(QPalette::Window, palette().color(QPalette::Window));
    frame->setPalette(light);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Preview"), frame), 1);
    auto* close = Named(new QToolButton(frame), "PreviewClose");
    close->setText(QStringLiteral("x"));
    close->setToolTip(QStringLiteral("Close the preview"));
    close->setAccessibleName(QStringLiteral("Close the preview"));
    // Closing also unchecks Display Preview, so SelectFormat does not show the preview again.
    connect(close, &QToolButton::clicked, this, [this] {
        previewPanel_->hide();
        displayPreview_->setChecked(false);
    });
    header->addWidget(close);
    layout->addLayout(header);
    previewImage_ = Named(new QLabel(frame), "PreviewImage");
    previewImage_->setAlignment(Qt::AlignCenter);
    layout->addWidget(previewImage_);
    // Stays hidden until SelectFormat shows it.
    previewPanel_->hide();
    // Dragged by any part but its close button, so it can be moved off the cells it covers.
    previewPanel_->installEventFilter(this);
}

void TfrmEasy2d::PlacePreview(QPoint topLeft)
{
    // Clamps the panel so it stays wholly inside the grey area, and max(0, ...) pins a larger
    // panel at 0. For example, with an area 400 wide and a panel 100 wide, x stays between 0 and
    // 300.
    const int right = std::max(0, viewBack_->width() - previewPanel_->width());
    const int bottom = std::max(0, viewBack_->height() - previewPanel_->height());
    previewPanel_->move(std::clamp(topLeft.x(), 0, right), std::clamp(topLeft.y(), 0, bottom));
}

// Runs on each resize of the grey area. Before the user moves it, the preview sits 8 pixels in
// from the right edge and the top edge.
void TfrmEasy2d::KeepPreviewInView()
{
    // Until the user moves it, it stays at the top-right corner of the grey area.
    if (previewMoved_)
        PlacePreview(previewPanel_->pos());
    else
        PlacePreview({viewBack_->width() - previewPanel_->width() - 8, 8});
}

// Returns true for each event it uses, so eventFilter stops that event. Positions are in panel
// coordinates, and adding the move from the grab point to the panel's position keeps the grabbed
// spot under the mouse.
bool TfrmEasy2d::DragPreview(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Where inside the panel the left press happened.
        previewGrab_ = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A move with no press on the panel before it, or with the left button up, is not a drag.
        if (!previewGrab_ || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // From now on, resizes keep the user's position instead of returning to the corner.
        previewMoved_ = true;
        PlacePreview(previewPanel_->pos() + mouse->position().toPoint() - *previewGrab_);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !previewGrab_)
            return false;
        previewGrab_.reset();
        return true;
    default:
        return false;
    }
}

bool TfrmEasy2d::eventFilter(QObject* watched, QEvent* event)
{
    // A preview drag event stops here; all other events still reach the resize handling and the
    // base filter.
    if (watched == previewPanel_ && DragPreview(event))
        return true;
    if (event->type() == QEvent::Resize) {
        if (watched == viewBack_) {
            LayoutView();
            KeepPreviewInView();
        } else if (watched == formatsList_) {
            LayoutPanels();
        }
    }
    return ProjectWindow::eventFilter(watched, event);
}

// Places the view inside the margins, at least 1x1, and clears its bitmap. With a format present,
// it rebuilds the cells at a cell size fitted to the new view size.
void TfrmEasy2d::LayoutView()
{
    view_->setGeometry(viewMargin, viewMargin, std::max(1, viewBack_->width() - 2 * viewMargin),
                       std::max(1, viewBack_->height() - 2 * viewMargin));
    view_->ClearBitmap();
    if (!current_)
        return;
    RebuildCells(CellBuild::Keep);
    // The view's RebuildGrid turns the grid on, so the checkbox state is read before that call and
    // applied after it.
    const bool gridOn = showGrid_->isChecked();
    view_->RebuildGrid(current_->Format().Size(), cellSize_);
    view_->SetGridVisible(gridOn);
}

void TfrmEasy2d::LayoutPanels()
{
    // Panels are stacked at a fixed height. With three panels the holder is 3 * panelHeight tall,
    // and an empty list still gives it a height of 1.
    const int width = std::max(1, formatsList_->width() - panelInset);
    for (int i = 0; i < panels_.size(); ++i)
        panels_[i]->setGeometry(0, i * TFormatPanel::panelHeight, width, TFormatPanel::panelHeight);
    formatsHolder_->resize(width, std::max(1, int(panels_.size()) * TFormatPanel::panelHeight));
}

TFormatPanel* TfrmEasy2d::AddFormat(int width, int height, const QImage& picture)
{
    // A size outside 1 to 256 is rejected before anything changes.
    if (width < 1 || height < 1 || width > 256 || height > 256)
        throw UserError(QStringLiteral("Invalid size specified in width or height: (Width = %1, "
                                       "Height = %2)")
                            .arg(width)
                            .arg(height));
    // A given picture is cut to the requested size. QImage::copy sets any part beyond the source
    // to 0.
    PIFormat format = picture.isNull() ? MakeFormat(width, height)
                                       : MakeFormat(picture.copy(0, 0, width, height));
    // A running drag is ended first, so its pixels become a step of their own before this one.
    SettleDrag();
    const int before = CurrentPosition();
    // Appended at the end, with the next number from panelsMade_. It becomes current.
    TFormatPanel* panel = InsertPanel(int(panels_.size()), ++panelsMade_, std::move(format));
    // Pushed after the panel exists. The step records the new panel's position, its number and
    // picture, and the current position from before the add.
    Push(new FormatPresenceStep(*this, FormatText("Add", panel->Format().Size()), true,
                                int(panels_.size()) - 1,
                                {panel->Number(), panel->Format().picture}, before));
    return panel;
}

TFormatPanel* TfrmEasy2d::InsertPanel(int position, int number, PIFormat format)
{
    auto* panel = new TFormatPanel(std::move(format), number, formatsHolder_);
    connect(panel, &TFormatPanel::Clicked, this, &TfrmEasy2d::SelectFormat);
    connect(panel, &TFormatPanel::RemoveClicked, this, &TfrmEasy2d::RemoveFormat);
    // The position is clamped to 0..count, so an out-of-range position prepends or appends.
    panels_.insert(std::clamp(position, 0, int(panels_.size())), panel);
    LayoutPanels();
    panel->show();
    // Every inserted panel becomes current.
    SelectFormat(panel);
    return panel;
}

void TfrmEasy2d::SelectFormat(TFormatPanel* panel)
{
    // Ignores a null panel or one that is no longer in the list.
    if (!panel || !panels_.contains(panel))
        return;
    // Selecting the current panel again leaves a running drag alone.
    if (panel != current_)
        SettleDrag();
    current_ = panel;
    view_->show();
    // The bitmap is cleared and then every cell is repainted from the picture.
    view_->ClearBitmap();
    RebuildCells(CellBuild::Keep);
    SetBevels();
    const QSize size = panel->Format().Size();
    // The preview label is the picture plus padding, so a 32x32 format gives a 47x47 label.
    previewImage_->setFixedSize(size + QSize(panelInset, panelInset));
    previewPanel_->adjustSize();
    KeepPreviewInView();
    previewPanel_->setVisible(displayPreview_->isChecked());
    // Kept above the cell view, which is its sibling in viewBack_.
    previewPanel_->raise();
    UpdatePreviewPicture();
    // Done last; this also turns Show Grid back on.
    RebuildGrid();
}

void TfrmEasy2d::RemoveFormat(TFormatPanel* panel)
{
    if (!panel || !panels_.contains(panel))
        return;
    SettleDrag();
    const int position = int(panels_.indexOf(panel));
    // The number and picture are taken while the panel still exists, so the step can recreate it.
    const FormatSnapshot removed{panel->Number(), panel->Format().picture};
    const QString text = FormatText("Remove", panel->Format().Size());
    RemovePanel(panel);
    // CurrentPosition is read after the removal, so it gives the index of the panel that is
    // current afterwards, or -1.
    Push(new FormatPresenceStep(*this, text, false, position, removed, CurrentPosition()));
}

void TfrmEasy2d::RemovePanel(TFormatPanel* panel)
{
    if (!panel || !panels_.contains(panel))
        return;
    // Removing a panel that is not current leaves the selection as it is.
    const bool wasCurrent = panel == current_;
    panels_.removeOne(panel);
    // The panel's own button may be what called us: let it go once the click is over.
    panel->hide();
    panel->setParent(nullptr);
    panel->deleteLater();
    LayoutPanels();
    if (!wasCurrent)
        return;
    // current_ is cleared first, so SelectFormat sees a different panel and settles any running
    // drag.
    current_ = nullptr;
    // The first remaining panel becomes current, not a neighbour of the removed one.
    if (!panels_.isEmpty())
        SelectFormat(panels_.first());
    else
        ShowNoFormat();
}

void TfrmEasy2d::ShowNoFormat()
{
    // Also clears cellSize_, which later stays empty until a format is selected.
    ink_ = {};
    view_->ClearFormat();
    view_->hide();
    previewPanel_->hide();
    cellSize_ = {};
}

QImage TfrmEasy2d::CurrentPicture() const
{
    return current_ ? current_->Format().picture : QImage();
}

void TfrmEasy2d::PictureChanged(TFormatPanel* panel)
{
    // For the current panel, the cells are rebuilt from the picture and repainted, and the preview
    // is updated. For any other panel, only its cell data is rebuilt, at the current view's cell
    // size, and nothing is painted.
    if (!panel || !panels_.contains(panel))
        return;
    if (panel == current_) {
        RebuildCells(CellBuild::FromPicture);
        UpdatePreviewPicture();
    } else {
        BuildCells(panel->Format(), cellSize_, CellBuild::FromPicture);
    }
}

void TfrmEasy2d::ReceivePicture(TFormatPanel* panel, const QImage& picture)
{
    if (!panel || !panels_.contains(panel))
        return;
    SettleDrag();
    // before shares the picture until the painter writes to it, which detaches the picture.
    const QImage before = panel->Format().picture;
    {
        QPainter painter(&panel->Format().picture);
        // Source mode replaces pixels, alpha included, instead of blending over them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Drawn unscaled at 0,0. A larger picture is clipped; a smaller one leaves the rest of the
        // picture as it was.
        painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_ARGB32));
    }
    PictureChanged(panel);
    RecordPixels(panel, before, QStringLiteral("Receive Picture"));
}

void TfrmEasy2d::RebuildCells(CellBuild build)
{
    if (!current_)
        return;
    PIFormat& format = current_->Format();
    // The cell size is worked out again from the view size on each rebuild.
    cellSize_ = CellSize(view_->size(), format.Size());
    {
        // The meter spans the format's columns. The callback passes column + 1, the number of
        // columns done.
        ProgressMeter meter(progress_, format.width, progressClock_);
        BuildCells(format, cellSize_, build, [&meter](int column) { meter.Advance(column + 1); });
        view_->PaintCells(OpaqueCellPicture(format), cellSize_);
    }
    // Any uncommitted ink is dropped.
    ink_ = {};
}

void TfrmEasy2d::RebuildGrid()
{
    if (!current_)
        return;
    view_->RebuildGrid(current_->Format().Size(), cellSize_);
    // Turns Show Grid on to match the view, whose RebuildGrid shows the grid. The toggled handler
    // then shows the grid too.
    showGrid_->setChecked(true);
}

void TfrmEasy2d::SetBevels()
{
    for (TFormatPanel* panel : panels_)
        panel->SetCurrent(panel == current_);
}

void TfrmEasy2d::UpdatePreviewPicture()
{
    previewImage_->setPixmap(current_ ? QPixmap::fromImage(current_->Format().picture) : QPixmap());
}

void TfrmEasy2d::SelectTool(EasyTool tool)
{
    // Checks only the matching button. For EasyTool::None every button goes up.
    for (QToolButton* button : toolButtons_)
        button->setChecked(button->property("easyTool").toInt() == int(tool));
}

EasyTool TfrmEasy2d::CurrentTool() const
{
    // The first checked button wins. If none is checked, the result is None.
    for (QToolButton* button : toolButtons_) {
        if (button->isChecked())
            return EasyTool(button->property("easyTool").toInt());
    }
    return EasyTool::None;
}

ShapeStyle TfrmEasy2d::Style() const
{
    ShapeStyle style;
    style.pen = penSwatch_->color();
    // nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5 gives
    // 2.
    style.penWidth = int(std::nearbyint(penWidth_->value()));
    style.dotted = lines_->currentIndex() == 1;
    style.brush = brushSwatch_->color();
    // An index of -1, when no item is selected, is taken as 0.
    style.hatch = HatchStyle(std::max(0, brushStyle_->currentIndex()));
    return style;
}

void TfrmEasy2d::SetPenColor(const QColor& color)
{
    penSwatch_->setColor(color);
    ShowColorInList(penList_, color);
}

void TfrmEasy2d::SetBrushColor(const QColor& color)
{
    brushSwatch_->setColor(color);
    ShowColorInList(brushList_, color);
}

// Mouse.

void TfrmEasy2d::ViewPressed(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !current_)
        return;
    // A drag whose release never came keeps what it painted as its own step.
    SettleDrag();
    const QPoint point = event->position().toPoint();
    // A negative result means the point is outside every cell, and the press is ignored.
    const int index = HitTest(current_->Format(), cellSize_, point);
    if (index < 0)
        return;
    const TPixelCell& cell = current_->Format().cells[size_t(index)];
    dragging_ = true;
    lastIndex_ = index;
    pressPoint_ = point;
    // The press's cell and view point are kept as the anchor for shapes.
    startCell_ = QPoint(cell.column, cell.row);
    ink_ = {};
    dragPanel_ = current_;
    dragBefore_ = current_->Format().picture; // shared until the first pixel changes
    // The tool at the press names the step if SettleDrag ends this drag.
    dragTool_ = CurrentTool();
}

void TfrmEasy2d::ViewMoved(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton) || !current_)
        return;
    const QPoint point = event->position().toPoint();
    const int index = HitTest(current_->Format(), cellSize_, point);
    if (index < 0)
        return;
    const EasyTool tool = CurrentTool();
    // Pencil and eraser paint on each move, and PaintPixel skips cells that already hold the
    // colour. Shapes redraw only when the mouse enters another cell.
    if (tool == EasyTool::Pencil || tool == EasyTool::Eraser) {
        PaintPixel(index);
    } else if (IsShapeTool(tool) && index != lastIndex_) {
        DrawShapePreview(index, point);
    }
    lastIndex_ = index;
}

void TfrmEasy2d::ViewReleased(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    // The tool is read at release, so a tool switched during the drag decides what is committed.
    const EasyTool tool = CurrentTool();
    if (current_ && IsShapeTool(tool)) {
        // A shape whose mouse never left its first cell has no ink and writes nothing.
        if (!ink_.isNull())
            CommitInk(ink_);
    } else if (current_ && tool == EasyTool::Fill) {
        // Fill acts only on release, at the cell under the release point, using the brush colour.
        const int index = HitTest(current_->Format(), cellSize_, event->position().toPoint());
        if (index >= 0) {
            const TPixelCell& cell = current_->Format().cells[size_t(index)];
            CommitInk(FloodFillInk(current_->Format().picture, {cell.column, cell.row},
                                   brushSwatch_->color()));
        }
    }
    // dragBefore_ is taken out, so a later SettleDrag records nothing twice. The step covers
    // whatever the drag and the commit changed.
    const QImage before = std::exchange(dragBefore_, QImage());
    if (dragPanel_)
        RecordPixels(dragPanel_, before, ToolStepText(tool));
    dragPanel_ = nullptr;
}

void TfrmEasy2d::PaintPixel(int index)
{
    PIFormat& format = current_->Format();
    const TPixelCell& cell = format.cells[size_t(index)];
    // Pencil uses the pen colour forced to opaque; the eraser writes opaque white.
    const QRgb color = CurrentTool() == EasyTool::Pencil ? penSwatch_->color().rgb() | 0xFF000000u
                                                         : 0xFFFFFFFFu;
    // Nothing happens when both the cell and the picture already hold the colour.
    if (cell.color == color && format.picture.pixel(cell.column, cell.row) == color)
        return;
    SetPixel(format, cell.column, cell.row, color);
    // Only this cell is repainted: a 1x1 image scaled to the cell size at the cell's top-left
    // corner.
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(color);
    view_->PaintCellsAt(one, {cell.left, cell.top}, cellSize_);
    UpdatePreviewPicture();
}

void TfrmEasy2d::DrawShapePreview(int index, QPoint viewPoint)
{
    const PIFormat& format = current_->Format();
    const TPixelCell& cell = format.cells[size_t(index)];
    const QPoint currentCell(cell.column, cell.row);
    // The two flags give the mouse's direction from the press point in view pixels, not in cells.
    const CellRect rect = ShapeRect(startCell_, currentCell, viewPoint.x() > pressPoint_.x(),
                                    viewPoint.y() > pressPoint_.y());
    // The ink has the format's size; the view scales it over the cells.
    ink_ = DrawShapeInk(format.Size(), CurrentTool(), rect, startCell_, currentCell, Style());
    view_->SetShapePreview(ink_);
}

void TfrmEasy2d::CommitInk(const QImage& ink)
{
    PIFormat& format = current_->Format();
    {
        ProgressMeter meter(progress_, format.width, progressClock_);
        // WriteBack takes the ink into the format and reports each column to the meter.
        WriteBack(format, ink, [&meter](int column) { meter.Advance(column + 1); });
    }
    // Every cell is repainted, since the ink can reach any of them.
    view_->PaintCells(OpaqueCellPicture(format), cellSize_);
    view_->SetShapePreview({});
    ink_ = {};
    UpdatePreviewPicture();
}

// Files.

void TfrmEasy2d::LoadCommand()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    // Pairs of label and pattern, separated by '|'.
    request.filter = QStringLiteral("Icons (*.ico)|*.ico|Cursors (*.cur)|*.cur");
    const std::optional<FileDialogResult> chosen = dialogs().openFile(request);
    if (!chosen || chosen->fileName.isEmpty())
        return;
    Guarded([&] { LoadFile(chosen->fileName); });
}

void TfrmEasy2d::LoadFile(const QString& fileName)
{
    // The Fill button is raised before the file is read.
    for (QToolButton* button : toolButtons_) {
        if (button->property("easyTool").toInt() == int(EasyTool::Fill))
            button->setChecked(false);
    }
    // Read first: a file that cannot be read leaves the formats the user has.
    TIconCursorList loaded;
    loaded.LoadFromFile(fileName);
    SetFormats(loaded);
}

void TfrmEasy2d::SetFormats(const TIconCursorList& loaded)
{
    SettleDrag();
    // The list and the current position from before the load, so the step can restore them.
    const QList<FormatSnapshot> before = Snapshot();
    const int currentBefore = CurrentPosition();
    // Whatever was replaced before a failure is a step too, so undo can bring it back.
    const auto record = [&] {
        Push(new FormatListStep(*this, QStringLiteral("Load Icon"), before, currentBefore,
                                Snapshot(), CurrentPosition()));
    };
    try {
        ReplaceFormats(loaded);
    } catch (...) {
        record();
        // Rethrown after recording, so the caller still sees the failure.
        throw;
    }
    record();
    // A freshly loaded file counts as saved.
    undo_->setClean();
}

// Unlike SetFormats, no step is pushed. The history is emptied whether the replace fails or not.
void TfrmEasy2d::OpenFormats(const TIconCursorList& loaded)
{
    SettleDrag();
    try {
        ReplaceFormats(loaded);
    } catch (...) {
        undo_->clear();
        throw;
    }
    undo_->clear();
}

void TfrmEasy2d::ReplaceFormats(const TIconCursorList& loaded)
{
    // None current while they go, so that no format is selected only to be removed.
    current_ = nullptr;
    // Iterates over a copy, because RemovePanel changes panels_.
    for (TFormatPanel* panel : QList<TFormatPanel*>(panels_))
        RemovePanel(panel);
    ShowNoFormat();
    // outputList_ takes the whole loaded list, including entries that are skipped below.
    outputList_.Assign(loaded);
    for (int i = 0; i < loaded.Count(); ++i) {
        const TIconCursorImage& image = loaded.Items(i);
        // Images without a colour bitmap, or with a width of 0 or less, are skipped.
        if (image.ColorBitmap().isNull() || image.Width() <= 0)
            continue;
        const int width = image.Width();
        const int height = image.Height();
        // A width of 0 or less has already been skipped, so only widths over 256 are left to check
        // here. A throw keeps the panels made so far.
        if (width > 256 || height < 1 || height > 256)
            throw UserError(QStringLiteral("Invalid size specified in width or height: (Width = "
                                           "%1, Height = %2)")
                                .arg(width)
                                .arg(height));
        // As the icon shows it: a mask's transparency comes along.
        InsertPanel(int(panels_.size()), ++panelsMade_,
                    MakeFormat(image.ToImage().copy(0, 0, width, height)));
    }
}

void TfrmEasy2d::AddCustomFormat()
{
    TfrmCustomResolution dialog(this);
    // Nothing happens unless the dialog is accepted.
    if (dialogs().runDialog(dialog) != QDialog::Accepted)
        return;
    Guarded([&] { AddFormat(dialog.ChosenWidth(), dialog.ChosenHeight()); });
}

void TfrmEasy2d::SaveMultiFormatIcon()
{
    // With no formats there is nothing to save, and no dialog opens.
    if (panels_.isEmpty())
        return;
    SaveFormats(panels_, ickIcon, QStringLiteral("Icons (*.ico)|*.ico"), QStringLiteral(".ico"));
}

void TfrmEasy2d::SaveCurrentFormatIcon()
{
    if (!current_)
        return;
    SaveFormats({current_.data()}, ickIcon, QStringLiteral("Icons (*.ico)|*.ico"),
                QStringLiteral(".ico"));
}

void TfrmEasy2d::SaveCursor()
{
    if (!current_)
        return;
    SaveFormats({current_.data()}, ickCursor, QStringLiteral("Icons (*.cur)|*.cur"),
                QStringLiteral(".cur"));
}

void TfrmEasy2d::FillList(TIconCursorList& list, const QList<TFormatPanel*>& formats,
                          TIconCursorKind kind)
{
    // Refills the list from the panels. Each panel becomes a 32-bit image whose colour bitmap is
    // its picture and whose mask comes from the picture's alpha.
    list.Clear();
    list.SetKind(kind);
    for (TFormatPanel* panel : formats) {
        const PIFormat& format = panel->Format();
        TIconCursorImage& image = list.Add(ipk32Bit, int(format.width), int(format.height));
        image.SetColorBitmap(format.picture);
        image.SetMaskBitmap(MaskBitmapFromAlpha(format.picture));
    }
}

QByteArray TfrmEasy2d::MultiFormatIconBytes() const
{
    // The icon file bytes of every panel, built in a local list so that outputList_ is left as it
    // was.
    TIconCursorList list;
    FillList(list, panels_, ickIcon);
    return list.SaveToBuffer();
}

void TfrmEasy2d::SaveFormats(const QList<TFormatPanel*>& formats, TIconCursorKind kind,
                             const QString& filter, const QString& extension)
{
    // A running drag is recorded before the file is written.
    SettleDrag();
    bool saved = false;
    Guarded([&] {
        // The list is made before the dialog, so a size it refuses is told before asking.
        FillList(outputList_, formats, kind);
        FileDialogRequest request;
        request.title = QStringLiteral("Save As");
        request.filter = filter;
        const std::optional<FileDialogResult> chosen = dialogs().saveFile(request);
        // Cancelling the dialog leaves saved false and the undo stack as it was.
        if (!chosen || chosen->fileName.isEmpty())
            return;
        outputList_.SaveToFile(WithExtension(chosen->fileName, extension));
        saved = true;
    });
    // A file of one format out of several does not hold the project.
    if (saved && formats.size() == panels_.size())
        undo_->setClean();
}

// Undo.

QList<FormatSnapshot> TfrmEasy2d::Snapshot() const
{
    // The number and picture of each panel, in list order.
    QList<FormatSnapshot> formats;
    for (const TFormatPanel* panel : panels_)
        formats.append({panel->Number(), panel->Format().picture});
    return formats;
}

int TfrmEasy2d::CurrentPosition() const
{
    // Returns -1 when no format is current.
    return current_ ? int(panels_.indexOf(current_.data())) : -1;
}

void TfrmEasy2d::Push(SizedUndoCommand* step)
{
    // The step is marked as applied before the stack takes it.
    step->setApplied(true);
    undo_->pushStep(step);
}

void TfrmEasy2d::RecordPixels(TFormatPanel* panel, const QImage& before, const QString& text)
{
    // Nothing is recorded when the panel is gone, when there is no picture from the press, or when
    // nothing changed.
    if (!panel || !panels_.contains(panel) || before.isNull())
        return;
    const QImage& after = panel->Format().picture;
    // Only ChangedRect's rectangle is kept. For example, a 4x1 rectangle at (2,3) gives a step
    // holding that corner and two 4x1 images.
    const QRect changed = ChangedRect(before, after);
    if (changed.isEmpty())
        return;
    Push(new FormatPixelsStep(*this, text, int(panels_.indexOf(panel)), changed.topLeft(),
                              before.copy(changed), after.copy(changed)));
}

// Ends a drag whose release has not come. The shape preview is dropped without being committed,
// and what pencil or eraser already painted is recorded as one step.
void TfrmEasy2d::SettleDrag()
{
    if (!dragging_)
        return;
    dragging_ = false;
    view_->SetShapePreview({});
    ink_ = {};
    const QImage before = std::exchange(dragBefore_, QImage());
    if (dragPanel_)
        RecordPixels(dragPanel_, before, ToolStepText(dragTool_));
    dragPanel_ = nullptr;
}

void TfrmEasy2d::BeforeStepRuns()
{
    // The stack knows the document as it was at the press; what the drag painted since is
    // dropped, so the step finds what it expects.
    const bool wasDragging = std::exchange(dragging_, false);
    // All drag state is cleared, even when no drag was running.
    const QImage before = std::exchange(dragBefore_, QImage());
    TFormatPanel* panel = std::exchange(dragPanel_, nullptr);
    if (!wasDragging)
        return;
    view_->SetShapePreview({});
    ink_ = {};
    // The press-time picture is put back only if the drag changed it, and the cells are then
    // rebuilt from it.
    if (panel && panels_.contains(panel) && !before.isNull() && panel->Format().picture != before) {
        panel->Format().picture = before;
        PictureChanged(panel);
    }
}

// Writes pixels into the panel at the given position without pushing a step, and makes that panel
// current so the change is seen.
void TfrmEasy2d::PutPixels(int position, QPoint topLeft, const QImage& pixels)
{
    // A position outside the list is ignored.
    if (position < 0 || position >= panels_.size())
        return;
    TFormatPanel* panel = panels_[position];
    CopyPixels(panel->Format().picture, topLeft, pixels);
    PictureChanged(panel);
    if (panel != current_)
        SelectFormat(panel);
}

void TfrmEasy2d::InsertFormat(int position, const FormatSnapshot& format)
{
    // Recreates the panel under its old number; it becomes current.
    InsertPanel(position, format.number, MakeFormat(format.picture));
}

void TfrmEasy2d::TakeFormat(int position, int current)
{
    // A position outside the list is ignored.
    if (position < 0 || position >= panels_.size())
        return;
    RemovePanel(panels_[position]);
    // The given current is selected if it is in range; otherwise RemovePanel's choice stands.
    if (current >= 0 && current < panels_.size())
        SelectFormat(panels_[current]);
}

void TfrmEasy2d::PutFormats(const QList<FormatSnapshot>& formats, int current)
{
    // Replaces every panel with the snapshots, in order and under their own numbers.
    current_ = nullptr;
    for (TFormatPanel* panel : QList<TFormatPanel*>(panels_))
        RemovePanel(panel);
    ShowNoFormat();
    for (const FormatSnapshot& format : formats)
        InsertPanel(int(panels_.size()), format.number, MakeFormat(format.picture));
    // InsertPanel selects each new panel in turn, so an out-of-range current leaves the last one
    // current.
    if (current >= 0 && current < panels_.size())
        SelectFormat(panels_[current]);
}
