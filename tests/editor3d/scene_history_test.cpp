// What the 3D window's undo history holds: a step's state before is the previous step's state
// after and an unchanged library is one stream for all steps, so the history's byte count
// (and the cap that drops old steps by it) counts each once.
#include "editor3d/scene_history.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace orlanda::scene3d;

namespace {

// A project with a sphere and a library material whose 512 x 512 texture makes its stream
// about 1 MB, far more than the scene's.
struct TexturedProject {
    TexturedProject()
    {
        sphere = doc.AddPrimitive(kSpherePrimitive);
        QImage picture(512, 512, QImage::Format_ARGB32);
        picture.fill(QColor(120, 80, 40));
        LibMaterial& wood = doc.library().addMaterial(QStringLiteral("Wood"));
        wood.material.texture.image = picture;
        wood.material.texture.disabled = false;
        history.Reset();
        const SceneSnapshot start = doc.TakeSnapshot();
        sceneBytes = start.scene.size();
        libraryBytes = start.library.size();
    }

    SceneDocument doc;
    SceneObject* sphere = nullptr; // "Sphere2", until an undo replaces the objects
    SceneHistory history{doc};
    qint64 sceneBytes = 0;
    qint64 libraryBytes = 0;
};

// The streams as they are now.
std::pair<QByteArray, QByteArray> streams(SceneDocument& doc)
{
    const SceneSnapshot snapshot = doc.TakeSnapshot();
    return {snapshot.scene, snapshot.library};
}

// Names, selection and the fixed part of each snapshot: small beside any stream.
constexpr qint64 kSlackPerStep = 2048;

TEST(SceneHistoryTest, StepsHoldEachSceneStateOnceAndAnUnchangedLibraryOnce)
{
    struct Case {
        const char* name;
        int edits;
        bool merged;       // ticks of one spin box
        bool editsLibrary; // the edits change the textured material
        int steps, scenes, libraries;
    };
    const Case cases[] = {
        {"moves", 20, false, false, 20, 21, 1},
        {"ticks of one spin box", 20, true, false, 1, 2, 1},
        {"material edits", 4, false, true, 4, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TexturedProject project;
        std::vector<std::pair<QByteArray, QByteArray>> states{streams(project.doc)};
        for (int i = 1; i <= c.edits; ++i) {
            if (c.editsLibrary)
                project.doc.library().materialByName("Wood")->material.front.shininess = i;
            else
                project.sphere->setPosition({0.5f * float(i), 0, 0});
            project.history.Record(QStringLiteral("Edit"), c.merged ? "spin" : QString());
            if (!c.merged)
                states.push_back(streams(project.doc));
        }
        if (c.merged)
            states.push_back(streams(project.doc));
        CappedUndoStack& stack = project.history.Stack();
        ASSERT_EQ(stack.count(), c.steps);
        // Unchanged scenes are written anew, so the library edits hold every scene too.
        const qint64 expected = c.scenes * project.sceneBytes + c.libraries * project.libraryBytes;
        EXPECT_GE(stack.heldBytes(), expected);
        EXPECT_LE(stack.heldBytes(), expected + c.steps * kSlackPerStep);

        // Undo and redo still give back each state's exact streams.
        for (int i = c.steps - 1; i >= 0; --i) {
            stack.undo();
            EXPECT_EQ(streams(project.doc), states[size_t(i)]) << "undone to " << i;
        }
        for (int i = 1; i <= c.steps; ++i) {
            stack.redo();
            EXPECT_EQ(streams(project.doc), states[size_t(i)]) << "redone to " << i;
        }
    }
}

TEST(SceneHistoryTest, TheCapKeepsAsManyStepsAsItsBytesHoldOnce)
{
    TexturedProject project;
    // Room for the library and eleven and a half scenes: ten steps of moves.
    const qint64 cap = project.libraryBytes + project.sceneBytes * 23 / 2;
    project.history.Stack().setMemoryCap(cap);
    for (int i = 1; i <= 30; ++i) {
        project.sphere->setPosition({0.5f * float(i), 0, 0});
        project.history.Record(QStringLiteral("Move"));
    }
    EXPECT_EQ(project.history.Stack().count(), 10);
    EXPECT_LE(project.history.Stack().heldBytes(), cap);
    // The oldest kept step goes back to where the twentieth move left the sphere.
    for (int i = 0; i < 10; ++i)
        project.history.Stack().undo();
    const SceneObject* sphere = project.doc.FindObjectByName(QStringLiteral("Sphere2"));
    ASSERT_NE(sphere, nullptr); // undo put back objects of its own
    EXPECT_EQ(sphere->position(), QVector3D(10.0f, 0, 0));
}

} // namespace
