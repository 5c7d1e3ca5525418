/*
 * Converts scene values to and from CBOR and reads them back under checks, turning every problem
 * in incoming data into a DamagedData exception thrown through damaged(). parseTopLevel bounds the
 * byte count, walks the stream with checkShape to bound value count and nesting, and only then
 * parses it; checkHeader then vets format and version. Each to* reader checks a QCborValue's type
 * and range and names the offending value by `what` in its message. Points, meshes and pictures
 * travel as little-endian byte strings, and enumerations travel by the names in the EnumNames
 * tables.
 */
#include "platform/scene3d/stream_values.h"

#include <QCborStreamReader>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace orlanda::scene3d::stream {

// Declared [[noreturn]], so readers such as toFloat and EnumNames::value may end on a call to it
// without a return statement.
void damaged(const QString& detail)
{
    throw DamagedData(detail);
}

namespace {

// Shared by the byte limit in parseTopLevel and the value count in checkShape, so both excesses
// give the user the same detail.
const char* kTooLarge = "too large";

// Walks the CBOR without building it: counts values and nesting, so that parsing cannot
// be made to use memory out of proportion.
void checkShape(const QByteArray& data, const StreamLimits& limits)
{
    QCborStreamReader reader(data);
    // Every value is counted, containers included, and map keys are walked as values, so each map
    // entry counts two; [1, [2]] counts 4 items and reaches depth 2.
    qint64 items = 0;
    int depth = 0;
    bool topSeen = false;
    while (true) {
        // An error left by the previous enter, leave or next ends the walk before the reader is
        // used again.
        if (reader.lastError() != QCborError::NoError)
            damaged(QStringLiteral("the data is cut short or not well formed"));
        // The top value has been passed completely, a scalar by next() or a container by leaving
        // it back to depth 0; anything after it is left for the offset check below.
        if (depth == 0 && topSeen)
            break;
        // The end of the current container, or at depth 0 the end of the data before any value was
        // seen.
        if (!reader.hasNext()) {
            if (depth == 0)
                damaged(QStringLiteral("there is no data"));
            if (!reader.leaveContainer())
                damaged(QStringLiteral("the data is cut short or not well formed"));
            --depth;
            continue;
        }
        // Counted before the value is entered or skipped, so an empty container still counts one.
        if (++items > limits.maxItems)
            damaged(QString::fromLatin1(kTooLarge));
        if (depth == 0)
            topSeen = true;
        if (reader.isArray() || reader.isMap()) {
            // Depth rises before entering, so with maxNesting 1 a top array may hold scalars but
            // no inner array.
            if (++depth > limits.maxNesting)
                damaged(QStringLiteral("it is nested too deeply"));
            if (!reader.enterContainer())
                damaged(QStringLiteral("the data is cut short or not well formed"));
        } else if (!reader.next()) {
            damaged(QStringLiteral("the data is cut short or not well formed"));
        }
    }
    // Rejects bytes after the one top value, such as two maps written back to back.
    if (reader.currentOffset() != data.size())
        damaged(QStringLiteral("there is more data than expected"));
}

// Rejects NaN, infinities and any magnitude above the largest float, so the narrowing below never
// yields infinity; 1e39 fails, while 1e-50 passes and narrows to 0.
float checkedFloat(double d, const char* what)
{
    if (!std::isfinite(d) || std::abs(d) > double(std::numeric_limits<float>::max()))
        damaged(QStringLiteral("%1 is not a usable number").arg(QLatin1String(what)));
    return float(d);
}

// Writes the value's bytes in little-endian order whatever the host's order, for floats and
// quint32 alike.
template <typename T> void appendLittleEndian(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// Reads four bytes at p as a little-endian float; callers keep p within their buffer by the length
// checks they make first.
float floatAt(const char* p)
{
    return qFromLittleEndian<float>(p);
}

QByteArray toBytes(const QCborValue& v, const char* what)
{
    if (!v.isByteArray())
        damaged(QStringLiteral("%1 is missing or of the wrong type").arg(QLatin1String(what)));
    return v.toByteArray();
}

// These names are what the stream stores: renaming one makes stored data with the old name fail in
// value(), while reordering the enum changes nothing.
const EnumNames<PolygonMode, 3> kPolygonModes{{{{PolygonMode::Fill, "Fill"},
                                                {PolygonMode::Lines, "Lines"},
                                                {PolygonMode::Points, "Points"}}}};
const EnumNames<BlendingMode, 3> kBlendingModes{{{{BlendingMode::Opaque, "Opaque"},
                                                  {BlendingMode::Transparency, "Transparency"},
                                                  {BlendingMode::Additive, "Additive"}}}};
const EnumNames<TextureMapping, 4> kMappings{{{{TextureMapping::User, "User"},
                                               {TextureMapping::ObjectLinear, "ObjectLinear"},
                                               {TextureMapping::EyeLinear, "EyeLinear"},
                                               {TextureMapping::Sphere, "Sphere"}}}};
const EnumNames<TextureMode, 4> kTextureModes{{{{TextureMode::Decal, "Decal"},
                                                {TextureMode::Modulate, "Modulate"},
                                                {TextureMode::Blend, "Blend"},
                                                {TextureMode::Replace, "Replace"}}}};
const EnumNames<TextureWrap, 4> kWraps{{{{TextureWrap::Both, "Both"},
                                         {TextureWrap::None, "None"},
                                         {TextureWrap::Vertical, "Vertical"},
                                         {TextureWrap::Horizontal, "Horizontal"}}}};
const EnumNames<TextureMagFilter, 2> kMagFilters{
    {{{TextureMagFilter::Nearest, "Nearest"}, {TextureMagFilter::Linear, "Linear"}}}};
const EnumNames<TextureMinFilter, 6> kMinFilters{
    {{{TextureMinFilter::Nearest, "Nearest"},
      {TextureMinFilter::Linear, "Linear"},
      {TextureMinFilter::NearestMipmapNearest, "NearestMipmapNearest"},
      {TextureMinFilter::LinearMipmapNearest, "LinearMipmapNearest"},
      {TextureMinFilter::NearestMipmapLinear, "NearestMipmapLinear"},
      {TextureMinFilter::LinearMipmapLinear, "LinearMipmapLinear"}}}};

// Writes exactly the keys toFace reads; the two must change together.
QCborMap fromFace(const FaceProperties& face)
{
    return QCborMap{
        {QStringLiteral("ambient"), fromColor(face.ambient)},
        {QStringLiteral("diffuse"), fromColor(face.diffuse)},
        {QStringLiteral("specular"), fromColor(face.specular)},
        {QStringLiteral("emission"), fromColor(face.emission)},
        {QStringLiteral("shininess"), face.shininess},
        {QStringLiteral("polygonMode"), QString::fromLatin1(kPolygonModes.name(face.polygonMode))}};
}

// Every key is required; an absent one comes back from entry as a value the typed reader reports
// as missing.
FaceProperties toFace(const QCborValue& v)
{
    const QCborMap map = toMap(v, "a face");
    FaceProperties face;
    face.ambient = toColor(entry(map, "ambient"), "ambient colour");
    face.diffuse = toColor(entry(map, "diffuse"), "diffuse colour");
    face.specular = toColor(entry(map, "specular"), "specular colour");
    face.emission = toColor(entry(map, "emission"), "emission colour");
    // The range is inclusive: 0 and kMaxShininess both pass.
    face.shininess = int(toInteger(entry(map, "shininess"), 0, kMaxShininess, "shininess"));
    face.polygonMode = kPolygonModes.value(entry(map, "polygonMode"), "polygon mode");
    return face;
}

} // namespace

// The order matters: the byte limit first, then the streaming walk, and only then fromCbor, which
// builds the whole tree and so sees only input already bounded in size, count and nesting.
QCborMap parseTopLevel(const QByteArray& data, const StreamLimits& limits)
{
    if (data.size() > limits.maxBytes)
        damaged(QString::fromLatin1(kTooLarge));
    checkShape(data, limits);
    QCborParserError error;
    const QCborValue top = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError)
        damaged(QStringLiteral("the data is not well formed (%1)").arg(error.errorString()));
    // A top-level array or scalar is damage; only a map is accepted.
    if (!top.isMap())
        damaged(QStringLiteral("it does not start with a map"));
    return top.toMap();
}

