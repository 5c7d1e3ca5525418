#pragma once

// CBOR encoding of the values the streams carry, and the checked reading of them.
// Internal to the stream code.

#include "platform/scene3d/material.h"
#include "platform/scene3d/mesh.h"
#include "platform/scene3d/scene_stream.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFont>

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orlanda::scene3d::stream {

// Thrown for damaged data; the public readers put the detail into their message.
class DamagedData : public std::runtime_error {
public:
    explicit DamagedData(const QString& detail)
        : std::runtime_error(detail.toStdString()), detail(detail)
    {
    }
    QString detail;
};
[[noreturn]] void damaged(const QString& detail);

// Checks the CBOR's shape without building it (size, number of values, nesting, one top
// value and nothing after it), then parses it.
QCborMap parseTopLevel(const QByteArray& data, const StreamLimits& limits);
// Checks "format" and "version" of a parsed stream; `what` names the data for the user
// ("scene", "material library", ...).
void checkHeader(const QCborMap& top, const char* format, int version, const QString& what);

QCborValue fromVector(const QVector3D& v);
QCborValue fromColor(const QVector4D& c);
QVector3D toVector(const QCborValue& v, const char* what);
QVector4D toColor(const QCborValue& v, const char* what);
float toFloat(const QCborValue& v, const char* what);
qint64 toInteger(const QCborValue& v, qint64 min, qint64 max, const char* what);
bool toBool(const QCborValue& v, const char* what);
QString toText(const QCborValue& v, qsizetype maxLength, const char* what);
// The value under a key; undefined when absent.
QCborValue entry(const QCborMap& map, const char* key);
QCborMap toMap(const QCborValue& v, const char* what);
QCborArray toArray(const QCborValue& v, const char* what);

// Enumerations by name, so a reordering of an enum cannot change stored files.
template <typename E, size_t N> struct EnumNames {
    std::array<std::pair<E, const char*>, N> names;
    const char* name(E value) const
    {
        for (const auto& [v, n] : names)
            if (v == value)
                return n;
        return names[0].second;
    }
    E value(const QCborValue& v, const char* what) const
    {
        const QString text = toText(v, 64, what);
        for (const auto& [e, n] : names)
            if (text == QLatin1String(n))
                return e;
        damaged(QStringLiteral("unknown %1 \"%2\"").arg(QLatin1String(what), text));
    }
};

// Point lists as packed little-endian floats (x, y, z each).
QCborValue fromPoints(const std::vector<QVector3D>& points);
std::vector<QVector3D> toPoints(const QCborValue& v, qint64 maxCount, const char* what);

QCborMap fromMesh(const Mesh& mesh);
Mesh toMesh(const QCborValue& v, qint64 maxVertices, const char* what);

// Pictures as width, height and 32-bit ARGB pixels, row by row (lossless, no decoder).
QCborMap fromImage(const QImage& image);
QImage toImage(const QCborValue& v, int maxSide, const char* what);

QCborMap fromMaterial(const Material& material);
Material toMaterial(const QCborValue& v, const StreamLimits& limits);

QCborMap fromShader(const HiddenLineShader& shader);
HiddenLineShader toShader(const QCborValue& v);

} // namespace orlanda::scene3d::stream
