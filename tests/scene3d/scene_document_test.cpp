// The 3D project's document: the fixed scene, naming, the selection set and its look, and
// the object commands.
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/scene_document.h"
#include "platform/scene3d/scene_stream.h"

#include <gtest/gtest.h>

namespace orlanda::scene3d {
namespace {

// Returns "<root>" when the object has no parent, or when its parent has none itself, as the scene
// root does; otherwise it returns the parent's name.
QString parentName(const SceneObject* object)
{
    const SceneObject* parent = object->parentObject();
    return parent && parent->parentObject() ? parent->name() : QStringLiteral("<root>");
}

// Names of the objects showing the selection look.
QStringList highlighted(const SceneDocument& doc)
{
    QStringList names;
    // Walks the whole tree from the root, so nested objects that wear the look are found too.
    doc.scene().root()->forEachInSubtree([&](const SceneObject* o) {
        if (o->libMaterialName() == kSelectionMaterialName)
            names.append(o->name());
    });
    return names;
}

TEST(SceneDocument, NewProjectHoldsTheFixedSceneInTreeOrder)
{
    SceneDocument doc;
    QStringList named;
    // Unnamed objects are skipped. Each entry reads "name<parent", which pins down both the order
    // of the walk and where each object hangs.
    doc.scene().root()->forEachInSubtree([&](const SceneObject* o) {
        if (!o->name().isEmpty())
            named.append(o->name() + QLatin1Char('<') + parentName(o));
    });
    EXPECT_EQ(named, QStringList({"GLXYZGrid1<<root>", "GLLines1<GLXYZGrid1", "GLLines2<GLXYZGrid1",
                                  "InternalObjects<<root>", "GLDummyCube1<InternalObjects",
                                  "Internal_Axes__<InternalObjects", "ScnObjects<<root>",
                                  "Light1<ScnObjects", "Light_1<Light1", "GLCamera1<<root>"}));
    EXPECT_EQ(doc.axes()->childCount(), 6); // three letters, three arrows

    Camera* camera = doc.camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->position(), QVector3D(3, 2, 2.5f));
    // The camera targets the dummy cube, which the camera reset later moves back to the origin.
    EXPECT_EQ(camera->targetObject(), doc.FindObjectByName("GLDummyCube1"));
    EXPECT_FLOAT_EQ(camera->focalLength(), 100.0f);
    EXPECT_FLOAT_EQ(camera->nearPlaneBias(), 0.1f);
    auto* bulb = qobject_cast<Sphere*>(doc.FindObjectByName("Light1"));
    ASSERT_NE(bulb, nullptr);
    EXPECT_EQ(bulb->position(), QVector3D(5, 4, 3));
    EXPECT_FLOAT_EQ(bulb->radius(), 0.2f);
    EXPECT_TRUE(bulb->material().noLighting);
    auto* grid = qobject_cast<XYZGrid*>(doc.grid());
    EXPECT_FLOAT_EQ(grid->xMin(), -10.0f);
    EXPECT_FLOAT_EQ(grid->zStep(), 0.5f);
    EXPECT_FALSE(grid->yLines());
    auto* light = qobject_cast<LightSource*>(doc.FindObjectByName("Light_1"));
    EXPECT_FLOAT_EQ(light->spotCutOff(), 180.0f);
    // The selection look is the first library entry, with tag 1.
    EXPECT_EQ(doc.library().at(0).name, kSelectionMaterialName);
    EXPECT_EQ(doc.library().at(0).tag, 1);
    EXPECT_TRUE(doc.Selection().isEmpty());
}

TEST(SceneDocument, ObjectClasses)
{
    SceneDocument doc;
    SceneObject* sphere = doc.AddPrimitive(kSpherePrimitive);
    struct Case {
        const SceneObject* object;
        bool internal, carrier, topLevel;
    };
    // The fixed helpers are internal. The two group nodes are neither internal nor top level.
    // Light1 is top level and carries the light. An added primitive is top level only.
    const Case cases[] = {
        {doc.grid(), true, false, false},
        {doc.FindObjectByName("GLLines1"), true, false, false},
        {doc.FindObjectByName("GLDummyCube1"), true, false, false},
        {doc.axes()->child(0), true, false, false},
        {doc.FindObjectByName("InternalObjects"), false, false, false},
        {doc.scnObjects(), false, false, false},
        {doc.FindObjectByName("Light1"), false, true, true},
        {sphere, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->name().toStdString());
        EXPECT_EQ(doc.IsInternalObject(c.object), c.internal);
        EXPECT_EQ(SceneDocument::IsLightCarrier(c.object), c.carrier);
        EXPECT_EQ(doc.IsTopLevel(c.object), c.topLevel);
    }
}

TEST(SceneDocument, PrimitivesAreNamedByPrefixAndChildCount)
{
    SceneDocument doc;
    // A name is a prefix plus the child count of ScnObjects after adding. Light1 is already there,
    // so the first sphere makes two children and becomes Sphere2, and each later kind adds one.
    // Torus, arrow, teapot and text use lower-case prefixes.
    const std::pair<int, const char*> kinds[] = {
        {kSpherePrimitive, "Sphere2"},  {kCubePrimitive, "Cube3"},
        {kConePrimitive, "Cone4"},      {kCylinderPrimitive, "Cylinder5"},
        {kDiskPrimitive, "Disk6"},      {kDodecahedronPrimitive, "Dodecahedron7"},
        {kPlanePrimitive, "Plane8"},    {kTubePrimitive, "Tube9"},
        {kTorusPrimitive, "torus10"},   {kArrowPrimitive, "arrow11"},
        {kTeapotPrimitive, "teapot12"}, {kTextPrimitive, "text13"},
    };
    for (const auto& [kind, name] : kinds) {
        SceneObject* added = doc.AddPrimitive(kind);
        ASSERT_NE(added, nullptr) << name;
        EXPECT_EQ(added->name(), QLatin1String(name));
        EXPECT_EQ(added->parentObject(), doc.scnObjects());
        EXPECT_TRUE(added->isVisible());
    }
    // These kind numbers give no object and must leave the child count alone.
    for (int kind : {8, 11, 12, 13, 16, -1})
        EXPECT_EQ(doc.AddPrimitive(kind), nullptr) << kind;
    // Light1 plus the twelve added primitives.
    EXPECT_EQ(doc.scnObjects()->childCount(), 13);
    auto* sphere = qobject_cast<Sphere*>(doc.FindObjectByName("Sphere2"));
    EXPECT_FLOAT_EQ(sphere->radius(), 0.5f);
    // Primitives added through the document carry the document's own defaults, here 24 slices.
    EXPECT_EQ(sphere->slices(), 24);
    EXPECT_FLOAT_EQ(qobject_cast<Cube*>(doc.FindObjectByName("Cube3"))->cubeDepth(), 0.5f);
    EXPECT_FLOAT_EQ(qobject_cast<Torus*>(doc.FindObjectByName("torus10"))->majorRadius(), 0.8f);
    EXPECT_TRUE(doc.Selection().isEmpty()); // adding selects nothing
}

TEST(SceneDocument, GeneratedNamesThatAreTakenMoveToTheNextFreeCount)
{
    SceneDocument doc;
    doc.AddPrimitive(kSpherePrimitive);                   // Sphere2
    SceneObject* cube = doc.AddPrimitive(kCubePrimitive); // Cube3
    doc.ReplaceSelection(doc.FindObjectByName("Sphere2"));
    // Deleting leaves Light1 and Cube3 under ScnObjects.
    doc.DeleteSelection();
    // Two children again: the count 3 is taken by Cube3.
    EXPECT_EQ(doc.AddPrimitive(kCubePrimitive)->name(), "Cube4");
    EXPECT_EQ(cube->name(), "Cube3");
    // A mesh object takes the file name up to its first dot as prefix, with an underscore before
    // the count. Light1, Cube3 and Cube4 are present, so the new object is the fourth child and
    // becomes Ship_4.
    EXPECT_EQ(doc.AddMeshObject("/tmp/models/Ship.hull.obj")->name(), "Ship_4");
}

TEST(SceneDocument, OnlyTheSelectionSetShowsTheSelectionLook)
{
    SceneDocument doc;
    SceneObject* a = doc.AddPrimitive(kSpherePrimitive);
    SceneObject* b = doc.AddPrimitive(kCubePrimitive);
    doc.ReplaceSelection(a);
    EXPECT_EQ(highlighted(doc), QStringList({"Sphere2"}));
    doc.ReplaceSelection(b);
    EXPECT_EQ(highlighted(doc), QStringList({"Cube3"}));
    // Duplicates keep their last place, internal names and light carriers get no look.
    doc.SetSelection({"Cube3", "GLDummyCube1", "Sphere2", "Light1", "Cube3"});
    // Cube3 is asked for first and last and ends up last. The internal GLDummyCube1 is left out of
    // the set, while Light1 stays in it.
    EXPECT_EQ(doc.Selection(), QStringList({"Sphere2", "Light1", "Cube3"}));
    EXPECT_EQ(highlighted(doc), QStringList({"Sphere2", "Cube3"}));
    doc.ClearSelection();
    EXPECT_TRUE(highlighted(doc).isEmpty());
    doc.SelectAllTopLevel();
    // All top-level objects come in child order, Light1 first, yet only the two primitives get the
    // look.
    EXPECT_EQ(doc.Selection(), QStringList({"Light1", "Sphere2", "Cube3"}));
    EXPECT_EQ(highlighted(doc), QStringList({"Sphere2", "Cube3"}));
}

TEST(SceneDocument, RestoringPutsBackTheMaterialMark)
{
    SceneDocument doc;
    // Tags index this list, so tag 1 on a marked object picks "Gold".
    doc.SetMaterialListNames({"MatSelection", "Gold"});
    SceneObject* marked = doc.AddPrimitive(kSpherePrimitive);
    marked->setTag(1);
    marked->setTagFloat(kMaterialMarkValue);
    SceneObject* outside = doc.AddPrimitive(kCubePrimitive);
    outside->setTag(7);
    // Tag 7 lies past the two names, so no material can be restored from it.
    outside->setTagFloat(kMaterialMarkValue);
    SceneObject* plain = doc.AddPrimitive(kConePrimitive);
    doc.SetSelection({marked->name(), outside->name(), plain->name()});
    doc.RestoreSelectionMaterials();
    EXPECT_EQ(marked->libMaterialName(), "Gold");
    EXPECT_EQ(outside->libMaterialName(), "");
    // Only objects whose float tag holds the mark get a material back; the cone has no mark and
    // keeps none.
    EXPECT_EQ(plain->libMaterialName(), "");
    EXPECT_EQ(doc.Selection().size(), 3); // the set stays
}

TEST(SceneDocument, CopyAndPasteGiveUniqueNamesAndTheOwnMaterial)
{
    SceneDocument doc;
    SceneObject* sphere = doc.AddPrimitive(kSpherePrimitive);
    sphere->setPosition({1, 2, 3});
    doc.AddPrimitive(kCubePrimitive);
    doc.ReplaceSelection(sphere);
    const QByteArray bytes = doc.CopyObject(sphere);
    EXPECT_TRUE(highlighted(doc).isEmpty());              // copy restores the own material
    EXPECT_EQ(doc.Selection(), QStringList({"Sphere2"})); // and keeps the set
    SceneObject* first = doc.PasteObject(bytes);
    ASSERT_NE(first, nullptr);
    // Light1, Sphere2 and Cube3 are present, so the paste is the fourth child. Pasted objects get
    // the "obj_" prefix whatever kind was copied.
    EXPECT_EQ(first->name(), "obj_4");
    EXPECT_EQ(first->position(), QVector3D(1, 2, 3));
    EXPECT_EQ(first->libMaterialName(), "");
    // obj_4 is taken when the count comes round to 4 again.
    doc.ReplaceSelection(doc.FindObjectByName("Cube3"));
    doc.DeleteSelection();
    // After Cube3 is deleted there are three children again, and the count 4 is taken by obj_4, so
    // the next free count is 5.
    EXPECT_EQ(doc.PasteObject(bytes)->name(), "obj_5");
    EXPECT_FALSE(doc.Selection().contains("obj_5")); // pasted objects are not selected
}

TEST(SceneDocument, DamagedOrForeignPasteDataAddsNothing)
{
    SceneDocument doc;
    const QByteArray whole = writeObject(*doc.AddPrimitive(kSpherePrimitive));
    const int before = doc.scene().objectCount();
    // Empty, foreign, half-written and noise data must all be refused.
    for (const QByteArray& data : {QByteArray(), QByteArray("plain text"),
                                   whole.left(whole.size() / 2), QByteArray(64, '\xff')})
        EXPECT_EQ(doc.PasteObject(data), nullptr);
    // A refused paste must leave no partly built object behind.
    EXPECT_EQ(doc.scene().objectCount(), before);
}

TEST(SceneDocument, CutRemovesTheObjectFromSceneAndSelection)
{
    SceneDocument doc;
    SceneObject* a = doc.AddPrimitive(kSpherePrimitive);
    SceneObject* b = doc.AddPrimitive(kCubePrimitive);
    doc.SetSelection({a->name(), b->name()});
    doc.SetPrimary(a);
    // Cutting returns the data that a later paste turns back into an object.
    const QByteArray bytes = doc.CutObject(a);
    EXPECT_EQ(doc.FindObjectByName("Sphere2"), nullptr);
    // The primary is cleared so that it never points at the removed object.
    EXPECT_EQ(doc.Primary(), nullptr);
    EXPECT_EQ(doc.Selection(), QStringList({"Cube3"}));
    EXPECT_TRUE(highlighted(doc).isEmpty());
    EXPECT_NE(doc.PasteObject(bytes), nullptr);
}

TEST(SceneDocument, DuplicateAddsNumberedTopLevelCopiesAndClearsTheSelection)
{
    SceneDocument doc;
    SceneObject* a = doc.AddPrimitive(kSpherePrimitive);
    SceneObject* b = doc.AddPrimitive(kCubePrimitive);
    // The child gives b's duplicate a subtree whose names must also stay unique.
    SceneObject* child = b->appendChild(std::make_unique<Sphere>());
    child->setName("Moon");
    a->setPosition({1, 0, 0});
    b->setScale({2, 2, 2});
    const int n = doc.scnObjects()->childCount();
    doc.SetSelection({a->name(), b->name()});
    const std::vector<SceneObject*> copies = doc.DuplicateSelection();
    ASSERT_EQ(copies.size(), 2u);
    // Each copy is named by the child count after it is added: n + 1, then n + 2.
    EXPECT_EQ(copies[0]->name(), QStringLiteral("obj_%1").arg(n + 1));
    EXPECT_EQ(copies[1]->name(), QStringLiteral("obj_%1").arg(n + 2));
    EXPECT_EQ(copies[0]->position(), QVector3D(1, 0, 0));
    EXPECT_EQ(copies[1]->scale(), QVector3D(2, 2, 2));
    EXPECT_EQ(copies[1]->child(0)->name(), "Moon_2"); // names stay unique inside subtrees too
    EXPECT_TRUE(doc.Selection().isEmpty());
    EXPECT_TRUE(highlighted(doc).isEmpty());
}

TEST(SceneDocument, DeleteSkipsObjectsAlreadyGoneWithTheirParent)
{
    SceneDocument doc;
    SceneObject* parent = doc.AddPrimitive(kCubePrimitive);
    SceneObject* child = parent->appendChild(std::make_unique<Sphere>());
    child->setName("Inner");
    doc.SetSelection({"Inner", parent->name()});
    doc.SetPrimary(parent);
    // Deleting the parent removes Inner along with it. The call still reports success instead of
    // failing on the entry that is already gone.
    EXPECT_TRUE(doc.DeleteSelection());
    EXPECT_EQ(doc.FindObjectByName("Inner"), nullptr);
    // The cube is the first object added after Light1, hence Cube2.
    EXPECT_EQ(doc.FindObjectByName("Cube2"), nullptr);
    EXPECT_EQ(doc.Primary(), nullptr);
    EXPECT_FALSE(doc.DeleteSelection()); // empty set: nothing to do
}

TEST(SceneDocument, ResetsActOnTheSelectionAndTheCamera)
{
    SceneDocument doc;
    SceneObject* a = doc.AddPrimitive(kSpherePrimitive);
    // A reset reports false when the selection is empty, because nothing changes.
    EXPECT_FALSE(doc.ResetTransformations()); // empty set
    a->setPosition({1, 2, 3});
    a->setScale({2, 3, 4});
    a->setTurnAngle(30);
    doc.ReplaceSelection(a);
    // Each reset touches only its own part of the transform: the scale goes back while the
    // position stays.
    EXPECT_TRUE(doc.ResetScale());
    EXPECT_EQ(a->scale(), QVector3D(1, 1, 1));
    EXPECT_EQ(a->position(), QVector3D(1, 2, 3));
    EXPECT_TRUE(doc.ResetRotations());
    // Rotations reset to facing +Z with no turn.
    EXPECT_EQ(a->direction(), QVector3D(0, 0, 1));
    EXPECT_FLOAT_EQ(a->turnAngle(), 0.0f);
    EXPECT_TRUE(doc.ResetTransformations());
    EXPECT_EQ(a->position(), QVector3D(0, 0, 0));

    doc.camera()->setPosition({9, 9, 9});
    doc.cameraTarget()->setPosition({1, 1, 1});
    // Both the camera and its target return to their new-project positions.
    doc.ResetCameraPosition();
    EXPECT_EQ(doc.camera()->position(), QVector3D(3, 2, 2.5f));
    EXPECT_EQ(doc.cameraTarget()->position(), QVector3D(0, 0, 0));
}

TEST(SceneDocument, SceneColorsReachGridLinesAndSelectionShader)
{
    SceneColors colors;
    colors.grid = QColor(255, 0, 0);
    colors.gridBold = QColor(0, 0, 255);
    colors.selectionBrush = QColor(0, 255, 0);
    colors.selectionEdges = QColor(255, 255, 0);
    SceneDocument doc(colors);
    // Channels of 0 to 255 become 0 to 1, so pure red gives (1, 0, 0, 1).
    EXPECT_EQ(qobject_cast<XYZGrid*>(doc.grid())->lineColor(), QVector4D(1, 0, 0, 1));
    // GLLines2 is drawn in the bold grid colour.
    EXPECT_EQ(qobject_cast<Lines*>(doc.FindObjectByName("GLLines2"))->lineColor(),
              QVector4D(0, 0, 1, 1));
    const LibMaterial* look = doc.library().materialByName(kSelectionMaterialName);
    ASSERT_TRUE(look && look->shader);
    // The two selection colours end up in the shader of the selection material.
    EXPECT_EQ(look->shader->backgroundColor, QVector4D(0, 1, 0, 1));
    EXPECT_EQ(look->shader->frontLineColor, QVector4D(1, 1, 0, 1));
}

} // namespace
} // namespace orlanda::scene3d
