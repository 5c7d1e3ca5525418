/*
 * Assembles GLSL 3.30 core sources for the renderer's programs. The surface program comes in three
 * variants built from one vertex body and one fragment body. Fill draws triangles directly, while
 * Edges and Corners add a geometry stage that turns each triangle into screen-width quads along
 * its edges or sized points at its corners. header() selects the variant through a define. Every
 * geometry stage is prefixed with clipSegment. Lines have their own program that widens segments
 * into quads, and the overlay program spreads one texture over the viewport with no vertex buffer.
 */
#include "platform/scene3d/gl/shaders.h"

namespace orlanda::scene3d::shaders {

namespace {

// The bodies test these defines with #ifdef, so the version line must come first and the define
// before any body.
std::string header(SurfaceVariant variant)
{
    std::string text = "#version 330 core\n";
    if (variant == SurfaceVariant::Edges)
        text += "#define EDGES 1\n";
    if (variant == SurfaceVariant::Corners)
        text += "#define CORNERS 1\n";
    return text;
}

// Shared by every stage that receives clip-space segments: clips a segment against the
// near plane (a quad built from a vertex behind the eye would flip across the screen).
const char* const clipSegment = R"(
bool clipToNear(inout vec4 a, inout vec4 b, out float ta, out float tb)
{
    float da = a.z + a.w;
    float db = b.z + b.w;
    ta = 0.0;
    tb = 1.0;
    if (da < 0.0 && db < 0.0)
        return false;
    if (da < 0.0)
        ta = da / (da - db);
    if (db < 0.0)
        tb = da / (da - db);
    vec4 a0 = a;
    a = mix(a0, b, ta);
    b = mix(a0, b, tb);
    return true;
}

vec2 toPixels(vec4 clip, vec2 viewport)
{
    return clip.xy / clip.w * 0.5 * viewport;
}

vec4 offsetByPixels(vec4 clip, vec2 pixels, vec2 viewport)
{
    return clip + vec4(pixels / (0.5 * viewport) * clip.w, 0.0, 0.0);
}
)";

// Works in eye space. A zero-length normal falls back to +z, which avoids normalizing zero.
// uMapping chooses the texture coordinates: 0 keeps the vertex's own, 1 takes object x and y, 2
// takes eye x and y, and 3 sphere-maps the reflected eye vector. For example, r = (0,0,1) gives m
// = 4 and coordinates (0.5,0.5). r = (0,0,-1) gives m = 0 and the same centre by the fallback.
// uTextureMatrix is applied last.
const char* const surfaceVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;

uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uTextureMatrix;
uniform int uMapping; // 0 user, 1 object linear, 2 eye linear, 3 sphere

out VertexData {
    vec3 eyePos;
    vec3 eyeNormal;
    vec4 tex;
} vsOut;

void main()
{
    vec4 eye = uModelView * vec4(aPosition, 1.0);
    vec3 n = uNormalMatrix * aNormal;
    n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 0.0, 1.0);
    vec4 tc = vec4(aTexCoord, 0.0, 1.0);
    if (uMapping == 1) {
        tc = vec4(aPosition.x, aPosition.y, 0.0, 1.0);
    } else if (uMapping == 2) {
        tc = vec4(eye.x, eye.y, 0.0, 1.0);
    } else if (uMapping == 3) {
        vec3 r = reflect(normalize(eye.xyz), n);
        float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        tc = m > 0.0 ? vec4(r.x / m + 0.5, r.y / m + 0.5, 0.0, 1.0) : vec4(0.5, 0.5, 0.0, 1.0);
    }
    vsOut.eyePos = eye.xyz;
    vsOut.eyeNormal = n;
    vsOut.tex = uTextureMatrix * tc;
    gl_Position = uProjection * eye;
}
)";

