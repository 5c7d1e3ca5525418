#include "editor2d/tool_controller.h"

#include "editor2d/selection_frame.h"
#include "layers2d/layer.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/spin_edit.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text, bool toggle)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setCheckable(toggle);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(30);
    return button;
}

} // namespace

ToolController::ToolController(ImageView& view, QWidget* parent)
    : QObject(parent), column(new QWidget(parent)), view_(view)
{
    column->setObjectName(QStringLiteral("ToolColumn"));
    column->setFixedWidth(73);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    selectTool = ToolButton(column, "LMDSpeedButton1", QStringLiteral("Select"), true);
    pencilTool = ToolButton(column, "LMDSpeedButton2", QStringLiteral("Pencil"), true);
    ellipseTool = ToolButton(column, "LMDSpeedButton3", QStringLiteral("Create\nEllipse"), false);
    rectTool = ToolButton(column, "LMDSpeedButton4", QStringLiteral("Create\nRect"), false);
    textTool = ToolButton(column, "LMDSpeedButton9", QStringLiteral("Text"), false);
    lineTool = ToolButton(column, "LMDSpeedButton6", QStringLiteral("Line Tool"), true);
    lineWidth = new SpinEdit(column);
    lineWidth->setObjectName(QStringLiteral("BMSpinEdit8"));
    lineWidth->setRange(1, 100);
    lineWidth->setValue(6);
    polygonTool = ToolButton(column, "LMDSpeedButton7", QStringLiteral("Polygon\nTool"), true);
    for (QWidget* w : {static_cast<QWidget*>(selectTool), static_cast<QWidget*>(pencilTool),
                       static_cast<QWidget*>(ellipseTool), static_cast<QWidget*>(rectTool),
                       static_cast<QWidget*>(textTool), static_cast<QWidget*>(lineTool)})
        layout->addWidget(w);
    layout->addWidget(new QLabel(QStringLiteral("Line Width"), column));
    layout->addWidget(lineWidth);
    layout->addWidget(polygonTool);
    layout->addStretch(1);

    const std::pair<QToolButton*, MouseMode> toggles[] = {{selectTool, MouseMode::Select},
                                                          {pencilTool, MouseMode::Pencil},
                                                          {lineTool, MouseMode::Line},
                                                          {polygonTool, MouseMode::Polygon}};
    for (const auto& [button, mode] : toggles)
        connect(button, &QToolButton::clicked, this, [this, m = mode] { SetMode(m); });

    connect(&view_, &ImageView::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos, TCustomLayer*) {
                down_ = pos;
            });
    connect(&view_, &ImageView::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint& pos, TCustomLayer*) {
                move_ = pos;
            });
    SetMode(MouseMode::Select);
}

void ToolController::SetMode(MouseMode mode)
{
    if (mode == MouseMode::Line)
        SelectLayer(nullptr);
    mode_ = mode;
    selectTool->setChecked(mode == MouseMode::Select);
    pencilTool->setChecked(mode == MouseMode::Pencil);
    lineTool->setChecked(mode == MouseMode::Line);
    polygonTool->setChecked(mode == MouseMode::Polygon);
    emit ModeChanged(mode);
}

void ToolController::SelectLayer(TLayerX* layer)
{
    if (selected_ == layer)
        return;
    if (frame_)
        frame_->Attach(nullptr);
    selected_ = layer;
    if (layer) {
        if (!frame_)
            frame_ = view_.Overlays().Layers().Add<TSelectionFrame>();
        frame_->SetScaled(layer->Scaled());
        frame_->BringToFront();
        frame_->Attach(layer);
    }
    emit SelectionChanged(layer);
}

LineToolState ToolController::LineState() const
{
    LineToolState state;
    state.lineToolActive = mode_ == MouseMode::Line;
    state.downPoint = down_;
    state.movePoint = move_;
    state.lineWidth = int(std::lround(lineWidth->value()));
    return state;
}
