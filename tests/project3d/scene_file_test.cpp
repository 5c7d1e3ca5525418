// The 3D project file: what a project holds comes back from the file, and a damaged file is
// refused with its reason before any project is touched.

#include "platform/archive/zip_archive.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/material_editing.h"
#include "platform/scene3d/material_library.h"
#include "platform/scene3d/scene_document.h"
#include "platform/scene3d/scene_stream.h"
#include "project3d/scene_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlanda::scene3d;

namespace {

// Tests the 3D project file through save, read and apply. A project built in memory is saved to a
// temporary directory, read back into a document that already holds an object, and compared with
// the original by its written scene and library streams. Other tests check the extension rule, the
// two archive entries, and damaged archives, each of which must throw SceneFileError with its
// reason in the message. ReadSceneFile and ReadSceneArchive do the checking. ApplySceneFile is the
// step that changes a document, so a refused file never reaches it. checkerPicture, buildProject
// and saveTo feed the round trip, while archiveWith and sceneWithout build the damaged archives.
QImage checkerPicture(int side)
{
    // The two colours alternate by the parity of x + y, so every pair of neighbouring pixels
    // differs and any shifted or resized picture fails the comparisons below.
    QImage picture(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.setPixel(x, y, ((x + y) % 2) ? 0xff2040ffu : 0x80ffff00u);
    return picture;
}

// A project with what a user makes: two objects, one with a library material given through
// the material mark, a textured library material, an own texture, a moved camera, and the
// teapot still selected (so saved with the selection look).
void buildProject(SceneDocument& doc)
{
    LibMaterial& gold = doc.library().addMaterial(QStringLiteral("Gold"));
    // Gold is untextured and has only colour and shininess, so the file must also carry a plain
    // library entry.
    gold.material.front.diffuse = {1.0f, 0.8f, 0.1f, 1.0f};
    gold.material.front.setShininess(100);
    LibMaterial& wood = doc.library().addMaterial(QStringLiteral("Wood"));
    // Wood carries a picture, an enabled texture and a texture scale, so the library entry's
    // texture data has to survive the file.
    wood.material.texture.image = checkerPicture(8);
    wood.material.texture.disabled = false;
    wood.textureScale = {2.0f, 3.0f, 1.0f};
    // MaterialListNames leaves out the selection material, so the list is Gold, Wood and index 1
    // is Wood.
    doc.SetMaterialListNames(MaterialListNames(doc.library()));

    SceneObject* teapot = doc.AddPrimitive(kTeapotPrimitive);
    teapot->setPosition({1.0f, 0.5f, -2.0f});
    teapot->setTurnAngle(30.0f);
    teapot->setTag(1); // "Wood" in the material list
    // The tag and this float value together form the mark that AssignMaterial writes; the load
    // uses the mark to give the teapot its material back.
    teapot->setTagFloat(kMaterialMarkValue);
    // This links to the saved document's library; after loading, the teapot must link to the
    // opened document's library instead.
    teapot->setMaterialLink(&doc.library(), QStringLiteral("Wood"));
    SceneObject* torus = doc.AddPrimitive(kTorusPrimitive);
    torus->setScale({2.0f, 1.0f, 1.0f});
    // The torus keeps its own material with a picture whose texture is disabled, so an object's
    // own texture and its disabled flag must both round-trip.
    torus->material().texture.image = checkerPicture(4);
    torus->material().texture.disabled = true;
    doc.camera()->setPosition({6.0f, 4.0f, 5.0f});
    doc.camera()->setFocalLength(70.0f);
    // Selecting the teapot switches its link to the selection material, so the file is written
    // with that look rather than Wood.
    doc.ReplaceSelection(teapot);
}

QString saveTo(const QTemporaryDir& dir, const SceneDocument& doc, const QString& name)
{
    // Returns the path SaveSceneFile actually wrote, which may carry an added extension that the
    // given name lacked.
    return SaveSceneFile(doc, dir.filePath(name));
}

TEST(SceneFile, OpeningWhatWasSavedGivesTheSameProject)
{
    QTemporaryDir dir;
    SceneDocument saved;
    buildProject(saved);
    // The name has no extension, so the returned path, not dir.filePath("scene"), is what must be
    // read back.
    const QString file = saveTo(dir, saved, QStringLiteral("scene"));

    SceneDocument opened;
    // This sphere must be gone after the load (checked below), which shows that applying replaces
    // the document's objects rather than merging with them.
    opened.AddPrimitive(kSpherePrimitive); // replaced by the load
    // ReadSceneFile throws before ApplySceneFile runs, so the opened document is only changed by a
    // file that has been read in full.
    ApplySceneFile(opened, ReadSceneFile(file));

    // Saved with the selection look, opened with the material the mark names: as though all
    // top-level objects had been selected and let go.
    saved.SelectAllTopLevel();
    // After select-all and clear, the saved teapot carries Wood again as its mark names, which is
    // what the loaded teapot has; comparing the written streams then checks every object and the
    // camera at once.
    saved.ClearSelection();
    EXPECT_EQ(writeScene(opened.scene()), writeScene(saved.scene()));
    EXPECT_EQ(writeMaterialLibrary(opened.library()), writeMaterialLibrary(saved.library()));
    EXPECT_TRUE(opened.Selection().isEmpty());

    // Objects are looked up by the names they had in the saved project.
    SceneObject* teapot = opened.FindObjectByName(QStringLiteral("teapot2"));
    ASSERT_TRUE(teapot);
    EXPECT_EQ(teapot->libMaterialName(), QStringLiteral("Wood"));
    // The link must point at the opened document's own library and not at the saved one's.
    EXPECT_EQ(teapot->materialLibrary(), &opened.library());
    ASSERT_TRUE(teapot->resolvedMaterial().libMaterial);
    // The picture reaches the teapot through the library entry, not through the object's own
    // material.
    EXPECT_EQ(teapot->resolvedMaterial().material->texture.image, checkerPicture(8));
    EXPECT_EQ(opened.FindObjectByName(QStringLiteral("Sphere1")), nullptr);
    EXPECT_EQ(opened.FindObjectByName(QStringLiteral("torus3"))->material().texture.image,
              checkerPicture(4));
    // The window's handles point at the loaded objects.
    EXPECT_EQ(opened.camera()->position(), QVector3D(6.0f, 4.0f, 5.0f));
    // The camera's target must be the opened document's target handle, so the handle was rebound
    // to a loaded object.
    EXPECT_EQ(opened.camera()->targetObject(), opened.cameraTarget());
    EXPECT_EQ(opened.scnObjects()->childCount(), 3); // the light's bulb, teapot, torus
    // A new primitive goes under the loaded objects node, so the document's handle to that node
    // follows the load too.
    EXPECT_EQ(opened.AddPrimitive(kCubePrimitive)->parentObject(), opened.scnObjects());
    ASSERT_TRUE(opened.library().at(0).shader);
    // Selection still swaps a loaded object to the selection material, so the loaded objects work
    // with the selection code.
    opened.ReplaceSelection(teapot);
    EXPECT_EQ(teapot->libMaterialName(), kSelectionMaterialName);
}

TEST(SceneFile, TheExtensionIsAddedUnlessTheNameHasItInAnyCase)
{
    QTemporaryDir dir;
    SceneDocument doc;
    const struct {
        const char* given;
        const char* written;
    } cases[] = {{"x", "x.o3d"}, {"x.O3D", "x.O3D"}, {"x.txt", "x.txt.o3d"}};
    for (const auto& c : cases) {
        const QString written = saveTo(dir, doc, QLatin1String(c.given));
        EXPECT_EQ(written, dir.filePath(QLatin1String(c.written))) << c.given;
        EXPECT_TRUE(QFile::exists(written)) << c.given;
    }
    // Three distinct files, so no case overwrote another one's file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    // Saving again under the name as given writes the same file, in the two entries.
    const QByteArray archive = BuildSceneArchive(doc, QDateTime::currentDateTime());
    const ZipReadResult read = readZipArchive(archive);
    // Exactly two entries in this order: the scene stream, then the material library. The damaged
    // cases below build archives with these same names.
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].name, QStringLiteral("a.3d"));
    EXPECT_EQ(read.entries[1].name, QStringLiteral("b.mat"));
}

