// The Material page's commands on the document: the list, new, delete with the marks that
// follow it, assign and unlink.
#include "platform/scene3d/material_editing.h"
#include "platform/scene3d/primitive_objects.h"

#include <gtest/gtest.h>

namespace orlanda::scene3d {
namespace {

// Tests the material commands on a SceneDocument: listing, adding, assigning, deleting, unlinking,
// and the selection look. Mark holds the three values an object carries for its library material:
// the linked name, the tag holding the list index, and the tag float holding the mark value.
// markOf reads them from an object and PrintTo prints them in failure messages. A test adds
// materials, selects objects with SetSelection, then calls AssignMaterial on the selection.
// Selected objects show kSelectionMaterialName, and ClearSelection restores each object from its
// mark.
struct Mark {
    QString link;
    qint32 tag;
    float tagFloat;
    bool operator==(const Mark&) const = default;
};

Mark markOf(const SceneObject* object)
{
    return {object->libMaterialName(), object->tag(), object->tagFloat()};
}

// gtest finds this by argument-dependent lookup in the namespace and uses it to print a Mark when
// a comparison fails.
void PrintTo(const Mark& m, std::ostream* os)
{
    *os << '{' << m.link.toStdString() << ", " << m.tag << ", " << m.tagFloat << '}';
}

TEST(MaterialEditing, NewProjectListsNothingAndNewMaterialsComeInOrder)
{
    SceneDocument doc;
    EXPECT_TRUE(FillMaterialList(doc).isEmpty()) << "MatSelection is never listed";
    EXPECT_EQ(AddListMaterial(doc, "Gold"), "Gold");
    // A second "Gold" gets "_2".
    EXPECT_EQ(AddListMaterial(doc, "Gold"), "Gold_2"); // names stay unique
    // "MatSelection" also collides, because the library already holds the selection material.
    EXPECT_EQ(AddListMaterial(doc, "MatSelection"), "MatSelection_2");
    EXPECT_EQ(MaterialListNames(doc.library()), QStringList({"Gold", "Gold_2", "MatSelection_2"}));
    const LibMaterial* gold = doc.library().materialByName("Gold");
    ASSERT_NE(gold, nullptr);
    // A new material starts with front shininess 100 and back shininess 0.
    EXPECT_EQ(gold->material.front.shininess, 100);
    EXPECT_EQ(gold->material.back.shininess, 0);

    try {
        AddListMaterial(doc, QString());
        ADD_FAILURE() << "an empty name was accepted";
    } catch (const MaterialCommandError& e) {
        // The whole message text is compared.
        EXPECT_EQ(e.message(), "Text Field is Clear.Please, enter the name of material.");
    }
    // The three added materials plus the selection material; the refused empty name added nothing.
    EXPECT_EQ(doc.library().count(), 4);
}

TEST(MaterialEditing, AssignMarksTheSelectionAndDeselectingRestoresTheMaterial)
{
    SceneDocument doc;
    SceneObject* sphere = doc.AddPrimitive(kSpherePrimitive);
    SceneObject* cube = doc.AddPrimitive(kCubePrimitive);
    try {
        AssignMaterial(doc, 0);
        ADD_FAILURE() << "assigning to an empty selection";
    } catch (const MaterialCommandError& e) {
        EXPECT_EQ(e.message(), "Selection set is clear.Please select object.");
    }
    doc.SetSelection({sphere->name()});
    // With an empty list nothing is assigned, and the selected sphere keeps the selection look.
    EXPECT_TRUE(AssignMaterial(doc, 0).empty()) << "an empty list assigns nothing";
    EXPECT_EQ(sphere->libMaterialName(), kSelectionMaterialName);

    AddListMaterial(doc, "Gold");
    AddListMaterial(doc, "Wood");
    doc.SetSelection({sphere->name(), cube->name()});
    // Index 1 is Wood, because Gold is 0; one result is returned for each selected object.
    EXPECT_EQ(AssignMaterial(doc, 1).size(), 2u);
    // The mark holds the name, the list index and kMaterialMarkValue.
    EXPECT_EQ(markOf(sphere), (Mark{"Wood", 1, kMaterialMarkValue}));
    EXPECT_EQ(markOf(cube), (Mark{"Wood", 1, kMaterialMarkValue}));
    EXPECT_EQ(sphere->resolvedMaterial().libMaterial, doc.library().materialByName("Wood"));

    doc.HighlightSelection(); // selected objects look selected...
    EXPECT_EQ(sphere->libMaterialName(), kSelectionMaterialName);
    doc.ClearSelection(); // ...and get their material back when let go
    EXPECT_EQ(markOf(sphere), (Mark{"Wood", 1, kMaterialMarkValue}));
    EXPECT_EQ(markOf(cube), (Mark{"Wood", 1, kMaterialMarkValue}));
}

TEST(MaterialEditing, DeletingMovesLaterMarksDownAndFreesTheUsersOfTheDeletedOne)
{
    SceneDocument doc;
    for (const char* name : {"A", "B", "C"})
        AddListMaterial(doc, name);
    SceneObject* usesA = doc.AddPrimitive(kSpherePrimitive);
    SceneObject* usesB = doc.AddPrimitive(kCubePrimitive);
    SceneObject* usesC = doc.AddPrimitive(kConePrimitive);
    SceneObject* plain = doc.AddPrimitive(kTorusPrimitive);
    SceneObject* selectedB = doc.AddPrimitive(kDiskPrimitive);
    // selectedB also uses B, so its mark is changed by the delete while it is selected.
    const std::pair<SceneObject*, int> uses[] = {{usesA, 0}, {usesB, 1}, {usesC, 2}, {selectedB, 1}};
    for (auto [object, index] : uses) {
        doc.SetSelection({object->name()});
        AssignMaterial(doc, index);
    }
    doc.SetSelection({selectedB->name()}); // shows the selection look while B goes
    // The own colour is recorded so the check below can see it return once B's link is gone.
    const QVector4D ownColour = usesB->material().front.diffuse;

    // Index 1 is B in the list A, B, C.
    ASSERT_TRUE(DeleteListMaterial(doc, 1));
    EXPECT_EQ(MaterialListNames(doc.library()), QStringList({"A", "C"}));
    EXPECT_EQ(markOf(usesA), (Mark{"A", 0, kMaterialMarkValue}));
    // B's users lose the whole mark and show their own material.
    EXPECT_EQ(markOf(usesB), (Mark{"", 0, 0.0f}));
    EXPECT_EQ(usesB->resolvedMaterial().libMaterial, nullptr);
    EXPECT_EQ(usesB->resolvedMaterial().material->front.diffuse, ownColour);
    // C moves down one place, so its tag drops from 2 to 1 while its name stays C.
    EXPECT_EQ(markOf(usesC), (Mark{"C", 1, kMaterialMarkValue}));
    EXPECT_EQ(markOf(plain), (Mark{"", 0, 0.0f}));

    // Deselecting restores by the marks: C stays C, the former B user gets its own colours.
    doc.SetSelection({usesC->name(), selectedB->name()});
    doc.ClearSelection();
    EXPECT_EQ(markOf(usesC), (Mark{"C", 1, kMaterialMarkValue}));
    // selectedB's mark was cleared while it showed the selection look, so letting it go leaves it
    // with no link.
    EXPECT_EQ(markOf(selectedB), (Mark{"", 0, 0.0f}));

    // The list now holds only A and C, so index 2 is refused with false.
    EXPECT_FALSE(DeleteListMaterial(doc, 2)) << "past the list";
    EXPECT_EQ(doc.library().count(), 3); // MatSelection, A, C
}

TEST(MaterialEditing, UnlinkFreesTopLevelObjectsOnly)
{
    SceneDocument doc;
    AddListMaterial(doc, "Gold");
    AddListMaterial(doc, "Wood");
    SceneObject* top = doc.AddPrimitive(kSpherePrimitive);
    SceneObject* other = doc.AddPrimitive(kCubePrimitive);
    SceneObject* selected = doc.AddPrimitive(kConePrimitive);
    // The child is not top-level, so Unlink below must leave it linked.
    SceneObject* child = top->appendChild(std::make_unique<Sphere>());
    child->setName("Inner");
    doc.SetSelection({top->name(), selected->name(), child->name()});
    // Gold is assigned to the sphere, the cone and the child together.
    AssignMaterial(doc, 0);
    doc.SetSelection({other->name()});
    AssignMaterial(doc, 1);
    doc.SetSelection({selected->name()});

    // The count is 1: only the top-level sphere is freed, the child is not top-level, and the
    // selected cone is not counted.
    EXPECT_EQ(UnlinkMaterial(doc, "Gold"), 1);
    EXPECT_EQ(markOf(top), (Mark{"", 0, 0.0f}));
    EXPECT_EQ(markOf(child), (Mark{"Gold", 0, kMaterialMarkValue}));
    EXPECT_EQ(markOf(other), (Mark{"Wood", 1, kMaterialMarkValue}));
    // The selected cone keeps showing the selection look.
    EXPECT_EQ(selected->libMaterialName(), kSelectionMaterialName);
}

} // namespace
} // namespace orlanda::scene3d
