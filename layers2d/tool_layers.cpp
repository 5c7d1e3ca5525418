/*
 * Builds the layer a 2D drawing tool adds: ToolLayerPrefix gives the name stem, and
 * CreateToolLayer makes the layer through TLayerX::Create, sizes, names and locates it, then sets
 * the fields that differ per tool. The count passed in enters only the name.
 */
#include "layers2d/tool_layers.h"

#include "layers2d/layer.h"
#include "platform/graphics2d/image_view_model.h"

QString ToolLayerPrefix(ToolLayer tool)
{
    switch (tool) {
    case ToolLayer::Ellipse:
        return QStringLiteral("Ellipse Layer");
    case ToolLayer::Rectangle:
        return QStringLiteral("Rect Layer");
    case ToolLayer::Text:
        return QStringLiteral("Text Layer");
    case ToolLayer::Polygon:
        return QStringLiteral("Polygon_Layer");
    case ToolLayer::Line:
        return QStringLiteral("Line_Layer");
    }
    // Reached only for a value outside the enumerators; the layer's name is then just the count.
    return {};
}

TLayerX* CreateToolLayer(ImageViewModel& project, ToolLayer tool, QSize projectSize, QPoint centre,
                         int count)
{
    TLayerX* layer = TLayerX::Create(project);
    layer->fwidth2d = projectSize.width();
    layer->fheight2d = projectSize.height();
    layer->layername = ToolLayerPrefix(tool) + QString::number(count);
    // Polygon and line layers span the whole project; the other tools take half of it in each
    // direction.
    const bool full = tool == ToolLayer::Polygon || tool == ToolLayer::Line;
    // The width is halved twice with integer division. An 801 by 600 project centred at (400, 300)
    // gives a = 200 and b = 150, so an ellipse sits at (200, 150, 600, 450). A polygon gets a =
    // 400 and b = 300 and covers (0, 0, 800, 600).
    const int a = full ? projectSize.width() / 2 : (projectSize.width() / 2) / 2;
    const int b = full ? projectSize.height() / 2 : (projectSize.height() / 2) / 2;
    layer->SetLocation({double(centre.x() - a), double(centre.y() - b), double(centre.x() + a),
                        double(centre.y() + b)});
    layer->SetScaled(true);
    layer->SetMouseEvents(true);
    switch (tool) {
    case ToolLayer::Ellipse:
        layer->shapetype = ShapeKind::Ellipse;
        layer->fantialiased = true;
        break;
    case ToolLayer::Rectangle:
        layer->shapetype = ShapeKind::Rectangle;
        layer->Tag = 1;
        break;
    case ToolLayer::Text:
        layer->shapetype = ShapeKind::Text;
        layer->Tag = 1;
        break;
    case ToolLayer::Polygon:
        layer->shapetype = ShapeKind::Poly;
        layer->structchanged = true;
        layer->editingstructure = true;
        break;
    case ToolLayer::Line:
        layer->shapetype = ShapeKind::Line;
        layer->bc = clBlack;
        layer->arenderbrush = true;
        layer->xpfill = false;
        layer->structchanged = false;
        layer->editingstructure = true;
        break;
    }
    return layer;
}