// A wrong or absent format is reported as other data through SceneStreamError, not as damage; a
// version that is absent, not an integer or below 1 is damage; a version above `version` is
// refused with its number; any version from 1 to `version` passes.
void checkHeader(const QCborMap& top, const char* format, int version, const QString& what)
{
    const QCborValue f = top.value(QLatin1String("format"));
    if (!f.isString() || f.toString() != QLatin1String(format))
        throw SceneStreamError(QStringLiteral("This is not Orlanda 3D %1 data.").arg(what));
    const QCborValue v = top.value(QLatin1String("version"));
    if (!v.isInteger() || v.toInteger() < 1)
        damaged(QStringLiteral("it has no valid version"));
    if (v.toInteger() > version) {
        throw SceneStreamError(
            QStringLiteral("The %1 data was written by a newer version of Orlanda 3D (format "
                           "version %2) and can not be read.")
                .arg(what)
                .arg(v.toInteger()));
    }
}

QCborValue fromVector(const QVector3D& v)
{
    return QCborArray{v.x(), v.y(), v.z()};
}

QCborValue fromColor(const QVector4D& c)
{
    return QCborArray{c.x(), c.y(), c.z(), c.w()};
}

namespace {

// Exactly N elements are required: a colour given three components is rejected, not padded.
template <int N> std::array<float, N> toFloats(const QCborValue& v, const char* what)
{
    if (!v.isArray() || v.toArray().size() != N)
        damaged(QStringLiteral("%1 is missing or of the wrong type").arg(QLatin1String(what)));
    const QCborArray array = v.toArray();
    std::array<float, N> out;
    for (int i = 0; i < N; ++i)
        out[size_t(i)] = toFloat(array.at(i), what);
    return out;
}

} // namespace