// Facing comes from the sign of the determinant of the xyw corners, which stays valid when a
// corner is behind the eye. A triangle is dropped when it is a culled back face, or when its
// side's polygon mode differs from uPassMode, so each pass draws only the triangles set to that
// mode. In Edges, each edge is clipped to the near plane and widened by uWidth/2 pixels on each
// side, giving 4 vertices per edge and 12 per triangle. In Corners, each corner becomes one point
// of uWidth pixels.
const char* const surfaceGeometryBody = R"(
layout(triangles) in;
#ifdef EDGES
layout(triangle_strip, max_vertices = 12) out;
#else
layout(points, max_vertices = 3) out;
#endif

in VertexData {
    vec3 eyePos;
    vec3 eyeNormal;
    vec4 tex;
} gsIn[];

out GeometryData {
    vec3 eyePos;
    vec3 eyeNormal;
    vec4 tex;
} gsOut;
flat out int gBackFacing;

uniform vec2 uViewport;
uniform float uWidth; // line width or point size in pixels
uniform int uFrontMode;
uniform int uBackMode;
uniform bool uCullBack;
uniform int uPassMode;

void copyVertex(int a, int b, float t)
{
    gsOut.eyePos = mix(gsIn[a].eyePos, gsIn[b].eyePos, t);
    gsOut.eyeNormal = mix(gsIn[a].eyeNormal, gsIn[b].eyeNormal, t);
    gsOut.tex = mix(gsIn[a].tex, gsIn[b].tex, t);
}

#ifdef EDGES
void emitEdge(int a, int b, int back)
{
    vec4 p0 = gl_in[a].gl_Position;
    vec4 p1 = gl_in[b].gl_Position;
    float t0;
    float t1;
    if (!clipToNear(p0, p1, t0, t1))
        return;
    vec2 d = toPixels(p1, uViewport) - toPixels(p0, uViewport);
    d = dot(d, d) > 1e-12 ? normalize(d) : vec2(1.0, 0.0);
    vec2 side = vec2(-d.y, d.x) * (uWidth * 0.5);
    float ts[2] = float[2](t0, t1);
    vec4 ends[2] = vec4[2](p0, p1);
    for (int e = 0; e < 2; ++e) {
        for (int s = -1; s <= 1; s += 2) {
            copyVertex(a, b, ts[e]);
            gBackFacing = back;
            gl_Position = offsetByPixels(ends[e], side * float(s), uViewport);
            EmitVertex();
        }
    }
    EndPrimitive();
}
#endif

void main()
{
    // Orientation in homogeneous coordinates: valid even for corners behind the eye.
    vec3 a = gl_in[0].gl_Position.xyw;
    vec3 b = gl_in[1].gl_Position.xyw;
    vec3 c = gl_in[2].gl_Position.xyw;
    int back = dot(a, cross(b, c)) < 0.0 ? 1 : 0;
    if (back == 1 && uCullBack)
        return;
    if ((back == 1 ? uBackMode : uFrontMode) != uPassMode)
        return;
#ifdef EDGES
    emitEdge(0, 1, back);
    emitEdge(1, 2, back);
    emitEdge(2, 0, back);
#else
    for (int i = 0; i < 3; ++i) {
        copyVertex(i, i, 0.0);
        gBackFacing = back;
        gl_Position = gl_in[i].gl_Position;
        gl_PointSize = uWidth;
        EmitVertex();
        EndPrimitive();
    }
#endif
}
)";

// The geometry variants receive the facing from gBackFacing. Fill reads gl_FrontFacing and
// discards fragments whose side's mode is not this pass's. Lighting is emission plus scene
// ambient, plus per-light ambient, diffuse and half-vector specular. A w of 0 marks a directional
// light with no attenuation. For a positional light, k = (1, 0.5, 0) at distance 2 gives 1/(1+1) =
// 0.5. A spot cosine of -1 or lower switches the spot test off, and negative shininess drops the
// specular term. Alpha comes from the diffuse colour or the texture, and the result is clamped to
// 0..1.
const char* const surfaceFragmentBody = R"(
#if defined(EDGES) || defined(CORNERS)
in GeometryData {
    vec3 eyePos;
    vec3 eyeNormal;
    vec4 tex;
} fsIn;
flat in int gBackFacing;
#else
in VertexData {
    vec3 eyePos;
    vec3 eyeNormal;
    vec4 tex;
} fsIn;
#endif

