#pragma once
// A 3D project's picture at an icon size, as the render dialog and `orlanda-cli o3d render`
// make it: the scene rendered off-screen at twice the viewer's size without the editor's
// grid and markers, an alpha map keyed from the background colour, both stretched with the
// chosen filter over the destination (widened horizontally for the fixed sizes) and cut to
// the target size. No widgets and no viewer needed.
//
//   SceneRenderSettings settings;            // 48 x 48, "Linear", scale 0.15, black
//   SceneRenderResult r = RenderSceneAt(document, settings);
//   r.colour;  // 48 x 48 ARGB32
//   r.alpha;   // 48 x 48 grey map: white where the scene is

#include <QColor>
#include <QImage>
#include <QSize>

namespace orlanda::scene3d {
class SceneDocument;
}

enum class RenderFilter { Nearest, Linear, Draft, Spline };

// Where the stretched render lands in a row of the working picture: from column x0, over
// `width - x0` columns, in a picture `width` wide.
struct RenderDestination {
    int x0 = 0;
    int width = 0;
    bool operator==(const RenderDestination&) const = default;
};

// Custom sizes take the width as it is; fixed sizes widen it by the horizontal scale s:
// x0 = -R(w*s), width = w + R(w*s) + R(w*s/2), the products in single precision and R
// rounding half to even.
RenderDestination RenderDestinationFor(int width, float horizontalScale, bool custom);

// White where the render differs from the background, black where it is exactly the
// background; all white when the background is a system colour (it can match nothing).
QImage ComputeKeyAlpha(const QImage& render, QRgb background, bool backgroundIsSystemColor);

struct SceneRenderSettings {
    QSize target{48, 48};
    bool custom = false;
    float horizontalScale = 0.15f;
    RenderFilter filter = RenderFilter::Linear;
    QColor background = Qt::black; // rendered on and keyed from
    bool backgroundIsSystemColor = false;
    // The viewer the camera's picture is framed for; rendered at twice this size.
    QSize viewerSize{600, 480};
    bool faceCulling = false;
};

struct SceneRenderResult {
    QImage colour; // ARGB32; columns the render does not reach are transparent black
    QImage alpha;  // grey map of the same size, white = opaque
};

// Renders the document's scene through its camera, the selected objects with their own
// materials (their selection look is taken off first). The grid and the internal objects are
// hidden meanwhile and get their visibility back afterwards. Throws OrlandaError kinds when
// no OpenGL is available or a size is out of range.
SceneRenderResult RenderSceneAt(orlanda::scene3d::SceneDocument& document,
                                const SceneRenderSettings& settings);

// The filter's caption ("Nearest", ...), and the filter of a caption in any case.
QString RenderFilterName(RenderFilter filter);
bool RenderFilterFromName(const QString& name, RenderFilter* filter);
