/*
 * Converts scenes, single objects with their subtrees, and material libraries to CBOR and back.
 * Writing walks the tree: writeObjectMap stores each object's kind, name, published Qt properties,
 * raw rotation angles, material and link, then data for its particular kind, then its children
 * recursively. Every reader runs inside reportingDamage, which turns a DamagedData thrown by the
 * stream helpers into a user-facing SceneStreamError. readObjectMap rebuilds objects through the
 * factory and keeps running counts in one ReadContext, checked against StreamLimits. Camera
 * targets are collected along the way and resolved only once the whole tree exists, and the
 * destination is replaced only after everything has been read.
 */
#include "platform/scene3d/scene_stream.h"

#include "platform/scene3d/camera.h"
#include "platform/scene3d/free_form_mesh.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/object_factory.h"
#include "platform/scene3d/profile_solids.h"
#include "platform/scene3d/spline.h"
#include "platform/scene3d/stream_values.h"

#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>

namespace orlanda::scene3d {

using namespace stream;

namespace {

// Each format writes its version into the top-level map, and checkHeader compares it on reading.
constexpr int kSceneVersion = 1;
constexpr int kObjectVersion = 1;
constexpr int kLibraryVersion = 1;
const char kSceneFormat[] = "orlanda-scene";
const char kObjectFormat[] = "orlanda-object";
const char kLibraryFormat[] = "orlanda-materials";
// Bounds object names, camera target names and linked material names on reading.
constexpr int kMaxNameLength = 1024;
constexpr int kMaxFontLength = 1024;
// Checked against the stored array's size before any LibMaterial is allocated.
constexpr int kMaxMaterials = 100'000;

// These nouns fill the user message, e.g. "The scene data is damaged: …".
QString sceneWhat()
{
    return QStringLiteral("scene");
}
QString objectWhat()
{
    return QStringLiteral("object");
}
QString libraryWhat()
{
    return QStringLiteral("material library");
}

// Returns whatever read returns. Only DamagedData is caught, so other exceptions pass through
// unchanged. Example: detail "it holds too many objects" with what "scene" becomes "The scene data
// is damaged: it holds too many objects.".
template <typename F> auto reportingDamage(const QString& what, F&& read)
{
    try {
        return read();
    } catch (const DamagedData& e) {
        throw SceneStreamError(QStringLiteral("The %1 data is damaged: %2.").arg(what, e.detail));
    }
}

// Contour spline modes are stored by key name through this enum, not by number.
QMetaEnum splineModes()
{
    return QMetaEnum::fromType<SplineMode>();
}

// Properties

QCborValue encodeProperty(const QMetaProperty& property, const QVariant& value)
{
    // Enumerated properties are written as their key text, so the stored value does not depend on
    // the enum's numbering.
    if (property.isEnumType())
        return QString::fromLatin1(property.enumerator().valueToKey(value.toInt()));
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Float:
        // A float property is widened to double, the floating-point type QCborValue holds.
        return double(value.toFloat());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVector3D:
        return fromVector(value.value<QVector3D>());
    case QMetaType::QVector4D:
        return fromColor(value.value<QVector4D>());
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    default:
        Q_ASSERT_X(false, "encodeProperty", property.name());
        return QCborValue();
    }
}

// Mirrors encodeProperty type by type. For a type it does not handle it returns an invalid
// QVariant, which readProperties reports as damage.
QVariant decodeProperty(const QMetaProperty& property, const QCborValue& value)
{
    const char* name = property.name();
    if (property.isEnumType()) {
        // An enum key is limited to 64 characters, and a key the enumerator does not know is
        // damage.
        const QByteArray key = toText(value, 64, name).toLatin1();
        bool known = false;
        const int number = property.enumerator().keyToValue(key.constData(), &known);
        if (!known)
            damaged(QStringLiteral("%1 has an unknown value").arg(QLatin1String(name)));
        return number;
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return toBool(value, name);
    case QMetaType::Int:
        // The integer is range-checked to qint32 before the narrowing cast.
        return int(toInteger(value, std::numeric_limits<qint32>::min(),
                             std::numeric_limits<qint32>::max(), name));
    case QMetaType::Float:
        return toFloat(value, name);
    case QMetaType::Double:
        return double(toFloat(value, name));
    case QMetaType::QString:
        // String properties may be up to 64 KiB long.
        return toText(value, 64 * 1024, name);
    case QMetaType::QVector3D:
        return toVector(value, name);
    case QMetaType::QVector4D:
        return toColor(value, name);
    case QMetaType::QFont: {
        QFont font;
        // QFont::fromString returns false when the text is not a font description.
        if (!font.fromString(toText(value, kMaxFontLength, name)))
            damaged(QStringLiteral("%1 is not a font description").arg(QLatin1String(name)));
        return font;
    }
    default:
        return QVariant();
    }
}

// The published properties that streams carry: stored, writable, below QObject's.
template <typename F> void forEachStoredProperty(const QObject& object, F&& visit)
{
    const QMetaObject* meta = object.metaObject();
    // Starting at QObject's property count skips QObject's own properties such as objectName.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Name and the three angles are declared STORED false, so they are skipped here and
        // carried as separate map entries.
        if (property.isStored() && property.isWritable())
            visit(property);
    }
}

