#include "platform/scene3d/extruded_text.h"

#include "platform/scene3d/profile_geometry.h"

#include <QPainterPath>

#include <algorithm>

namespace orlanda::scene3d {

namespace {

// Outlines are taken at this pixel size and scaled down to one unit per em, so the shape
// does not depend on the screen's resolution or the font's size.
constexpr int kOutlinePixels = 256;
// Edges of a glyph's curves that bend by less than this are shaded smooth.
constexpr float kGlyphSmoothDegrees = 30.0f;

} // namespace

ExtrudedText::ExtrudedText() : m_font(QStringLiteral("Arial")) {}

qint64 ExtrudedText::meshSizeEstimate() const
{
    // Flattened glyphs rarely need more than a few hundred points each.
    return qint64(m_text.size()) * 2000;
}

void ExtrudedText::setText(const QString& text)
{
    setShapeParam(m_text, text.left(kMaxTextLength));
}

void ExtrudedText::setFont(const QFont& font)
{
    setShapeParam(m_font, font);
}

void ExtrudedText::setExtrusion(float depth)
{
    setShapeParam(m_extrusion, std::max(depth, 0.0f));
}

void ExtrudedText::buildMesh(Mesh& mesh) const
{
    if (m_text.isEmpty())
        return;
    QFont outlineFont = m_font;
    outlineFont.setPixelSize(kOutlinePixels);
    QPainterPath path;
    path.addText(0.0, 0.0, outlineFont, m_text);
    const FillRule rule =
        path.fillRule() == Qt::WindingFill ? FillRule::NonZeroFill : FillRule::OddEvenFill;

    // Qt's y runs down; ours up.
    const float scale = 1.0f / float(kOutlinePixels);
    std::vector<Contour2D> contours;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        Contour2D contour;
        contour.reserve(size_t(polygon.size()));
        for (const QPointF& p : polygon)
            contour.emplace_back(float(p.x()) * scale, -float(p.y()) * scale);
        contour = cleanContour(contour, true);
        if (contour.size() >= 3)
            contours.push_back(std::move(contour));
    }
    const Tessellation fill = tessellate(contours, rule);
    MeshBuilder builder(mesh);
    addFlatCap(builder, fill, 0.0f, true);
    if (m_extrusion > 0.0f) {
        addFlatCap(builder, fill, -m_extrusion, false);
        addExtrudedWalls(builder, contours, rule, 0.0f, -m_extrusion, true, kGlyphSmoothDegrees);
    }
}

} // namespace orlanda::scene3d
