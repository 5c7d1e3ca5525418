// Streams of scenes, objects and material libraries: what goes in comes out, and damaged
// or foreign data is refused with a clear message without touching anything.

#include "platform/scene3d/camera.h"
#include "platform/scene3d/free_form_mesh.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/object_factory.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/profile_solids.h"
#include "platform/scene3d/scene_stream.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFont>
#include <QMetaProperty>
#include <gtest/gtest.h>

namespace orlanda::scene3d {
namespace {

// Takes the key as a plain C string to keep the cases short; QCborMap::insert replaces any value
// already stored under that key, which is how the damage cases below overwrite one field of an
// otherwise valid stored object.
void put(QCborMap& map, const char* key, const QCborValue& value)
{
    map.insert(QLatin1String(key), value);
}

// Gives every stored property of an object a value other than its default, different for
// each `seed`, so that a property the streams forget shows up.
void setEveryProperty(SceneObject& object, int seed)
{
    // Properties are read through the meta-object, so a property added to any object class is
    // picked up here without changing the test.
    const QMetaObject* meta = object.metaObject();
    // Starting at QObject's own property count skips objectName and the other base properties,
    // leaving only those declared by the scene object classes.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // Read-only or unstored properties are left alone; expectSameObject still compares them,
        // so they must come back equal through whatever the reader derives them from.
        if (!p.isStored() || !p.isWritable())
            continue;
        // Runs from 0.25 to 3.25 in steps of 0.5 and is never zero; for seed 2 and property index
        // 6, (2 + 6) % 7 = 1 gives 0.75.
        const float f = 0.25f + float((seed + i) % 7) * 0.5f;
        QVariant value;
        if (p.isEnumType()) {
            const QMetaEnum e = p.enumerator();
            // Always the last enumerator, whatever the seed.
            value = e.value(e.keyCount() - 1);
        } else {
            switch (p.metaType().id()) {
            case QMetaType::Bool:
                // Flipping the current value guarantees a change from whatever the object started
                // with.
                value = !p.read(&object).toBool();
                break;
            case QMetaType::Int:
                // Gives 3 to 13; for seed 1 and index 10, 11 % 11 = 0 gives 3.
                value = 3 + (seed + i) % 11;
                break;
            case QMetaType::Float:
                value = f;
                break;
            case QMetaType::QString:
                // The seed in the text makes each object's strings differ, so a reader that mixed
                // up objects would be caught.
                value = QStringLiteral("Orlanda %1").arg(seed);
                break;
            case QMetaType::QVector3D:
                value = QVector3D(f, -f, 2 * f);
                break;
            case QMetaType::QVector4D:
                // Only the third component depends on the seed, through f.
                value = QVector4D(0.1f, 0.2f, f / 4, 0.5f);
                break;
            case QMetaType::QFont:
                value = QFont("DejaVu Serif", 17, QFont::Bold, true);
                break;
            default:
                // An unhandled property type fails the test by name, so a new type of property
                // needs a test value here before the round trip can pass.
                ADD_FAILURE() << "no test value for " << p.name();
            }
        }
        p.write(&object, value);
    }
    // Rotation and material are not meta-object properties, so they are set by hand; the seed
    // keeps each object's first angle different.
    object.setRotationAngles({10.0f + seed, 20.0f, 30.0f});
    object.material().front.diffuse = {0.5f, 0.25f, 0.125f, 0.75f};
    object.material().back.polygonMode = PolygonMode::Points;
}

// One object of every kind below a group, each with its kind's own data.
std::unique_ptr<SceneObject> everyKind(MaterialLibrary* library)
{
    // The group and all its children form one subtree; cameras among the kinds are aimed at the
    // light carrier added after the loop.
    auto group = std::make_unique<DummyCube>();
    group->setName("ScnObjects");
    int seed = 0;
    for (ObjectKind kind : allObjectKinds()) {
        // Names are the kind's name plus a running count from 1, and the same count is the seed,
        // so names and property values both differ per object.
        std::unique_ptr<SceneObject> object = createObject(kind);
        object->setName(kindName(kind) + QString::number(++seed));
        setEveryProperty(*object, seed);
        // appendChild takes ownership and returns the added object, which is then probed with
        // qobject_cast to give each kind the data only it holds.
        SceneObject* added = group->appendChild(std::move(object));
        if (auto* lines = qobject_cast<Lines*>(added))
            lines->setNodes({{-10, 0, 0}, {10, 0.5f, 0}});
        if (auto* path = qobject_cast<NodePathSolid*>(added))
            path->setNodes({{0, 0, 0.5f}, {0, 1, 0.25f}, {0, 1.5f, 0.75f}});
        if (auto* extrusion = qobject_cast<ExtrusionSolid*>(added)) {
            // Two contours, a unit triangle drawn linearly with division 10 and a smaller triangle
            // inside it as a cubic spline with division 7, so both spline modes and more than one
            // contour are carried.
            extrusion->setContours({{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, SplineMode::Linear, 10},
                                    {{{0.1f, 0.1f, 0}, {0.3f, 0.1f, 0}, {0.1f, 0.3f, 0}},
                                     SplineMode::CubicSpline,
                                     7}});
        }
        if (auto* freeForm = qobject_cast<FreeFormMesh*>(added)) {
            Mesh mesh;
            // One triangle and one line over three vertices; every index stays below three, so the
            // mesh passes the reader's checks.
            mesh.vertices = {{{0, 0, 0}, {0, 0, 1}, {0, 0}},
                             {{1, 0, 0}, {0, 0, 1}, {1, 0}},
                             {{0, 1, 0}, {0, 0, 1}, {0, 1}}};
            mesh.triangles = {0, 1, 2};
            mesh.lines = {0, 1};
            freeForm->setMeshData(mesh);
        }
    }
    // A light carrier, a link to the library, a camera aimed at a stored object.
    group->child(0)->setMaterialLink(library, "Gold");
    group->child(1)->setMaterialLink(nullptr, "Stale");
    // A sphere carrying a light source as its child adds a second level below the group.
    auto* carrier = group->appendChild(std::make_unique<Sphere>());
    carrier->setName("Light1");
    carrier->appendChild(std::make_unique<LightSource>())->setName("Light_1");
    // Scans only the group's direct children; the carrier itself is not a camera and is skipped by
    // the cast.
    for (int i = 0; i < group->childCount(); ++i) {
        if (auto* camera = qobject_cast<Camera*>(group->child(i)))
            camera->setTargetObject(carrier);
    }
    return group;
}

// Kind is checked with ASSERT so a mismatch stops before properties are read through a's
// meta-object from both sides, which only equal kinds make valid. Only whether a library is set is
// compared, since the reader links to whatever library it is given. Mesh vertices and triangles
// are compared but not mesh lines. Children are compared pairwise in order, recursing.
void expectSameObject(const SceneObject& a, const SceneObject& b)
{
    SCOPED_TRACE(a.name().toStdString());
    ASSERT_EQ(a.kind(), b.kind());
    EXPECT_EQ(a.name(), b.name());
    const QMetaObject* meta = a.metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        EXPECT_EQ(p.read(&a), p.read(&b)) << p.name();
    }
    EXPECT_EQ(a.rotationAngles(), b.rotationAngles());
    EXPECT_EQ(a.direction(), b.direction());
    EXPECT_EQ(a.up(), b.up());
    EXPECT_TRUE(a.material() == b.material());
    EXPECT_EQ(a.libMaterialName(), b.libMaterialName());
    EXPECT_EQ(a.materialLibrary() != nullptr, b.materialLibrary() != nullptr);
    EXPECT_EQ(a.mesh()->vertices, b.mesh()->vertices);
    EXPECT_EQ(a.mesh()->triangles, b.mesh()->triangles);
    ASSERT_EQ(a.childCount(), b.childCount());
    for (int i = 0; i < a.childCount(); ++i)
        expectSameObject(*a.child(i), *b.child(i));
}

