#pragma once

#include <string>

namespace orlanda::scene3d::shaders {

// Lit, textured surfaces. The fill variant has no geometry stage; the edge and vertex
// variants turn each triangle into its edges (as screen-space quads, since core profile
// has no wide lines) or its corners, for the polygon modes "lines" and "points".
enum class SurfaceVariant { Fill, Edges, Corners };
std::string surfaceVertex(SurfaceVariant variant);
std::string surfaceGeometry(SurfaceVariant variant); // empty for Fill
std::string surfaceFragment(SurfaceVariant variant);

// Unlit line segments of any width, optionally with smoothed edges.
extern const char* const lineVertex;
std::string lineGeometry();
extern const char* const lineFragment;

// A picture over the whole viewport (the 2D overlay).
extern const char* const overlayVertex;
extern const char* const overlayFragment;

} // namespace orlanda::scene3d::shaders