// An archive made of the given entries, the others taken from a fresh project.
QByteArray archiveWith(std::vector<ZipEntry> entries)
{
    // Only the entries passed here are written; each case adds the fresh project's scene or
    // library itself where it wants one.
    return writeZipArchive(std::move(entries));
}

// Writes a fresh document's scene with the named object renamed to name + "_old" or destroyed.
// Renaming keeps the object's children in the tree; destroying takes them along. The name must be
// one that a fresh document holds.
QByteArray sceneWithout(const QString& name, bool renameOnly = false)
{
    SceneDocument doc;
    SceneObject* object = doc.FindObjectByName(name);
    if (renameOnly)
        object->setName(name + QStringLiteral("_old"));
    else
        object->destroy();
    return writeScene(doc.scene());
}

TEST(SceneFile, DamagedFilesAreRefusedWithTheirReason)
{
    SceneDocument fresh;
    // The valid scene and library streams of a fresh project, used as the undamaged parts.
    const QByteArray scene = writeScene(fresh.scene());
    const QByteArray library = writeMaterialLibrary(fresh.library());
    const QDateTime when = QDateTime::currentDateTime();
    struct Case {
        QString what;
        QByteArray bytes;
        QString reason;
    };
    // Each case gives the bytes and a text that the error message must contain. The empty reason
    // of the first case matches any message, so there only the throw is checked.
    std::vector<Case> cases = {
        {"not an archive", "PK\x03\x04 nothing more", ""},
        {"no scene", archiveWith({{"b.mat", library, when}}), "no readable \"a.3d\""},
        {"no library", archiveWith({{"a.3d", scene, when}}), "no readable \"b.mat\""},
        {"damaged scene",
         archiveWith({{"a.3d", scene.left(scene.size() / 2), when}, {"b.mat", library, when}}),
         "scene data is damaged"},
        {"library in place of the scene",
         archiveWith({{"a.3d", library, when}, {"b.mat", library, when}}), "scene"},
        {"damaged library",
         archiveWith({{"a.3d", scene, when}, {"b.mat", QByteArray(40, 'x'), when}}),
         "material library data is damaged"},
        {"camera of another kind",
         archiveWith({{"a.3d", [] {
                           // The real camera is renamed away and a cube takes its name, so a
                           // lookup by name finds an object of the wrong type.
                           SceneDocument doc;
                           doc.camera()->setName(QStringLiteral("cam"));
                           doc.AddPrimitive(kCubePrimitive)->setName(QStringLiteral("GLCamera1"));
                           return writeScene(doc.scene());
                       }(),
                       when},
                      {"b.mat", library, when}}),
         "\"GLCamera1\" is of the wrong kind"},
    };
    // Each required name is renamed rather than removed, so the rest of the tree stays whole and
    // that one name is all that is missing.
    for (const QString& name : SceneFileRequiredObjects()) {
        // GLLines1 and GLLines2 sit below the grid: removing the grid takes them along.
        cases.push_back({"without " + name,
                         archiveWith({{"a.3d", sceneWithout(name, true), when},
                                      {"b.mat", library, when}}),
                         QStringLiteral("lacks the object \"%1\"").arg(name)});
    }
    // Destroying the grid also removes its lines, so only the message prefix is checked and any of
    // the missing names may be reported.
    cases.push_back({"without the grid and its lines",
                     archiveWith({{"a.3d", sceneWithout(QStringLiteral("GLXYZGrid1")), when},
                                  {"b.mat", library, when}}),
                     "lacks the object"});

    for (const Case& c : cases) {
        try {
            // Returning normally counts as a failure; every case must end in a SceneFileError.
            ReadSceneArchive(c.bytes);
            ADD_FAILURE() << c.what.toStdString() << ": read";
        } catch (const SceneFileError& error) {
            EXPECT_TRUE(error.message().contains(c.reason))
                << c.what.toStdString() << ": " << error.message().toStdString();
        }
    }
}

TEST(SceneFile, AFileThatCannotBeReadNamesItself)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.o3d"));
    // One path does not exist and the other is a directory; both must throw an error whose message
    // contains the path.
    for (const QString& path : {missing, dir.path()}) {
        try {
            ReadSceneFile(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const SceneFileError& error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        }
    }
}

TEST(SceneFile, AFileWithoutTheSelectionMaterialGetsItBack)
{
    SceneDocument saved;
    // Clearing the library and adding only Gold writes a file without the selection material.
    saved.library().clear();
    saved.library().addMaterial(QStringLiteral("Gold"));
    SceneDocument opened;
    ApplySceneFile(opened, ReadSceneArchive(BuildSceneArchive(saved, QDateTime::currentDateTime())));
    // Applying such a file adds the selection material back, with a shader.
    ASSERT_TRUE(opened.library().materialByName(kSelectionMaterialName));
    EXPECT_TRUE(opened.library().materialByName(kSelectionMaterialName)->shader);
    // The restored selection material stays out of the material list, so the list shows only Gold.
    EXPECT_EQ(MaterialListNames(opened.library()), QStringList{QStringLiteral("Gold")});
}

} // namespace