TEST(SceneStream, EveryKindAndPropertyComesBackUnchanged)
{
    // The library holds "Gold" so the first object's link resolves when writing.
    MaterialLibrary library;
    library.addMaterial("Gold");
    Scene scene;
    scene.root()->appendChild(everyKind(&library));
    // A second top-level object outside the group, aimed at the group by name, so a target set by
    // name is carried too.
    auto* camera = scene.root()->appendChild(std::make_unique<Camera>());
    camera->setName("GLCamera1");
    static_cast<Camera*>(camera)->setTargetObjectName("ScnObjects");
    // A 3 by 2 picture filled with one colour and partial alpha checks that texture pixels survive
    // the trip.
    scene.FindObjectByName("sphere4")->material().texture.image =
        QImage(3, 2, QImage::Format_ARGB32);
    scene.FindObjectByName("sphere4")->material().texture.image.fill(qRgba(10, 20, 30, 40));

    const QByteArray bytes = writeScene(scene);
    // Reading into a different library checks that links are bound to the reader's library rather
    // than restored as pointers.
    MaterialLibrary otherLibrary;
    Scene copy;
    readScene(copy, bytes, &otherLibrary);

    ASSERT_EQ(copy.root()->childCount(), 2);
    expectSameObject(*scene.root()->child(0), *copy.root()->child(0));
    expectSameObject(*scene.root()->child(1), *copy.root()->child(1));
    // Links go to the library the reader was given; targets to the stored objects.
    EXPECT_EQ(copy.FindObjectByName("dummy1")->materialLibrary(), &otherLibrary);
    EXPECT_EQ(static_cast<Camera*>(copy.FindObjectByName("GLCamera1"))->targetObject(),
              copy.FindObjectByName("ScnObjects"));
    // Every camera except GLCamera1 comes from everyKind and was aimed at the light carrier there.
    for (Camera* c : copy.cameras()) {
        if (c->name() != "GLCamera1") {
            EXPECT_EQ(c->targetObject(), copy.FindObjectByName("Light1"));
        }
    }
    // Written again, the copy gives the very same bytes.
    EXPECT_EQ(writeScene(copy), bytes);
}

