// The object tree: ownership, order, unique names, lookups and change signals.

#include "platform/scene3d/camera.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/scene.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orlanda::scene3d {
namespace {

// The name is set before appending, so the scene may still change it to keep names unique; the
// returned pointer stays valid because the parent owns the object.
template <typename T> T* add(SceneObject* parent, const QString& name)
{
    auto object = std::make_unique<T>();
    object->setName(name);
    return static_cast<T*>(parent->appendChild(std::move(object)));
}

::testing::AssertionResult near(const QVector3D& actual, const QVector3D& expected)
{
    // Passes within 1e-5 in length, and on failure prints the actual vector to show where the
    // result went.
    if ((actual - expected).length() < 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
}

QStringList childNames(const SceneObject* parent)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->name();
    return names;
}

TEST(SceneTree, ChildrenKeepTheirOrderAndMoveAsAskedFor)
{
    Scene scene;
    auto* group = add<DummyCube>(scene.root(), "ScnObjects");
    add<Sphere>(group, "A");
    auto* b = add<Cube>(group, "B");
    add<Plane>(group, "C");
    EXPECT_EQ(childNames(group), QStringList({"A", "B", "C"}));

    // Exchanges with the previous sibling; at the front there is none, so the second call returns
    // false and leaves the order.
    EXPECT_TRUE(b->exchangeWithSibling(-1));
    EXPECT_EQ(childNames(group), QStringList({"B", "A", "C"}));
    EXPECT_FALSE(b->exchangeWithSibling(-1)); // already first

    auto* c = scene.FindObjectByName("C");
    // C leaves the group and becomes b's first child.
    EXPECT_TRUE(c->moveTo(b, 0));
    EXPECT_EQ(childNames(group), QStringList({"B", "A"}));
    EXPECT_EQ(c->parentObject(), b);
    // Refused: onto itself, onto its own descendant.
    EXPECT_FALSE(b->moveTo(b, 0));
    EXPECT_FALSE(b->moveTo(c, 0));

    b->destroy(); // with its child C
    EXPECT_EQ(childNames(group), QStringList({"A"}));
    EXPECT_EQ(scene.FindObjectByName("C"), nullptr);
    // Two are left, the group and A, since C went with b.
    EXPECT_EQ(scene.objectCount(), 2);
}

TEST(SceneTree, NamesStayUniqueWithinAScene)
{
    Scene scene;
    auto* first = add<Sphere>(scene.root(), "Sphere2");
    // The clash is settled on insertion with the suffix _2.
    auto* second = add<Sphere>(scene.root(), "Sphere2");
    EXPECT_EQ(first->name(), "Sphere2");
    EXPECT_EQ(second->name(), "Sphere2_2");
    // Renaming to a name another object holds is not granted; the object keeps its own.
    second->setName("Sphere2");
    EXPECT_EQ(second->name(), "Sphere2_2");

    // A subtree coming in keeps its names where they are free.
    auto pasted = std::make_unique<DummyCube>();
    pasted->setName("obj_3");
    auto light = std::make_unique<Sphere>();
    light->setName("Sphere2");
    pasted->appendChild(std::move(light));
    auto* inserted = scene.root()->appendChild(std::move(pasted));
    EXPECT_EQ(inserted->name(), "obj_3");
    // Sphere2 and Sphere2_2 are taken, so the incoming child gets _3, while the free name obj_3 is
    // kept.
    EXPECT_EQ(inserted->child(0)->name(), "Sphere2_3");

    // A name freed by a deletion can be taken again.
    first->destroy();
    second->setName("Sphere2");
    EXPECT_EQ(second->name(), "Sphere2");
    EXPECT_EQ(scene.FindObjectByName("Sphere2"), second);
    EXPECT_EQ(scene.FindObjectByName(""), nullptr);
}

TEST(SceneTree, TakenSubtreeLeavesTheSceneAndComesBack)
{
    Scene scene;
    auto* holder = add<DummyCube>(scene.root(), "Holder");
    auto* inner = add<Cube>(holder, "Inner");
    // takeChild hands ownership to the caller and detaches the whole subtree from the scene, down
    // to inner.
    std::unique_ptr<SceneObject> taken = scene.root()->takeChild(holder);
    ASSERT_TRUE(taken);
    EXPECT_EQ(inner->scene(), nullptr);
    EXPECT_EQ(scene.FindObjectByName("Inner"), nullptr);
    // Inserting it again attaches inner to the scene and makes it findable by name.
    scene.root()->insertChild(0, std::move(taken));
    EXPECT_EQ(scene.FindObjectByName("Inner"), inner);
    EXPECT_EQ(inner->scene(), &scene);
}

TEST(SceneTree, ChangesAreSignalled)
{
    Scene scene;
    QSignalSpy structure(&scene, &Scene::structureChanged);
    QSignalSpy objects(&scene, &Scene::objectChanged);
    auto* sphere = add<Sphere>(scene.root(), "S");
    EXPECT_GE(structure.count(), 1);
    sphere->setRadius(2.0f);
    sphere->setVisible(false);
    sphere->setRadius(2.0f); // no change, no signal
    // Two real changes give two signals and the repeated radius adds none; the first argument is
    // the changed object.
    EXPECT_EQ(objects.count(), 2);
    EXPECT_EQ(objects.at(0).at(0).value<SceneObject*>(), sphere);
}

TEST(SceneTree, VisibilityIsInherited)
{
    Scene scene;
    auto* grid = add<XYZGrid>(scene.root(), "GLXYZGrid1");
    auto* line = add<Lines>(grid, "GLLines1");
    EXPECT_TRUE(line->isVisibleInTree());
    grid->setVisible(false);
    EXPECT_FALSE(line->isVisibleInTree());
    // The object's own flag stays set; only the inherited visibility changes.
    EXPECT_TRUE(line->isVisible());
}

TEST(SceneTree, CameraTargetFollowsItsObject)
{
    Scene scene;
    auto* target = add<DummyCube>(scene.root(), "GLDummyCube1");
    auto* camera = add<Camera>(scene.root(), "GLCamera1");
    camera->setTargetObjectName("GLDummyCube1");
    EXPECT_EQ(camera->targetObject(), target);
    // Destroying the target clears both the camera's pointer and its stored name.
    target->destroy();
    EXPECT_EQ(camera->targetObject(), nullptr);
    EXPECT_EQ(camera->targetObjectName(), "");
}

TEST(Transformations, AnglesTurnTheObjectAroundItsOwnAxes)
{
    Cube cube;
    cube.setTurnAngle(90.0f); // around up: direction +Z becomes +X
    EXPECT_TRUE(near(cube.direction(), QVector3D(1, 0, 0)));
    cube.setTurnAngle(0.0f);
    EXPECT_TRUE(near(cube.direction(), QVector3D(0, 0, 1)));
    cube.setPitchAngle(90.0f); // around right (+X): direction +Z becomes -Y
    EXPECT_TRUE(near(cube.direction(), QVector3D(0, -1, 0)));
    EXPECT_TRUE(near(cube.up(), QVector3D(0, 0, 1)));
    EXPECT_EQ(cube.pitchAngle(), 90.0f);

    cube.resetRotations();
    // After a reset the vectors are exact, so plain equality is used here.
    EXPECT_EQ(cube.direction(), QVector3D(0, 0, 1));
    EXPECT_EQ(cube.up(), QVector3D(0, 1, 0));
    EXPECT_EQ(cube.rotationAngles(), QVector3D());
}

TEST(Transformations, WorldCoordinatesGoThroughTheParents)
{
    Scene scene;
    auto* parent = add<DummyCube>(scene.root(), "P");
    parent->setPosition({1, 0, 0});
    parent->setScale({2, 2, 2});
    parent->setTurnAngle(90.0f);
    auto* child = add<Cube>(parent, "C");
    child->setPosition({0, 0, 1}); // parent's +Z is world +X, doubled
    // Worked: (0,0,1) scaled by 2 is (0,0,2), turned 90 degrees it becomes (2,0,0), plus the
    // parent position (1,0,0) gives (3,0,0).
    EXPECT_TRUE(near(child->absolutePosition(), QVector3D(3, 0, 0)));
    EXPECT_TRUE(near(child->absoluteDirection(), QVector3D(1, 0, 0)));

    child->setAbsolutePosition({1, 4, 0});
    // The inverse: (1,4,0) minus (1,0,0) is (0,4,0), the turn about up leaves it, halving gives
    // (0,2,0).
    EXPECT_TRUE(near(child->position(), QVector3D(0, 2, 0)));
    EXPECT_TRUE(near(child->absolutePosition(), QVector3D(1, 4, 0)));

    // A parent scaled to nothing cannot be inverted: the point stays as given.
    parent->setScale({0, 0, 0});
    EXPECT_EQ(child->worldToParent({5, 6, 7}), QVector3D(5, 6, 7));
}

} // namespace
} // namespace orlanda::scene3d