struct Face {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 emission;
    float shininess;
    int mode;
};
uniform Face uFace[2];
uniform int uPassMode;
uniform bool uLighting;
uniform vec4 uUnlitColor[2];
uniform vec4 uSceneAmbient;

uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec3 uLightAttenuation[8];
uniform vec3 uSpotDirection[8];
uniform float uSpotCosCutoff[8];
uniform float uSpotExponent[8];

uniform bool uTextured;
uniform sampler2D uTexture;
uniform int uTextureMode; // 0 decal, 1 modulate, 2 blend, 3 replace
uniform vec4 uTextureEnvColor;

out vec4 fragColor;

vec3 lightFace(Face face, vec3 n, vec3 eyePos)
{
    vec3 color = face.emission.rgb + uSceneAmbient.rgb * face.ambient.rgb;
    vec3 toEye = normalize(-eyePos);
    for (int i = 0; i < uLightCount; ++i) {
        vec4 lp = uLightPosition[i];
        vec3 l;
        float attenuation = 1.0;
        if (lp.w == 0.0) {
            l = normalize(lp.xyz);
        } else {
            vec3 d = lp.xyz / lp.w - eyePos;
            float dist = length(d);
            l = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);
            vec3 k = uLightAttenuation[i];
            attenuation = 1.0 / max(k.x + k.y * dist + k.z * dist * dist, 1e-6);
            if (uSpotCosCutoff[i] > -1.0) {
                float s = dot(-l, normalize(uSpotDirection[i]));
                attenuation *= s >= uSpotCosCutoff[i] ? pow(max(s, 0.0), uSpotExponent[i]) : 0.0;
            }
        }
        float diffuse = max(dot(n, l), 0.0);
        vec3 term = uLightAmbient[i].rgb * face.ambient.rgb
            + diffuse * uLightDiffuse[i].rgb * face.diffuse.rgb;
        if (diffuse > 0.0 && face.shininess >= 0.0) {
            vec3 h = normalize(l + toEye);
            float sp = max(dot(n, h), 0.0);
            term += (face.shininess > 0.0 ? pow(sp, face.shininess) : 1.0)
                * uLightSpecular[i].rgb * face.specular.rgb;
        }
        color += attenuation * term;
    }
    return color;
}

vec4 applyTexture(vec4 base)
{
    vec4 t = textureProj(uTexture, fsIn.tex.xyw);
    if (uTextureMode == 0)
        return vec4(mix(base.rgb, t.rgb, t.a), base.a);
    if (uTextureMode == 1)
        return base * t;
    if (uTextureMode == 2)
        return vec4(mix(base.rgb, uTextureEnvColor.rgb, t.rgb), base.a * t.a);
    return t;
}

void main()
{
#if defined(EDGES) || defined(CORNERS)
    int side = gBackFacing;
#else
    int side = gl_FrontFacing ? 0 : 1;
    if (uFace[side].mode != uPassMode)
        discard;
#endif
    Face face = uFace[side];
    vec4 color;
    if (uLighting) {
        vec3 n = normalize(fsIn.eyeNormal);
        // Back faces are lit from their own side.
        if (side == 1)
            n = -n;
        color = vec4(lightFace(face, n, fsIn.eyePos), face.diffuse.a);
    } else {
        color = uUnlitColor[side];
    }
    if (uTextured)
        color = applyTexture(color);
    fragColor = vec4(clamp(color.rgb, 0.0, 1.0), clamp(color.a, 0.0, 1.0));
}
)";

} // namespace

std::string surfaceVertex(SurfaceVariant variant)
{
    // The vertex body is the same for all variants apart from the define in front of it.
    return header(variant) + surfaceVertexBody;
}

std::string surfaceGeometry(SurfaceVariant variant)
{
    // An empty string tells makeSurfaceProgram to build the program without a geometry stage.
    if (variant == SurfaceVariant::Fill)
        return {};
    // clipSegment must come before the body because it defines clipToNear, toPixels and
    // offsetByPixels, which the body calls.
    return header(variant) + clipSegment + surfaceGeometryBody;
}