// The map is keyed by the property's name, so reading matches properties by name, not by position.
QCborMap writeProperties(const SceneObject& object)
{
    QCborMap properties;
    forEachStoredProperty(object, [&](const QMetaProperty& p) {
        properties.insert(QString::fromLatin1(p.name()), encodeProperty(p, p.read(&object)));
    });
    return properties;
}

void readProperties(SceneObject& object, const QCborValue& value)
{
    const QCborMap properties = toMap(value, "the properties");
    const QMetaObject* meta = object.metaObject();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        const QString name = toText(it.key(), 256, "a property name");
        // indexOfProperty gives -1 for an unknown name. That is below QObject's count (at least
        // 1), so the check below skips unknown names as well as QObject's own properties.
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        // Properties of later versions are passed over.
        if (index < QObject::staticMetaObject.propertyCount())
            continue;
        const QMetaProperty property = meta->property(index);
        // A stream that lists Name or an angle among its properties has those entries ignored.
        if (!property.isStored() || !property.isWritable())
            continue;
        const QVariant decoded = decodeProperty(property, it.value());
        // write fails when the variant can not be converted to the property's type.
        if (!decoded.isValid() || !property.write(&object, decoded))
            damaged(QStringLiteral("%1 can not be set").arg(name));
    }
}

// Objects

QCborMap writeObjectMap(const SceneObject& object)
{
    // "linked" records only that a library was attached, not which one. The reader links to the
    // library it is given.
    QCborMap map{{QStringLiteral("kind"), kindName(object.kind())},
                 {QStringLiteral("name"), object.name()},
                 {QStringLiteral("properties"), writeProperties(object)},
                 {QStringLiteral("rotation"), fromVector(object.rotationAngles())},
                 {QStringLiteral("material"), fromMaterial(object.material())},
                 {QStringLiteral("linked"), object.materialLibrary() != nullptr},
                 {QStringLiteral("libMaterialName"), object.libMaterialName()}};

    // Lines and NodePathSolid share the "nodes" key, and readKindData reads that same key for each
    // of them.
    if (auto* lines = qobject_cast<const Lines*>(&object))
        map.insert(QStringLiteral("nodes"), fromPoints(lines->nodes()));
    if (auto* path = qobject_cast<const NodePathSolid*>(&object))
        map.insert(QStringLiteral("nodes"), fromPoints(path->nodes()));
    if (auto* extrusion = qobject_cast<const ExtrusionSolid*>(&object)) {
        QCborArray contours;
        for (const ExtrusionContour& c : extrusion->contours()) {
            contours.append(
                QCborMap{{QStringLiteral("nodes"), fromPoints(c.nodes)},
                         {QStringLiteral("spline"),
                          QString::fromLatin1(splineModes().valueToKey(int(c.splineMode)))},
                         {QStringLiteral("division"), c.division}});
        }
        map.insert(QStringLiteral("contours"), contours);
    }
    // The target entry is written only for a non-empty target name, so readers treat its absence
    // as "no target".
    if (auto* camera = qobject_cast<const Camera*>(&object)) {
        const QString target = camera->targetObjectName();
        if (!target.isEmpty())
            map.insert(QStringLiteral("target"), target);
    }
    if (auto* freeForm = qobject_cast<const FreeFormMesh*>(&object))
        map.insert(QStringLiteral("mesh"), fromMesh(freeForm->meshData()));

    // Children are stored in order, so reading appends them back in the same order.
    QCborArray children;
    for (int i = 0; i < object.childCount(); ++i)
        children.append(writeObjectMap(*object.child(i)));
    map.insert(QStringLiteral("children"), children);
    return map;
}

