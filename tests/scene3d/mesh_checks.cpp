#include "tests/scene3d/mesh_checks.h"

#include <cmath>
#include <map>
#include <tuple>

namespace orlanda::scene3d::testing {

namespace {

using Corner = std::tuple<float, float, float>;

Corner cornerOf(const QVector3D& p)
{
    return {p.x() + 0.0f, p.y() + 0.0f, p.z() + 0.0f};
}

QVector3D faceNormal(const Mesh& mesh, size_t t, double* area = nullptr)
{
    const QVector3D& a = mesh.vertices[mesh.triangles[t]].position;
    const QVector3D& b = mesh.vertices[mesh.triangles[t + 1]].position;
    const QVector3D& c = mesh.vertices[mesh.triangles[t + 2]].position;
    const QVector3D cross = QVector3D::crossProduct(b - a, c - a);
    if (area)
        *area = cross.length() * 0.5;
    return cross.normalized();
}

} // namespace

std::string closedSurfaceProblem(const Mesh& mesh)
{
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
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        const int reverse = back == directed.end() ? 0 : back->second;
        if (count != reverse) {
            return "edge used " + std::to_string(count) + " times one way and "
                   + std::to_string(reverse) + " times the other";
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
        QVector3D sum;
        for (int k = 0; k < 3; ++k)
            sum += mesh.vertices[mesh.triangles[t + size_t(k)]].normal;
        if (QVector3D::dotProduct(n, sum) <= 0.0f)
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
        const QVector3D centroid = (mesh.vertices[mesh.triangles[t]].position
                                    + mesh.vertices[mesh.triangles[t + 1]].position
                                    + mesh.vertices[mesh.triangles[t + 2]].position)
                                   / 3.0f;
        if (QVector3D::dotProduct(n, centroid - center) <= 0.0f)
            ++bad;
    }
    return bad;
}

int badNormals(const Mesh& mesh)
{
    int bad = 0;
    for (quint32 i : mesh.triangles) {
        if (std::abs(mesh.vertices[i].normal.length() - 1.0f) > 1e-3f)
            ++bad;
    }
    return bad;
}

} // namespace orlanda::scene3d::testing