std::string surfaceFragment(SurfaceVariant variant)
{
    // The fragment body switches between the VertexData and GeometryData inputs by define,
    // matching whether a geometry stage exists.
    return header(variant) + surfaceFragmentBody;
}

// Only positions are transformed; widening and colour happen in the later stages.
const char* const lineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModelViewProjection;
void main()
{
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

namespace {

// Each segment becomes a quad of the line's width, lengthened by half the width at both
// ends so that the segments of a polyline meet without gaps. Smoothed lines get one more
// pixel on every side, faded out by the distance to the centre line.
const char* const lineGeometryBody = R"(
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;
uniform vec2 uViewport;
uniform float uWidth;
uniform bool uSmooth;
noperspective out vec2 gDistance; // pixels across, pixels along past the ends
flat out float gHalfLength;

void main()
{
    vec4 p0 = gl_in[0].gl_Position;
    vec4 p1 = gl_in[1].gl_Position;
    float t0;
    float t1;
    if (!clipToNear(p0, p1, t0, t1))
        return;
    vec2 s0 = toPixels(p0, uViewport);
    vec2 s1 = toPixels(p1, uViewport);
    vec2 d = s1 - s0;
    float len = length(d);
    d = len > 1e-6 ? d / len : vec2(1.0, 0.0);
    float halfWidth = uWidth * 0.5 + (uSmooth ? 1.0 : 0.0);
    float cap = uWidth > 1.5 ? uWidth * 0.5 : 0.0;
    vec2 n = vec2(-d.y, d.x);
    gHalfLength = len * 0.5 + cap;
    vec4 ends[2] = vec4[2](p0, p1);
    for (int e = 0; e < 2; ++e) {
        float along = (e == 0 ? -1.0 : 1.0);
        for (int s = -1; s <= 1; s += 2) {
            vec2 offset = n * (halfWidth * float(s)) + d * (cap * along);
            gDistance = vec2(halfWidth * float(s), along * gHalfLength);
            gl_Position = offsetByPixels(ends[e], offset, uViewport);
            EmitVertex();
        }
    }
    EndPrimitive();
}
)";

} // namespace

std::string lineGeometry()
{
    // Example: uWidth 3 with smoothing gives halfWidth 2.5 and cap 1.5, so a 10-pixel segment gets
    // gHalfLength 6.5. Widths of 1.5 or less get no cap. The version line is written here because
    // this source has no header().
    return std::string("#version 330 core\n") + clipSegment + lineGeometryBody;
}

// Smoothed coverage falls linearly over the outer pixel. With uWidth 3, it is 1 at 1 pixel from
// the centre, 0.5 at 1.5 pixels and 0 at 2 pixels. Only alpha is scaled, so blending must be on
// for the fade to show.
const char* const lineFragment = R"(#version 330 core
noperspective in vec2 gDistance;
flat in float gHalfLength;
uniform vec4 uColor;
uniform float uWidth;
uniform bool uSmooth;
out vec4 fragColor;
void main()
{
    float coverage = 1.0;
    if (uSmooth)
        coverage = clamp(uWidth * 0.5 + 0.5 - abs(gDistance.x), 0.0, 1.0);
    fragColor = vec4(uColor.rgb, uColor.a * coverage);
}
)";

// gl_VertexID values 0, 1 and 2 give corners (0,0), (2,0) and (0,2), that is clip positions
// (-1,-1), (3,-1) and (-1,3), so one triangle covers the viewport. v is flipped so that texture
// row 0 lands at the top, matching the overlay painter's top-left origin.
const char* const overlayVertex = R"(#version 330 core
out vec2 vTexCoord;
void main()
{
    // One triangle covering the viewport; no vertex buffer needed.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vTexCoord = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Writes the overlay texel unchanged; how it combines with the frame depends on the blend state
// set before the draw.
const char* const overlayFragment = R"(#version 330 core
in vec2 vTexCoord;
uniform sampler2D uOverlay;
out vec4 fragColor;
void main()
{
    fragColor = texture(uOverlay, vTexCoord);
}
)";

} // namespace orlanda::scene3d::shaders