TEST(SceneStream, ReadingReplacesTheSceneOnlyWhenAllIsRead)
{
    Scene stored;
    stored.root()->appendChild(createObject(ObjectKind::Cube))->setName("Cube1");
    const QByteArray bytes = writeScene(stored);

    Scene scene;
    scene.root()->appendChild(createObject(ObjectKind::Sphere))->setName("Sphere2");
    // Cutting three bytes off a valid stream must throw before the scene is touched, so Sphere2 is
    // still found afterwards.
    EXPECT_THROW(readScene(scene, bytes.left(bytes.size() - 3), nullptr), SceneStreamError);
    EXPECT_NE(scene.FindObjectByName("Sphere2"), nullptr);

    // A complete read replaces the scene's contents rather than adding to them: Sphere2 is gone
    // and Cube1 is the only object counted.
    readScene(scene, bytes, nullptr);
    EXPECT_EQ(scene.FindObjectByName("Sphere2"), nullptr);
    EXPECT_NE(scene.FindObjectByName("Cube1"), nullptr);
    EXPECT_EQ(scene.objectCount(), 1);
}

TEST(ObjectStream, SubtreeTravelsAndTakesFreeNamesInItsNewScene)
{
    MaterialLibrary library;
    Scene scene;
    auto* scn = scene.root()->appendChild(std::make_unique<DummyCube>());
    scn->setName("ScnObjects");
    auto* carrier = scn->appendChild(createObject(ObjectKind::Sphere));
    carrier->setName("Light1");
    carrier->appendChild(createObject(ObjectKind::LightSource))->setName("Light_1");
    // The link name on the copied root must come back bound to the library passed to readObject.
    carrier->setMaterialLink(&library, "MatSelection");
    auto* camera = static_cast<Camera*>(carrier->appendChild(createObject(ObjectKind::Camera)));
    camera->setName("Cam");
    camera->setTargetObject(scn); // outside the copied subtree

    const QByteArray bytes = writeObject(*carrier);
    // The result is detached, with no scene until appended, so name clashes can only be settled on
    // insertion.
    std::unique_ptr<SceneObject> pasted = readObject(bytes, &library);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->scene(), nullptr);
    EXPECT_EQ(pasted->libMaterialName(), "MatSelection");
    EXPECT_EQ(pasted->materialLibrary(), &library);
    SceneObject* added = scn->appendChild(std::move(pasted));
    // The group now holds the carrier and the copy, so the name becomes obj_2.
    added->setName("obj_" + QString::number(scn->childCount()));
    EXPECT_EQ(added->name(), "obj_2");
    // The original Light_1 is still in the scene, so the copied child takes the suffix _2.
    EXPECT_EQ(added->child(0)->name(), "Light_1_2");
    // The target outside the copy is found by name in the scene the copy came into.
    EXPECT_EQ(static_cast<Camera*>(added->child(1))->targetObject(), scn);
}

