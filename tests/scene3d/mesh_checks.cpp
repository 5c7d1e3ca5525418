/*
 * Checks on a Mesh used by the shape tests: whether the surface is closed, its signed volume,
 * normals that disagree with faces or point inwards, rays from a point that escape, and normals
 * that are not unit length. Every check walks mesh.triangles three indices at a time into
 * mesh.vertices, and trailing indices short of a full triangle are ignored. Edges are keyed by
 * corner positions rather than vertex indexes, so vertices copied to carry different normals still
 * join up. Triangles with an area below 1e-9 are skipped where a face normal is needed.
 */
#include "tests/scene3d/mesh_checks.h"

#include "platform/scene3d/vector_math.h"

#include <cmath>
#include <map>
#include <tuple>

namespace orlanda::scene3d::testing {

namespace {

using Corner = std::tuple<float, float, float>;

Corner cornerOf(const QVector3D& p)
{
    // Adding 0.0f turns -0.0 into +0.0.
    return {p.x() + 0.0f, p.y() + 0.0f, p.z() + 0.0f};
}

// t is the index of the triangle's first entry in mesh.triangles. The normal follows the winding a
// → b → c, and the optional area is half the cross product's length.
QVector3D faceNormal(const Mesh& mesh, size_t t, double* area = nullptr)
{
    const QVector3D& a = mesh.vertices[mesh.triangles[t]].position;
    const QVector3D& b = mesh.vertices[mesh.triangles[t + 1]].position;
    const QVector3D& c = mesh.vertices[mesh.triangles[t + 2]].position;
    const QVector3D cross = QVector3D::crossProduct(b - a, c - a);
    if (area)
        *area = cross.length() * 0.5;
    return unit(cross);
}

} // namespace

std::string closedSurfaceProblem(const Mesh& mesh)
{
    // Counts each directed edge a → b by corner position and skips edges whose ends coincide.
    std::map<std::pair<Corner, Corner>, int> directed;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const Corner a = cornerOf(mesh.vertices[mesh.triangles[t + size_t(e)]].position);
            const Corner b =
                cornerOf(mesh.vertices[mesh.triangles[t + size_t((e + 1) % 3)]].position);
            if (a != b)
                ++directed[{a, b}];
        }
    }
    // A surface that is closed and wound the same way everywhere uses every edge a → b exactly as
    // often as b → a. A lone triangle gives "edge used 1 times one way and 0 times the other", and
    // an empty string means no problem.
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        const int reverse = back == directed.end() ? 0 : back->second;
        if (count != reverse) {
            return "edge used " + std::to_string(count) + " times one way and " +
                   std::to_string(reverse) + " times the other";
        }
    }
    return {};
}

double signedVolume(const Mesh& mesh)
{
    double volume = 0.0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const QVector3D& a = mesh.vertices[mesh.triangles[t]].position;
        const QVector3D& b = mesh.vertices[mesh.triangles[t + 1]].position;
        const QVector3D& c = mesh.vertices[mesh.triangles[t + 2]].position;
        // Adds the signed volume of the tetrahedron from the origin to each triangle. On a closed
        // surface the sum is the enclosed volume, positive when triangles wind counter-clockwise
        // seen from outside.
        volume += double(QVector3D::dotProduct(a, QVector3D::crossProduct(b, c))) / 6.0;
    }
    return volume;
}

int trianglesAgainstNormals(const Mesh& mesh)
{
    int bad = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        double area = 0.0;
        const QVector3D n = faceNormal(mesh, t, &area);
        if (area < 1e-9)
            continue;
        bool against = false;
        // A triangle counts as bad if its face normal is at 90° or more from any one of its three
        // vertex normals.
        for (int k = 0; k < 3; ++k)
            against |= QVector3D::dotProduct(
                           n, mesh.vertices[mesh.triangles[t + size_t(k)]].normal) <= 0.0f;
        if (against)
            ++bad;
    }
    return bad;
}

int trianglesFacingInwards(const Mesh& mesh, const QVector3D& center)
{
    int bad = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        double area = 0.0;
        const QVector3D n = faceNormal(mesh, t, &area);
        if (area < 1e-9)
            continue;
        const QVector3D centroid = (mesh.vertices[mesh.triangles[t]].position +
                                    mesh.vertices[mesh.triangles[t + 1]].position +
                                    mesh.vertices[mesh.triangles[t + 2]].position) /
                                   3.0f;
        // A face whose normal does not point away from center at its centroid counts as inward.
        if (QVector3D::dotProduct(n, centroid - center) <= 0.0f)
            ++bad;
    }
    return bad;
}

int raysEscaping(const Mesh& mesh, const QVector3D& origin, int rays)
{
    int escaped = 0;
    // The golden angle, π(3 − √5) radians, turns each ray further around the y axis.
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int r = 0; r < rays; ++r) {
        // Directions on a Fibonacci spiral cover the sphere evenly.
        const double y = 1.0 - 2.0 * (r + 0.5) / rays;
        const double radius = std::sqrt(1.0 - y * y);
        const QVector3D dir(float(std::cos(golden * r) * radius), float(y),
                            float(std::sin(golden * r) * radius));
        bool hit = false;
        // Ray–triangle test: u and v are barycentric coordinates of the hit point and d is the
        // distance along dir.
        for (size_t t = 0; t + 2 < mesh.triangles.size() && !hit; t += 3) {
            const QVector3D& a = mesh.vertices[mesh.triangles[t]].position;
            const QVector3D e1 = mesh.vertices[mesh.triangles[t + 1]].position - a;
            const QVector3D e2 = mesh.vertices[mesh.triangles[t + 2]].position - a;
            const QVector3D p = QVector3D::crossProduct(dir, e2);
            const float det = QVector3D::dotProduct(e1, p);
            // A determinant near zero means the ray runs parallel to the triangle's plane.
            if (std::abs(det) < 1e-12f)
                continue;
            const QVector3D s = origin - a;
            const float u = QVector3D::dotProduct(s, p) / det;
            const QVector3D q = QVector3D::crossProduct(s, e1);
            const float v = QVector3D::dotProduct(dir, q) / det;
            const float d = QVector3D::dotProduct(e2, q) / det;
            // A little slack at the edges: a ray through a shared edge must not slip by.
            hit = u >= -1e-4f && v >= -1e-4f && u + v <= 1.0001f && d > 0.0f;
        }
        // A ray that hits nothing in front of the origin escapes; 0 escapes means the surface
        // encloses the origin in every tested direction.
        if (!hit)
            ++escaped;
    }
    return escaped;
}

int badNormals(const Mesh& mesh)
{
    int bad = 0;
    // Counted once per use in triangles, so a vertex shared by several triangles counts once for
    // each; lengths more than 1e-3 away from 1 are bad.
    for (quint32 i : mesh.triangles) {
        if (std::abs(mesh.vertices[i].normal.length() - 1.0f) > 1e-3f)
            ++bad;
    }
    return bad;
}

} // namespace orlanda::scene3d::testing
