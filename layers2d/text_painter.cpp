#include "layers2d/layer.h"
#include "layers2d/layer_painting.h"
#include "platform/graphics2d/paint_buffer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

// Far beyond any icon, and small enough that a wild size from a file cannot make the glyph
// rasteriser allocate without bound.
constexpr int MaxFontSize = 2000;

QFont ToQFont(const LayerFont& f, bool antialiased)
{
    QFont font(f.name);
    font.setPointSize(std::clamp(f.size, 1, MaxFontSize));
    font.setBold(f.style & fsBold);
    font.setItalic(f.style & fsItalic);
    font.setUnderline(f.style & fsUnderline);
    font.setStrikeOut(f.style & fsStrikeOut);
    font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

} // namespace

void PaintText(TLayerX& layer, PaintBuffer& buffer)
{
    if (!layer.ftext.isEmpty()) {
        const FloatRect r = layer.AdjustedLocation(buffer.Mapping());
        const LayerInk ink = InkOf(layer, buffer.Style());
        const QRgb color = layer.fantialiased ? withAlpha(ink.pen, ink.fillAlpha) : opaque(ink.pen);
        QPainter& painter = buffer.Painter();
        painter.save();
        const QFont font = ToQFont(layer.font, layer.fantialiased);
        painter.setFont(font);
        painter.setRenderHint(QPainter::TextAntialiasing, layer.fantialiased);
        painter.setPen(QColor::fromRgba(color));
        // The text's top-left, not its baseline, sits on the location's top-left.
        const QFontMetricsF metrics(painter.font(), painter.device());
        painter.drawText(QPointF(RoundToInt(r.Left), RoundToInt(r.Top) + metrics.ascent()),
                         layer.ftext);
        painter.restore();
    }
    FlattenIntoCanvas(layer, buffer);
}