TEST(MaterialStream, EverySettingOfEveryMaterialComesBack)
{
    MaterialLibrary library;
    // One shader with a front line colour set, shared through a pointer, checks that shader
    // settings are written with the material.
    auto shader = std::make_shared<HiddenLineShader>();
    shader->frontLineColor = {1, 0, 0, 1};
    LibMaterial& selection = library.addMaterial("MatSelection");
    selection.tag = 1;
    selection.shader = shader;
    selection.material.texture.image = QImage(2, 2, QImage::Format_ARGB32);
    selection.material.texture.image.fill(qRgba(0, 255, 0, 128));
    // Enough materials to use every value of every setting.
    for (int i = 0; i < 6; ++i) {
        LibMaterial& m = library.addMaterial(QStringLiteral("M%1").arg(i));
        m.tag = -i * 1000;
        m.textureOffset = {0.08f * i, -1, 2};
        m.textureScale = {float(i), 3, 100};
        Material& mat = m.material;
        mat.front.ambient = {0.1f * i, 0.2f, 0.3f, 0.4f};
        mat.front.diffuse = {0.5f, 0.1f * i, 0.7f, 0.05f * i};
        mat.front.specular = {1, 1, 0.1f * i, 1};
        mat.front.emission = {0, 0.1f * i, 0, 1};
        // For i = 5 this gives front shininess 100 and back 123, front polygon mode 2 and back
        // mode 0, so front and back differ in every material.
        mat.front.shininess = 20 * i;
        mat.front.polygonMode = PolygonMode(i % 3);
        mat.back = mat.front;
        mat.back.shininess = 128 - i;
        mat.back.polygonMode = PolygonMode((i + 1) % 3);
        mat.blendingMode = BlendingMode(i % 3);
        mat.noLighting = i % 2;
        mat.ignoreFog = i % 3 == 0;
        Texture& t = mat.texture;
        t.disabled = i % 2 == 0;
        t.imageBrightness = 0.05f * i;
        t.imageGamma = 0.2f * i;
        t.mappingMode = TextureMapping(i % 4);
        t.magFilter = TextureMagFilter(i % 2);
        // With i from 0 to 5, the modulo by 6 reaches each of six minimum filter values once; the
        // other settings cycle through fewer values.
        t.minFilter = TextureMinFilter(i % 6);
        t.textureMode = TextureMode(i % 4);
        t.textureWrap = TextureWrap(i % 4);
    }
    const QByteArray bytes = writeMaterialLibrary(library);
    MaterialLibrary copy;
    // The copy starts with one material; equal counts afterwards show reading replaces the library
    // rather than appending to it.
    copy.addMaterial("will be replaced");
    readMaterialLibrary(copy, bytes);
    ASSERT_EQ(copy.count(), library.count());
    for (int i = 0; i < library.count(); ++i)
        EXPECT_TRUE(copy.at(i).sameSettings(library.at(i))) << library.at(i).name.toStdString();
    // Equal bytes on rewriting also show the shader and the texture picture come back exactly.
    EXPECT_EQ(writeMaterialLibrary(copy), bytes);
}

// Streams to damage: a small scene with a bit of everything.
QByteArray sampleScene()
{
    // The library lives only for this call and just the bytes are returned, so each damage case
    // starts from the same stream.
    MaterialLibrary library;
    Scene scene;
    scene.root()->appendChild(everyKind(&library));
    return writeScene(scene);
}

QCborMap sampleTop()
{
    // Decoded to a map so the cases can reach into the stored structure.
    return QCborValue::fromCbor(sampleScene()).toMap();
}