// One context serves a whole read. Objects and meshVertices accumulate over every object and are
// checked against the limits. limits is held by reference and must outlive the context.
struct ReadContext {
    ReadContext(const StreamLimits& limits, MaterialLibrary* library)
        : limits(limits), library(library)
    {
    }
    const StreamLimits& limits;
    MaterialLibrary* library;
    int objects = 0;
    qint64 meshVertices = 0;
    std::vector<std::pair<Camera*, QString>> cameraTargets;
};

void readKindData(SceneObject& object, const QCborMap& map, ReadContext& context)
{
    if (auto* lines = qobject_cast<Lines*>(&object))
        lines->setNodes(toPoints(entry(map, "nodes"), Lines::kMaxNodes, "line nodes"));
    if (auto* path = qobject_cast<NodePathSolid*>(&object))
        path->setNodes(toPoints(entry(map, "nodes"), kMaxProfileNodes, "nodes"));
    if (auto* extrusion = qobject_cast<ExtrusionSolid*>(&object)) {
        const QCborArray stored = toArray(entry(map, "contours"), "contours");
        // The contour count is bounded before any contour is built.
        if (stored.size() > ExtrusionSolid::kMaxContours)
            damaged(QStringLiteral("an extrusion has too many contours"));
        std::vector<ExtrusionContour> contours;
        for (const QCborValue& value : stored) {
            const QCborMap c = toMap(value, "a contour");
            ExtrusionContour contour;
            contour.nodes = toPoints(entry(c, "nodes"), kMaxProfileNodes, "contour nodes");
            bool known = false;
            const QByteArray spline = toText(entry(c, "spline"), 64, "contour spline").toLatin1();
            contour.splineMode = SplineMode(splineModes().keyToValue(spline.constData(), &known));
            if (!known)
                damaged(QStringLiteral("a contour has an unknown spline"));
            // The division must be at least 1 and at most kMaxSplineDivision.
            contour.division =
                int(toInteger(entry(c, "division"), 1, kMaxSplineDivision, "contour division"));
            contours.push_back(std::move(contour));
        }
        extrusion->setContours(std::move(contours));
    }
    if (auto* camera = qobject_cast<Camera*>(&object)) {
        const QCborValue target = entry(map, "target");
        // A missing "target" entry is read as undefined, matching a writer that left it out.
        if (!target.isUndefined())
            context.cameraTargets.emplace_back(camera,
                                               toText(target, kMaxNameLength, "a camera target"));
    }
    if (auto* freeForm = qobject_cast<FreeFormMesh*>(&object))
        freeForm->setMeshData(toMesh(entry(map, "mesh"), context.limits.maxMeshVertices, "a mesh"));
}

