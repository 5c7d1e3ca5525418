#pragma once

// Small vector helpers. Qt's normalized() returns a null vector for anything shorter than
// 1e-5, which small models (3D text, node marks, fine tessellations) easily are; these
// keep every direction that has a length at all.

#include <QVector2D>
#include <QVector3D>

#include <cmath>

namespace orlanda::scene3d {

inline QVector3D unit(const QVector3D& v)
{
    const double length =
        std::sqrt(double(v.x()) * v.x() + double(v.y()) * v.y() + double(v.z()) * v.z());
    if (!(length > 0.0) || !std::isfinite(length))
        return QVector3D();
    return QVector3D(float(v.x() / length), float(v.y() / length), float(v.z() / length));
}

inline QVector2D unit(const QVector2D& v)
{
    const double length = std::sqrt(double(v.x()) * v.x() + double(v.y()) * v.y());
    if (!(length > 0.0) || !std::isfinite(length))
        return QVector2D();
    return QVector2D(float(v.x() / length), float(v.y() / length));
}

} // namespace orlanda::scene3d