// The first object of the sample, changed by `edit`, as a whole stream.
QByteArray withFirstObject(const std::function<void(QCborMap&)>& edit)
{
    // Each level is copied out, edited and written back from the inside out, because the QCbor
    // accessors return copies; an edit made only to `first` would otherwise never reach `top`.
    QCborMap top = sampleTop();
    QCborArray objects = top.value(QStringLiteral("objects")).toArray();
    QCborMap group = objects.at(0).toMap();
    QCborArray children = group.value(QStringLiteral("children")).toArray();
    QCborMap first = children.at(0).toMap();
    edit(first);
    children[0] = first;
    group.insert(QStringLiteral("children"), children);
    objects[0] = group;
    top.insert(QStringLiteral("objects"), objects);
    return QCborValue(top).toCbor();
}

QByteArray nested(int depth)
{
    // The smallest object map the reader is expected to take: a dummy with empty properties, zero
    // rotation and no link.
    QCborMap object{{"kind", "dummy"},          {"name", ""},
                    {"properties", QCborMap()}, {"rotation", QCborArray{0, 0, 0}},
                    {"linked", false},          {"libMaterialName", ""},
                    {"children", QCborArray()}};
    // The material is taken from the sample's first stored object so it carries every field the
    // reader checks, leaving depth as the only fault.
    put(object, "material",
        QCborValue::fromCbor(sampleScene())
            .toMap()
            .value(QStringLiteral("objects"))
            .toArray()
            .at(0)
            .toMap()
            .value(QStringLiteral("material")));
    // Each pass wraps the chain built so far as the single child of a fresh copy of the template;
    // depth 300 gives 300 objects, one inside the other.
    QCborMap current = object;
    for (int i = 1; i < depth; ++i) {
        QCborMap parent = object;
        parent.insert(QStringLiteral("children"), QCborArray{current});
        current = parent;
    }
    // A well-formed header with the format name and version 1, so the reader gets past those
    // checks and meets the depth.
    return QCborValue(QCborMap{{"format", "orlanda-scene"},
                               {"version", 1},
                               {"objects", QCborArray{current}}})
        .toCbor();
}