QVector3D toVector(const QCborValue& v, const char* what)
{
    const auto f = toFloats<3>(v, what);
    return {f[0], f[1], f[2]};
}

QVector4D toColor(const QCborValue& v, const char* what)
{
    const auto f = toFloats<4>(v, what);
    return {f[0], f[1], f[2], f[3]};
}

// Integers are accepted as well as doubles, so a stored 1 reads as 1.0f; both go through the same
// range check.
float toFloat(const QCborValue& v, const char* what)
{
    if (v.isDouble())
        return checkedFloat(v.toDouble(), what);
    if (v.isInteger())
        return checkedFloat(double(v.toInteger()), what);
    damaged(QStringLiteral("%1 is missing or not a number").arg(QLatin1String(what)));
}

// min and max are inclusive: with 1 and maxSide, as toImage passes, both ends are accepted.
qint64 toInteger(const QCborValue& v, qint64 min, qint64 max, const char* what)
{
    if (!v.isInteger())
        damaged(QStringLiteral("%1 is missing or not a whole number").arg(QLatin1String(what)));
    const qint64 value = v.toInteger();
    if (value < min || value > max)
        damaged(QStringLiteral("%1 is out of range").arg(QLatin1String(what)));
    return value;
}

bool toBool(const QCborValue& v, const char* what)
{
    if (!v.isBool())
        damaged(QStringLiteral("%1 is missing or not true or false").arg(QLatin1String(what)));
    return v.toBool();
}

