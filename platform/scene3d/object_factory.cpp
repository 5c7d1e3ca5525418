/*
 * Maps ObjectKind values to new objects and to the lower-case names the streams use. createObject
 * switches on the kind and makes each one with its default parameters. kindName, kindFromName and
 * allObjectKinds all walk the one kKinds table, so a kind's name and whether it is listed are
 * decided in one place. Root has no entry in the table: kindName gives an empty string for it,
 * kindFromName never returns it and allObjectKinds leaves it out. Every lookup is a linear scan
 * over the table.
 */
#include "platform/scene3d/object_factory.h"

#include "platform/scene3d/camera.h"
#include "platform/scene3d/extruded_text.h"
#include "platform/scene3d/free_form_mesh.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/profile_solids.h"
#include "platform/scene3d/round_objects.h"
#include "platform/scene3d/teapot.h"

#include <array>
#include <utility>

namespace orlanda::scene3d {

namespace {

struct KindEntry {
    ObjectKind kind;
    const char* name;
};

// allObjectKinds reports kinds in this order. kindFromName returns the first matching entry, so
// names must stay distinct, and the streams store them.
constexpr std::array kKinds = {
    KindEntry{ObjectKind::Dummy, "dummy"},
    KindEntry{ObjectKind::Grid, "grid"},
    KindEntry{ObjectKind::Lines, "lines"},
    KindEntry{ObjectKind::Sphere, "sphere"},
    KindEntry{ObjectKind::Cube, "cube"},
    KindEntry{ObjectKind::Cylinder, "cylinder"},
    KindEntry{ObjectKind::Cone, "cone"},
    KindEntry{ObjectKind::Torus, "torus"},
    KindEntry{ObjectKind::Plane, "plane"},
    KindEntry{ObjectKind::Disk, "disk"},
    KindEntry{ObjectKind::Dodecahedron, "dodecahedron"},
    KindEntry{ObjectKind::ExtrudedText, "text"},
    KindEntry{ObjectKind::Teapot, "teapot"},
    KindEntry{ObjectKind::Tube, "tube"},
    KindEntry{ObjectKind::ArrowLine, "arrow"},
    KindEntry{ObjectKind::FreeFormMesh, "freeform"},
    KindEntry{ObjectKind::Extrusion, "extrusion"},
    KindEntry{ObjectKind::Pipe, "pipe"},
    KindEntry{ObjectKind::Revolution, "revolution"},
    KindEntry{ObjectKind::LightSource, "light"},
    KindEntry{ObjectKind::Camera, "camera"},
};

} // namespace

std::unique_ptr<SceneObject> createObject(ObjectKind kind)
{
    // There is no default case, so compilers can warn when a new enumerator is left unhandled
    // here.
    switch (kind) {
    case ObjectKind::Root:
        // Root is never created through the factory.
        return nullptr;
    case ObjectKind::Dummy:
        return std::make_unique<DummyCube>();
    case ObjectKind::Grid:
        return std::make_unique<XYZGrid>();
    case ObjectKind::Lines:
        return std::make_unique<Lines>();
    case ObjectKind::Sphere:
        return std::make_unique<Sphere>();
    case ObjectKind::Cube:
        return std::make_unique<Cube>();
    case ObjectKind::Cylinder:
        return std::make_unique<Cylinder>();
    case ObjectKind::Cone:
        return std::make_unique<Cone>();
    case ObjectKind::Torus:
        return std::make_unique<Torus>();
    case ObjectKind::Plane:
        return std::make_unique<Plane>();
    case ObjectKind::Disk:
        return std::make_unique<Disk>();
    case ObjectKind::Dodecahedron:
        return std::make_unique<Dodecahedron>();
    case ObjectKind::ExtrudedText:
        return std::make_unique<ExtrudedText>();
    case ObjectKind::Teapot:
        return std::make_unique<Teapot>();
    case ObjectKind::Tube:
        return std::make_unique<Tube>();
    case ObjectKind::ArrowLine:
        return std::make_unique<ArrowLine>();
    case ObjectKind::FreeFormMesh:
        return std::make_unique<FreeFormMesh>();
    case ObjectKind::Extrusion:
        return std::make_unique<ExtrusionSolid>();
    case ObjectKind::Pipe:
        return std::make_unique<PipeSolid>();
    case ObjectKind::Revolution:
        return std::make_unique<RevolutionSolid>();
    case ObjectKind::LightSource:
        return std::make_unique<LightSource>();
    case ObjectKind::Camera:
        return std::make_unique<Camera>();
    }
    // Reached only for a value that matches no enumerator, such as one cast from an integer.
    return nullptr;
}

QString kindName(ObjectKind kind)
{
    for (const KindEntry& e : kKinds) {
        if (e.kind == kind)
            return QString::fromLatin1(e.name);
    }
    // Empty for Root or any kind missing from the table.
    return {};
}

std::optional<ObjectKind> kindFromName(const QString& name)
{
    for (const KindEntry& e : kKinds) {
        // The comparison is exact and case-sensitive: "Sphere" matches nothing.
        if (name == QLatin1String(e.name))
            return e.kind;
    }
    return std::nullopt;
}

std::vector<ObjectKind> allObjectKinds()
{
    // A new vector each call, in table order.
    std::vector<ObjectKind> kinds;
    for (const KindEntry& e : kKinds)
        kinds.push_back(e.kind);
    return kinds;
}

} // namespace orlanda::scene3d