TEST(SceneStream, DamagedOrForeignDataIsRefusedClearly)
{
    MaterialLibrary library;
    // Each case pairs a stream with a piece of text the error message must contain.
    struct Case {
        const char* name;
        QByteArray data;
        const char* message;
    };
    // 3000 nested one-element arrays closed by a single final item.
    QByteArray deepArrays(3000, '\x81'); // arrays inside arrays
    deepArrays.append('\x00');
    const Case cases[] = {
        {"nothing", QByteArray(), "damaged"},
        {"text file", QByteArray("OBJECT\nname = x\nEND_OBJ\n"), "damaged"},
        {"material library", writeMaterialLibrary(library), "This is not Orlanda 3D scene data."},
        {"newer version",
         QCborValue(
             QCborMap{{"format", "orlanda-scene"}, {"version", 7}, {"objects", QCborArray()}})
             .toCbor(),
         "newer version of Orlanda 3D (format version 7)"},
        {"trailing bytes", sampleScene() + "x", "more data than expected"},
        {"arrays nested deeply", deepArrays, "nested too deeply"},
        {"objects nested deeply", nested(300), "nested too deeply"},
        {"unknown kind", withFirstObject([](QCborMap& o) { put(o, "kind", "spaceship"); }),
         "unknown kind \"spaceship\""},
        {"name not text", withFirstObject([](QCborMap& o) { put(o, "name", 12); }), "name"},
        {"not a number", withFirstObject([](QCborMap& o) {
             // A NaN for CubeSize; the message must name the property.
             QCborMap p = o.value(QStringLiteral("properties")).toMap();
             p.insert(QStringLiteral("CubeSize"), qQNaN());
             o.insert(QStringLiteral("properties"), p);
         }),
         "CubeSize is not a usable number"},
        {"too big for a float", withFirstObject([](QCborMap& o) {
             // 1e300 is a valid double but far above the largest float, so it cannot be narrowed
             // to a rotation angle.
             put(o, "rotation", QCborArray{1e300, 0.0, 0.0});
         }),
         "not a usable number"},
        {"property of the wrong type", withFirstObject([](QCborMap& o) {
             // Text where a boolean belongs; the message only has to name the property.
             QCborMap p = o.value(QStringLiteral("properties")).toMap();
             p.insert(QStringLiteral("Visible"), "yes");
             o.insert(QStringLiteral("properties"), p);
         }),
         "Visible"},
        {"unknown enumeration value", withFirstObject([](QCborMap& o) {
             // An enumeration name the reader does not know; the message quotes it back.
             QCborMap m = o.value(QStringLiteral("material")).toMap();
             m.insert(QStringLiteral("blending"), "Glow");
             o.insert(QStringLiteral("material"), m);
         }),
         "unknown blending mode \"Glow\""},
        {"picture larger than allowed", withFirstObject([](QCborMap& o) {
             // A width of 100000 is refused by range before the size of the pixel data matters.
             QCborMap m = o.value(QStringLiteral("material")).toMap();
             QCborMap t = m.value(QStringLiteral("texture")).toMap();
             t.insert(QStringLiteral("image"),
                      QCborMap{{"width", 100000}, {"height", 1}, {"argb", QByteArray(4, 0)}});
             m.insert(QStringLiteral("texture"), t);
             o.insert(QStringLiteral("material"), m);
         }),
         "picture width is out of range"},
        {"picture with too few pixels", withFirstObject([](QCborMap& o) {
             // 64 by 64 asks for 4096 pixels but four bytes are given, so the length check, not
             // the range check, must fire.
             QCborMap m = o.value(QStringLiteral("material")).toMap();
             QCborMap t = m.value(QStringLiteral("texture")).toMap();
             t.insert(QStringLiteral("image"),
                      QCborMap{{"width", 64}, {"height", 64}, {"argb", QByteArray(4, 0)}});
             m.insert(QStringLiteral("texture"), t);
             o.insert(QStringLiteral("material"), m);
         }),
         "wrong number of pixels"},
        {"shininess out of range", withFirstObject([](QCborMap& o) {
             // Shininess 4000 is a well-formed number, so only a range check can refuse it.
             QCborMap m = o.value(QStringLiteral("material")).toMap();
             QCborMap f = m.value(QStringLiteral("front")).toMap();
             f.insert(QStringLiteral("shininess"), 4000);
             m.insert(QStringLiteral("front"), f);
             o.insert(QStringLiteral("material"), m);
         }),
         "shininess is out of range"},
    };
    // Each case reads into a fresh scene holding one cube, so it can be checked whether a failed
    // read left the scene alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.root()->appendChild(createObject(ObjectKind::Cube))->setName("Untouched");
        try {
            readScene(scene, c.data, &library);
            // Reaching here means the damaged data was read without an error.
            ADD_FAILURE() << "accepted";
        } catch (const SceneStreamError& e) {
            // Only SceneStreamError is caught; any other exception escapes and fails the test.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        }
        // Checked whether or not the read threw; a refused stream must leave the cube in place.
        EXPECT_NE(scene.FindObjectByName("Untouched"), nullptr);
    }
}