// maxLength counts UTF-16 code units, as QString::size does.
QString toText(const QCborValue& v, qsizetype maxLength, const char* what)
{
    if (!v.isString())
        damaged(QStringLiteral("%1 is missing or not text").arg(QLatin1String(what)));
    QString text = v.toString();
    if (text.size() > maxLength)
        damaged(QStringLiteral("%1 is too long").arg(QLatin1String(what)));
    return text;
}

// Does not throw for an absent key; the typed reader given the result reports the key as missing.
QCborValue entry(const QCborMap& map, const char* key)
{
    return map.value(QLatin1String(key));
}

QCborMap toMap(const QCborValue& v, const char* what)
{
    if (!v.isMap())
        damaged(QStringLiteral("%1 is missing or of the wrong type").arg(QLatin1String(what)));
    return v.toMap();
}

QCborArray toArray(const QCborValue& v, const char* what)
{
    if (!v.isArray())
        damaged(QStringLiteral("%1 is missing or of the wrong type").arg(QLatin1String(what)));
    return v.toArray();
}

// Three 4-byte floats per point, 12 bytes each, with nothing between them; two points make 24
// bytes.
QCborValue fromPoints(const std::vector<QVector3D>& points)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(points.size() * 12));
    for (const QVector3D& p : points) {
        appendLittleEndian(bytes, p.x());
        appendLittleEndian(bytes, p.y());
        appendLittleEndian(bytes, p.z());
    }
    return bytes;
}

std::vector<QVector3D> toPoints(const QCborValue& v, qint64 maxCount, const char* what)
{
    const QByteArray bytes = toBytes(v, what);
    // Only whole points are accepted: 36 bytes are 3 points, 40 bytes are damage.
    if (bytes.size() % 12 != 0)
        damaged(QStringLiteral("%1 has a broken length").arg(QLatin1String(what)));
    // Checked before the vector is sized, so maxCount bounds the allocation.
    if (bytes.size() / 12 > maxCount)
        damaged(QStringLiteral("%1 has too many points").arg(QLatin1String(what)));
    std::vector<QVector3D> points(size_t(bytes.size() / 12));
    const char* p = bytes.constData();
    for (QVector3D& point : points) {
        point = QVector3D(floatAt(p), floatAt(p + 4), floatAt(p + 8));
        // checkedFloat is called only for its throw: a NaN or infinite coordinate stops the read.
        for (int k = 0; k < 3; ++k)
            checkedFloat(point[k], what);
        p += 12;
    }
    return points;
}

// Each vertex is eight floats, 32 bytes: position, normal, then texture coordinate; indices are
// 4-byte unsigned values, three per triangle and two per line.
QCborMap fromMesh(const Mesh& mesh)
{
    QByteArray vertices, triangles, lines;
    vertices.reserve(qsizetype(mesh.vertices.size() * 32));
    for (const MeshVertex& v : mesh.vertices) {
        for (float f : {v.position.x(), v.position.y(), v.position.z(), v.normal.x(), v.normal.y(),
                        v.normal.z(), v.texCoord.x(), v.texCoord.y()})
            appendLittleEndian(vertices, f);
    }
    for (quint32 i : mesh.triangles)
        appendLittleEndian(triangles, i);
    for (quint32 i : mesh.lines)
        appendLittleEndian(lines, i);
    return QCborMap{{QStringLiteral("vertices"), vertices},
                    {QStringLiteral("triangles"), triangles},
                    {QStringLiteral("lines"), lines}};
}

