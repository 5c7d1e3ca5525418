// The material library and how objects resolve their material through it.

#include "platform/scene3d/material_library.h"
#include "platform/scene3d/primitive_objects.h"

#include <gtest/gtest.h>

namespace orlanda::scene3d {
namespace {

// Tests MaterialLibrary naming and lookup, how objects resolve their material, and the shininess
// range. Names stay unique through "_2" suffixes on add and rename, and lookup is exact and
// case-sensitive. Removing an entry shifts later indexes down, and an index out of range removes
// nothing. An object uses its linked entry only while the name resolves in a library that still
// exists, and otherwise its own material.
TEST(MaterialLibrary, NamesAreUniqueAndLookedUpExactly)
{
    MaterialLibrary library;
    EXPECT_EQ(library.addMaterial("MatSelection").name, "MatSelection");
    EXPECT_EQ(library.addMaterial("Gold").name, "Gold");
    EXPECT_EQ(library.addMaterial("Gold").name, "Gold_2");
    // A rename to a name already taken gets the suffix as well.
    EXPECT_EQ(library.renameMaterial(2, "MatSelection"), "MatSelection_2");
    EXPECT_EQ(library.indexOf("Gold"), 1);
    EXPECT_EQ(library.materialByName("gold"), nullptr);
    EXPECT_EQ(library.materialByName(""), nullptr);
    library.removeMaterial(0);
    // Removing index 0 moves Gold down from 1 to 0.
    EXPECT_EQ(library.indexOf("Gold"), 0);
    library.removeMaterial(7); // out of range: nothing
    // Two entries remain: Gold and the renamed MatSelection_2.
    EXPECT_EQ(library.count(), 2);
}

TEST(MaterialLibrary, ObjectsUseTheLinkedEntryWhileItResolves)
{
    Sphere sphere;
    sphere.material().front.diffuse = {1, 0, 0, 1};
    auto library = std::make_unique<MaterialLibrary>();
    LibMaterial& gold = library->addMaterial("Gold");
    gold.material.front.diffuse = {1, 0.8f, 0, 1};

    EXPECT_EQ(sphere.resolvedMaterial().material->front.diffuse, QVector4D(1, 0, 0, 1));
    sphere.setMaterialLink(library.get(), "Gold");
    ResolvedMaterial resolved = sphere.resolvedMaterial();
    EXPECT_EQ(resolved.libMaterial, &gold);
    EXPECT_EQ(resolved.material->front.diffuse, QVector4D(1, 0.8f, 0, 1));

    // A link to a missing entry, or a library that is gone, falls back to the own colours.
    sphere.setLibMaterialName("Silver");
    // An unknown name gives no library entry.
    EXPECT_EQ(sphere.resolvedMaterial().libMaterial, nullptr);
    sphere.setLibMaterialName("Gold");
    library.reset();
    // With the library destroyed, the object resolves to its own material.
    EXPECT_EQ(sphere.resolvedMaterial().material, &sphere.material());
}

TEST(Material, ShininessStaysInRange)
{
    FaceProperties face;
    face.setShininess(500);
    // Values above the range become kMaxShininess and values below become 0.
    EXPECT_EQ(face.shininess, kMaxShininess);
    face.setShininess(-1);
    EXPECT_EQ(face.shininess, 0);
}

} // namespace
} // namespace orlanda::scene3d