TEST(SceneStream, KindDataOutsideItsBoundsIsRefused)
{
    // Builds a stream holding one object of the named kind and lets the case edit that object's
    // map; kindFromName's result is dereferenced, so each name given must be a known kind.
    auto objectOfKind = [](const char* kind, const std::function<void(QCborMap&)>& edit) {
        Scene scene;
        std::unique_ptr<SceneObject> object = createObject(*kindFromName(kind));
        object->setName("x");
        scene.root()->appendChild(std::move(object));
        // Going through the real writer first means the edited field is the only foreign part of
        // the stream.
        QCborMap top = QCborValue::fromCbor(writeScene(scene)).toMap();
        QCborArray objects = top.value(QStringLiteral("objects")).toArray();
        QCborMap o = objects.at(0).toMap();
        edit(o);
        objects[0] = o;
        top.insert(QStringLiteral("objects"), objects);
        return QCborValue(top).toCbor();
    };
    struct Case {
        const char* name;
        QByteArray data;
        const char* message;
    };
    const Case cases[] = {
        {"nodes of odd length",
         objectOfKind("pipe", [](QCborMap& o) { put(o, "nodes", QByteArray(13, 0)); }),
         "broken length"},
        {"mesh index past its vertices",
         objectOfKind("freeform",
                      [](QCborMap& o) {
                          // 32 bytes of vertex data with triangle bytes holding an index beyond
                          // them; the reader must refuse it before any lookup uses the index.
                          put(o, "mesh",
                              QCborMap{
                                  {"vertices", QByteArray(32, 0)},
                                  {"triangles", QByteArray::fromHex("000000000000000009000000")},
                                  {"lines", QByteArray()}});
                      }),
         "refers past its vertices"},
        {"contour spline unknown",
         objectOfKind("extrusion",
                      [](QCborMap& o) {
                          // One contour whose spline name is not known.
                          put(o, "contours",
                              QCborArray{QCborMap{
                                  {"nodes", QByteArray()}, {"spline", "Wobbly"}, {"division", 3}}});
                      }),
         "unknown spline"},
        {"sphere finer than anything can show",
         objectOfKind("freeform",
                      [](QCborMap& o) {
                          // A vertex block a thousand times the 32 bytes above, against the vertex
                          // limit of 500 set below; the empty expected text matches any message,
                          // so only the throw is checked.
                          put(o, "mesh",
                              QCborMap{{"vertices", QByteArray(32 * 1000, 0)},
                                       {"triangles", QByteArray()},
                                       {"lines", QByteArray()}});
                      }),
         ""},
    };
    // Default for every limit except the mesh vertex count.
    StreamLimits limits;
    limits.maxMeshVertices = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        // The inner catch checks the message and rethrows so EXPECT_THROW still sees the
        // exception; a read that succeeds falls through and fails EXPECT_THROW.
        EXPECT_THROW(
            {
                try {
                    readScene(scene, c.data, nullptr, limits);
                } catch (const SceneStreamError& e) {
                    EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
                    throw;
                }
            },
            SceneStreamError);
    }
}

TEST(SceneStream, EveryCutAndEveryFlippedByteFailsCleanly)
{
    // What the fuzz target does at length, in a few thousand quick cases.
    Scene source;
    // A sphere with a camera inside it keeps the stream short while still nesting objects.
    source.root()->appendChild(createObject(ObjectKind::Sphere))->setName("S");
    source.root()->child(0)->appendChild(createObject(ObjectKind::Camera))->setName("C");
    const QByteArray bytes = writeScene(source);
    // Every proper prefix, from empty up to one byte short, must be refused.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        Scene scene;
        EXPECT_THROW(readScene(scene, bytes.left(n), nullptr), SceneStreamError) << n;
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray flipped = bytes;
        // XOR with 0x5a changes four bits of the byte; for example 0x00 becomes 0x5a.
        flipped[i] = char(flipped[i] ^ 0x5a);
        Scene scene;
        // A flipped byte may still give a valid stream, such as a changed name, so success and
        // SceneStreamError both pass; any other exception or a crash fails.
        try {
            readScene(scene, flipped, nullptr);
        } catch (const SceneStreamError&) {
        }
    }
}

TEST(SceneStream, LimitsOnTheWholeAreKept)
{
    // One stream read three times, each under a single tightened limit, into a temporary scene
    // made for each call.
    const QByteArray bytes = sampleScene();
    StreamLimits limits;
    // The sample, one object of every kind with its data, holds far more than 100 items.
    limits.maxItems = 100;
    EXPECT_THROW(readScene(*std::make_unique<Scene>(), bytes, nullptr, limits), SceneStreamError);
    // Resetting to defaults between cases makes each throw come from one limit alone.
    limits = {};
    // The sample holds the group, one object per kind, the carrier and its light, well over five.
    limits.maxObjects = 5;
    EXPECT_THROW(readScene(*std::make_unique<Scene>(), bytes, nullptr, limits), SceneStreamError);
    limits = {};
    // One byte under the stream's own size.
    limits.maxBytes = bytes.size() - 1;
    EXPECT_THROW(readScene(*std::make_unique<Scene>(), bytes, nullptr, limits), SceneStreamError);
}

} // namespace
} // namespace orlanda::scene3d