Mesh toMesh(const QCborValue& v, qint64 maxVertices, const char* what)
{
    const QCborMap map = toMap(v, what);
    const QByteArray vertices = toBytes(entry(map, "vertices"), "mesh vertices");
    const QByteArray triangles = toBytes(entry(map, "triangles"), "mesh triangles");
    const QByteArray lines = toBytes(entry(map, "lines"), "mesh lines");
    // Lengths must hold whole vertices (32 bytes), whole triangles (three indices, 12 bytes) and
    // whole lines (two indices, 8 bytes).
    if (vertices.size() % 32 != 0 || triangles.size() % 12 != 0 || lines.size() % 8 != 0)
        damaged(QStringLiteral("%1 has a broken length").arg(QLatin1String(what)));
    const qint64 vertexCount = vertices.size() / 32;
    // Checked before resize, so maxVertices bounds the vertex allocation.
    if (vertexCount > maxVertices)
        damaged(QStringLiteral("%1 is too large").arg(QLatin1String(what)));
    Mesh mesh;
    mesh.vertices.resize(size_t(vertexCount));
    const char* p = vertices.constData();
    for (MeshVertex& vertex : mesh.vertices) {
        float f[8];
        for (float& x : f) {
            x = checkedFloat(floatAt(p), what);
            p += 4;
        }
        vertex = {{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7]}};
    }
    auto indices = [&](const QByteArray& bytes, std::vector<quint32>& out) {
        out.resize(size_t(bytes.size() / 4));
        const char* q = bytes.constData();
        for (quint32& index : out) {
            index = qFromLittleEndian<quint32>(q);
            q += 4;
            // Every index must name an existing vertex: with 2 vertices only 0 and 1 pass.
            if (index >= quint32(vertexCount))
                damaged(QStringLiteral("%1 refers past its vertices").arg(QLatin1String(what)));
        }
    };
    // Triangles and lines are read the same way and share the same index check.
    indices(triangles, mesh.triangles);
    indices(lines, mesh.lines);
    return mesh;
}

// Converting to ARGB32 first makes every pixel one 32-bit value whatever the source format; each
// is written little-endian, so the order of bytes in the stream is fixed.
QCborMap fromImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels;
    pixels.reserve(qsizetype(argb.width()) * argb.height() * 4);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            appendLittleEndian(pixels, row[x]);
    }
    return QCborMap{{QStringLiteral("width"), argb.width()},
                    {QStringLiteral("height"), argb.height()},
                    {QStringLiteral("argb"), pixels}};
}

QImage toImage(const QCborValue& v, int maxSide, const char* what)
{
    const QCborMap map = toMap(v, what);
    // Both sides must lie between 1 and maxSide, so a picture with no pixels is rejected.
    const int width = int(toInteger(entry(map, "width"), 1, maxSide, "picture width"));
    const int height = int(toInteger(entry(map, "height"), 1, maxSide, "picture height"));
    const QByteArray pixels = toBytes(entry(map, "argb"), "picture pixels");
    // The product is taken in 64 bits so large sides cannot overflow int; a 2 by 3 picture needs
    // exactly 24 bytes.
    if (pixels.size() != qint64(width) * height * 4)
        damaged(QStringLiteral("%1 has the wrong number of pixels").arg(QLatin1String(what)));
    QImage image(width, height, QImage::Format_ARGB32);
    // Allocation can still fail within the side limits; a null image is reported as too large.
    if (image.isNull())
        damaged(QStringLiteral("%1 is too large").arg(QLatin1String(what)));
    const char* p = pixels.constData();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, p += 4)
            row[x] = qFromLittleEndian<quint32>(p);
    }
    return image;
}

QCborMap fromMaterial(const Material& material)
{
    const Texture& t = material.texture;
    QCborMap texture{
        {QStringLiteral("disabled"), t.disabled},
        {QStringLiteral("brightness"), t.imageBrightness},
        {QStringLiteral("gamma"), t.imageGamma},
        {QStringLiteral("mapping"), QString::fromLatin1(kMappings.name(t.mappingMode))},
        {QStringLiteral("magFilter"), QString::fromLatin1(kMagFilters.name(t.magFilter))},
        {QStringLiteral("minFilter"), QString::fromLatin1(kMinFilters.name(t.minFilter))},
        {QStringLiteral("mode"), QString::fromLatin1(kTextureModes.name(t.textureMode))},
        {QStringLiteral("wrap"), QString::fromLatin1(kWraps.name(t.textureWrap))}};
    // A null image is left out of the map, which toMaterial reads back as no picture.
    if (!t.image.isNull())
        texture.insert(QStringLiteral("image"), fromImage(t.image));
    return QCborMap{{QStringLiteral("front"), fromFace(material.front)},
                    {QStringLiteral("back"), fromFace(material.back)},
                    {QStringLiteral("blending"),
                     QString::fromLatin1(kBlendingModes.name(material.blendingMode))},
                    {QStringLiteral("noLighting"), material.noLighting},
                    {QStringLiteral("ignoreFog"), material.ignoreFog},
                    {QStringLiteral("texture"), texture}};
}

