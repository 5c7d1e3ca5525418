#include "editor2d/command_pages.h"

#include "platform/widgets/spin_edit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

BasicPage::BasicPage(QWidget* parent) : RibbonPage(parent)
{
    RibbonGroup* scale = addGroup(QStringLiteral("Global Scale"));
    RibbonGroup* grid = addGroup(QStringLiteral("Grid"));
    RibbonGroup* unitsGroup = addGroup(QStringLiteral("Units"));

    zoom = Named(new SpinEdit(scale), "BMSpinEdit4");
    zoom->setRange(1, 2500);
    zoom->setValue(100);
    zoom->setUnitText(QStringLiteral("%"));
    zoom->setSingleStep(1);
    zoom->setEnterRule(true);
    zoom->setToolTip(QStringLiteral("Set Global Scale in Percents"));
    zoom->setMinimumWidth(90);

    zoomMenu = Named(new QMenu(this), "ZoomMenu");
    for (const char* entry :
         {"25%", "50%", "75%", "100%", "125%", "150%", "175%", "200%", "300%", "400%", "600%"}) {
        QAction* item = zoomMenu->addAction(QString::fromLatin1(entry));
        connect(item, &QAction::triggered, this, [this, item] { PickZoomPreset(item->text()); });
    }
    zoomOptions = Named(new QToolButton(scale), "ZoomOptionButton");
    zoomOptions->setArrowType(Qt::DownArrow);
    zoomOptions->setToolTip(QStringLiteral("Zoom presets"));
    connect(zoomOptions, &QToolButton::clicked, this, [this] {
        zoomMenu->popup(zoomOptions->mapToGlobal(QPoint(0, zoomOptions->height())));
    });
    auto* row = new QWidget(scale);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(zoom);
    rowLayout->addWidget(zoomOptions);
    scale->addWidget(row);

    showGrid = Named(new QToolButton(grid), "LMDSpeedButton10");
    showGrid->setText(QStringLiteral("Show Grid"));
    showGrid->setCheckable(true);
    showGrid->setChecked(true);
    showGrid->setToolButtonStyle(Qt::ToolButtonTextOnly);
    showGrid->setMinimumHeight(30);
    grid->addWidget(showGrid);

    units = Named(new QComboBox(unitsGroup), "UnitsCombo");
    units->addItems({QStringLiteral("Pixels"), QStringLiteral("Milimeters"),
                     QStringLiteral("Centimeters"), QStringLiteral("Inches")});
    unitsGroup->addWidget(units);
}

void BasicPage::PickZoomPreset(const QString& caption)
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
        zoom->setValue(value);
}

OptionsPage::OptionsPage(QWidget* parent) : RibbonPage(parent)
{
    layerGroup = addGroup(QStringLiteral("Layer"));
    ellipseGroup = addGroup(QStringLiteral("Ellipse"));
    floodFillGroup = addGroup(QStringLiteral("Flood Fill"));
    penWidthGroup = addGroup(QStringLiteral("Pen Width"));

    // The segments of an ellipse; the window sets their maximum from the project size.
    segments = Named(new SpinEdit(ellipseGroup), "BMSpinEdit2");
    segments->setRange(3, 60);
    segments->setValue(15);
    segments->setUnitText(QStringLiteral("seg."));
    segments->setEnterRule(true);
    ellipseGroup->addWidget(new QLabel(QStringLiteral("Segments : "), ellipseGroup));
    ellipseGroup->addWidget(segments);
}

FillPage::FillPage(QWidget* parent) : RibbonPage(parent)
{
    fillModeGroup = addGroup(QStringLiteral("Fill Mode"));
    gradientGroup = addGroup(QStringLiteral("Gradient Fill"));
    colorsGroup = addGroup(QStringLiteral("Colors"));
}

OtherPage::OtherPage(QWidget* parent) : RibbonPage(parent)
{
    rotateGroup = addGroup(QStringLiteral("Rotate Layer"));
    shadowsGroup = addGroup(QStringLiteral("Shadows"));
}

PolygonPage::PolygonPage(QWidget* parent) : RibbonPage(parent)
{
    optionsGroup = addGroup(QStringLiteral("Options"));
    roundedGroup = addGroup(QStringLiteral("Rounded Polygon"));
    tensionGroup = addGroup(QStringLiteral("Tension and advanced"));
}

CommandPager::CommandPager(QWidget* parent)
    : QTabWidget(parent), basic(new BasicPage(this)), options(new OptionsPage(this)),
      fill(new FillPage(this)), other(new OtherPage(this)), polygon(new PolygonPage(this))
{
    setObjectName(QStringLiteral("ToolPage"));
    setFixedHeight(89);
    setDocumentMode(true);
    addTab(basic, QStringLiteral("Basic "));
    addTab(options, QStringLiteral("Options"));
    addTab(fill, QStringLiteral("Fill and Colors"));
    addTab(other, QStringLiteral("Other"));
    addTab(polygon, QStringLiteral("Polygon Options"));
}