// Depth is 1 for a top-level object, so with maxTreeDepth 256 an object at depth 257 is refused
// before its map is parsed.
std::unique_ptr<SceneObject> readObjectMap(const QCborValue& value, ReadContext& context, int depth)
{
    if (depth > context.limits.maxTreeDepth)
        damaged(QStringLiteral("its objects are nested too deeply"));
    // Counted before the kind is checked, so every stored object counts toward maxObjects.
    if (++context.objects > context.limits.maxObjects)
        damaged(QStringLiteral("it holds too many objects"));
    const QCborMap map = toMap(value, "an object");
    const QString kind = toText(entry(map, "kind"), 64, "an object's kind");
    const std::optional<ObjectKind> known = kindFromName(kind);
    // An unknown kind name and a null result from the factory are both reported as damage.
    std::unique_ptr<SceneObject> object = known ? createObject(*known) : nullptr;
    if (!object)
        damaged(QStringLiteral("it holds an object of unknown kind \"%1\"").arg(kind));

    object->setName(toText(entry(map, "name"), kMaxNameLength, "an object's name"));
    readProperties(*object, entry(map, "properties"));
    // Direction and Up have already been restored from the properties, which carry the turn. The
    // angles are therefore only stored; the angle setters would turn the object a second time.
    object->setRotationAngles(toVector(entry(map, "rotation"), "an object's rotation"));
    object->setMaterial(toMaterial(entry(map, "material"), context.limits));
    const bool linked = toBool(entry(map, "linked"), "a material link");
    // The link name is read even when the object was not linked.
    object->setMaterialLink(
        linked ? context.library : nullptr,
        toText(entry(map, "libMaterialName"), kMaxNameLength, "a material link"));
    readKindData(*object, map, context);

    // Only the estimate is used, so nothing is built. A negative estimate counts as 0. With the
    // default 16,000,000 limit, two objects estimating 10,000,000 each fail on the second.
    context.meshVertices += std::max<qint64>(object->meshSizeEstimate(), 0);
    if (context.meshVertices > context.limits.maxMeshVertices)
        damaged(QStringLiteral("its objects need more geometry than can be shown"));

    // Children are read at depth + 1, and the totals in context keep growing across siblings.
    for (const QCborValue& child : toArray(entry(map, "children"), "an object's children"))
        object->appendChild(readObjectMap(child, context, depth + 1));
    return object;
}

// Cameras aim at the stored object of that name (the first in tree order) when the
// stream holds one; otherwise the name is looked up in the scene the camera comes into.
void resolveCameraTargets(const std::vector<std::unique_ptr<SceneObject>>& tops,
                          const ReadContext& context)
{
    // When several objects share a name, the first in depth-first tree order wins. Unnamed objects
    // are never targets.
    QHash<QString, SceneObject*> byName;
    for (const auto& top : tops) {
        top->forEachInSubtree([&](SceneObject* o) {
            if (!o->name().isEmpty() && !byName.contains(o->name()))
                byName.insert(o->name(), o);
        });
    }
    for (const auto& [camera, name] : context.cameraTargets) {
        SceneObject* target = byName.value(name, nullptr);
        // A camera never aims at itself. Otherwise only the name is stored, for lookup once the
        // camera is in a scene.
        if (target && target != camera)
            camera->setTargetObject(target);
        else
            camera->setTargetObjectName(name);
    }
}

} // namespace

QByteArray writeScene(const Scene& scene)
{
    QCborArray objects;
    for (int i = 0; i < scene.root()->childCount(); ++i)
        objects.append(writeObjectMap(*scene.root()->child(i)));
    const QCborMap top{{QStringLiteral("format"), QString::fromLatin1(kSceneFormat)},
                       {QStringLiteral("version"), kSceneVersion},
                       {QStringLiteral("objects"), objects}};
    return QCborValue(top).toCbor();
}

void readScene(Scene& scene, const QByteArray& data, MaterialLibrary* library,
               const StreamLimits& limits)
{
    // The objects are read into a local vector. If any step throws, the lambda never returns and
    // the scene keeps its old objects.
    std::vector<std::unique_ptr<SceneObject>> tops = reportingDamage(sceneWhat(), [&] {
        const QCborMap top = parseTopLevel(data, limits);
        checkHeader(top, kSceneFormat, kSceneVersion, sceneWhat());
        ReadContext context(limits, library);
        std::vector<std::unique_ptr<SceneObject>> read;
        for (const QCborValue& value : toArray(entry(top, "objects"), "the objects"))
            read.push_back(readObjectMap(value, context, 1));
        resolveCameraTargets(read, context);
        return read;
    });
    // Only now, with everything read, is the old scene replaced.
    scene.clear();
    for (auto& object : tops)
        scene.root()->appendChild(std::move(object));
}