Material toMaterial(const QCborValue& v, const StreamLimits& limits)
{
    const QCborMap map = toMap(v, "a material");
    Material material;
    material.front = toFace(entry(map, "front"));
    material.back = toFace(entry(map, "back"));
    material.blendingMode = kBlendingModes.value(entry(map, "blending"), "blending mode");
    material.noLighting = toBool(entry(map, "noLighting"), "no lighting");
    material.ignoreFog = toBool(entry(map, "ignoreFog"), "ignore fog");
    // The texture map is required even when the texture is disabled.
    const QCborMap texture = toMap(entry(map, "texture"), "a texture");
    Texture& t = material.texture;
    t.disabled = toBool(entry(texture, "disabled"), "texture disabled");
    t.imageBrightness = toFloat(entry(texture, "brightness"), "texture brightness");
    t.imageGamma = toFloat(entry(texture, "gamma"), "texture gamma");
    t.mappingMode = kMappings.value(entry(texture, "mapping"), "texture mapping");
    t.magFilter = kMagFilters.value(entry(texture, "magFilter"), "texture filter");
    t.minFilter = kMinFilters.value(entry(texture, "minFilter"), "texture filter");
    t.textureMode = kTextureModes.value(entry(texture, "mode"), "texture mode");
    t.textureWrap = kWraps.value(entry(texture, "wrap"), "texture wrap");
    const QCborValue image = entry(texture, "image");
    // Only an absent key means no picture; a present key of any type goes through toImage and must
    // be a valid picture within limits.maxImageSide.
    if (!image.isUndefined())
        t.image = toImage(image, limits.maxImageSide, "a texture picture");
    return material;
}

// "hiddenLine" is the only kind written, and toShader rejects any other.
QCborMap fromShader(const HiddenLineShader& shader)
{
    return QCborMap{{QStringLiteral("kind"), QStringLiteral("hiddenLine")},
                    {QStringLiteral("frontLineColor"), fromColor(shader.frontLineColor)},
                    {QStringLiteral("backLineColor"), fromColor(shader.backLineColor)},
                    {QStringLiteral("backgroundColor"), fromColor(shader.backgroundColor)},
                    {QStringLiteral("lineWidth"), shader.lineWidth},
                    {QStringLiteral("lineSmooth"), shader.lineSmooth}};
}

HiddenLineShader toShader(const QCborValue& v)
{
    const QCborMap map = toMap(v, "a shader");
    // The kind text is capped at 64 units before it is compared.
    if (toText(entry(map, "kind"), 64, "shader kind") != QLatin1String("hiddenLine"))
        damaged(QStringLiteral("it holds an unknown shader"));
    HiddenLineShader shader;
    shader.frontLineColor = toColor(entry(map, "frontLineColor"), "shader colour");
    shader.backLineColor = toColor(entry(map, "backLineColor"), "shader colour");
    shader.backgroundColor = toColor(entry(map, "backgroundColor"), "shader colour");
    shader.lineWidth = toFloat(entry(map, "lineWidth"), "shader line width");
    shader.lineSmooth = toBool(entry(map, "lineSmooth"), "shader line smoothing");
    return shader;
}

} // namespace orlanda::scene3d::stream