QByteArray writeObject(const SceneObject& object)
{
    const QCborMap top{{QStringLiteral("format"), QString::fromLatin1(kObjectFormat)},
                       {QStringLiteral("version"), kObjectVersion},
                       {QStringLiteral("object"), writeObjectMap(object)}};
    return QCborValue(top).toCbor();
}

std::unique_ptr<SceneObject> readObject(const QByteArray& data, MaterialLibrary* library,
                                        const StreamLimits& limits)
{
    // Reads with the same checks as readScene but returns one object. The subtree is checked for
    // camera targets, and others keep just the name.
    return reportingDamage(objectWhat(), [&] {
        const QCborMap top = parseTopLevel(data, limits);
        checkHeader(top, kObjectFormat, kObjectVersion, objectWhat());
        ReadContext context(limits, library);
        std::vector<std::unique_ptr<SceneObject>> read;
        read.push_back(readObjectMap(entry(top, "object"), context, 1));
        resolveCameraTargets(read, context);
        // The object is moved out of the vector, which is destroyed on return.
        return std::move(read.front());
    });
}

QByteArray writeMaterialLibrary(const MaterialLibrary& library)
{
    QCborArray materials;
    for (int i = 0; i < library.count(); ++i) {
        const LibMaterial& m = library.at(i);
        QCborMap entry{{QStringLiteral("name"), m.name},
                       {QStringLiteral("tag"), m.tag},
                       {QStringLiteral("material"), fromMaterial(m.material)},
                       {QStringLiteral("textureOffset"), fromVector(m.textureOffset)},
                       {QStringLiteral("textureScale"), fromVector(m.textureScale)}};
        // The shader entry is written only when one is set; the reader treats a missing entry as
        // no shader.
        if (m.shader)
            entry.insert(QStringLiteral("shader"), fromShader(*m.shader));
        materials.append(entry);
    }
    const QCborMap top{{QStringLiteral("format"), QString::fromLatin1(kLibraryFormat)},
                       {QStringLiteral("version"), kLibraryVersion},
                       {QStringLiteral("materials"), materials}};
    return QCborValue(top).toCbor();
}

void readMaterialLibrary(MaterialLibrary& library, const QByteArray& data,
                         const StreamLimits& limits)
{
    std::vector<std::unique_ptr<LibMaterial>> materials = reportingDamage(libraryWhat(), [&] {
        const QCborMap top = parseTopLevel(data, limits);
        checkHeader(top, kLibraryFormat, kLibraryVersion, libraryWhat());
        const QCborArray stored = toArray(entry(top, "materials"), "the materials");
        // The count is checked before the loop creates any entry.
        if (stored.size() > kMaxMaterials)
            damaged(QStringLiteral("it holds too many materials"));
        std::vector<std::unique_ptr<LibMaterial>> read;
        for (const QCborValue& value : stored) {
            const QCborMap map = toMap(value, "a material entry");
            auto m = std::make_unique<LibMaterial>();
            m->name = toText(entry(map, "name"), kMaxNameLength, "a material's name");
            m->tag = qint32(toInteger(entry(map, "tag"), std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max(), "a material's tag"));
            m->material = toMaterial(entry(map, "material"), limits);
            m->textureOffset = toVector(entry(map, "textureOffset"), "a texture offset");
            m->textureScale = toVector(entry(map, "textureScale"), "a texture scale");
            const QCborValue shader = entry(map, "shader");
            // Each entry gets its own newly made HiddenLineShader.
            if (!shader.isUndefined())
                m->shader = std::make_shared<HiddenLineShader>(toShader(shader));
            read.push_back(std::move(m));
        }
        return read;
    });
    // The library is assigned only after every entry has been read, so a damaged stream leaves it
    // as it was.
    library.assign(std::move(materials));
}

} // namespace orlanda::scene3d
