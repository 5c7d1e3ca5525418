/*
 * Writes and reads the 3D project archive in memory. SaveSceneFile has BuildSceneArchive pack the
 * scene stream and the library stream, both stamped with one time, and only then replaces the file
 * on disk. ReadSceneFile reads at most kMaxFileBytes and hands the bytes to ReadSceneArchive,
 * which unpacks both entries, reads the library before the scene and checks the required objects.
 * Zip and stream errors become SceneFileError, and ReadSceneFile adds the file's name.
 * ApplySceneFile then moves the checked content into a document.
 */
#include "project3d/scene_file.h"

#include "platform/archive/archive_error.h"
#include "platform/archive/zip_archive.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/material_editing.h"
#include "platform/scene3d/material_library.h"
#include "platform/scene3d/scene.h"
#include "platform/scene3d/scene_document.h"
#include "platform/scene3d/scene_stream.h"
#include "platform/system/atomic_file.h"
#include "platform/system/regular_file.h"

using namespace orlanda::scene3d;

namespace {

const QString kSceneEntry = QStringLiteral("a.3d");
const QString kLibraryEntry = QStringLiteral("b.mat");
const QString kExtension = QStringLiteral(".o3d");

// 512 MiB, that is 536,870,912 bytes: the read limit of ReadSceneFile, and part of the archive
// limits (once and doubled).
constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;
// Our files hold two entries; others may add a few, never thousands.
const ZipReadLimits kArchiveLimits{1000, kMaxFileBytes, 2 * kMaxFileBytes};

// What each fixed object must be for the window to use it.
bool hasRequiredKind(const QString& name, const SceneObject& object)
{
    // Only three names have a kind rule. The "GLLines" prefix covers both GLLines1 and GLLines2,
    // and every other required name passes on being present.
    if (name == QLatin1String("GLXYZGrid1"))
        return object.kind() == ObjectKind::Grid;
    if (name.startsWith(QLatin1String("GLLines")))
        return object.kind() == ObjectKind::Lines;
    if (name == QLatin1String("GLCamera1"))
        return object.kind() == ObjectKind::Camera;
    return true;
}

// The returned reference points into `archive`, so it is valid only while that result lives. A
// missing entry's message takes along every archive warning that quotes the entry's name.
const ZipEntry& requiredEntry(const ZipReadResult& archive, const QString& name)
{
    if (const ZipEntry* entry = archive.find(name))
        return *entry;
    QString message = QStringLiteral("It holds no readable \"%1\".").arg(name);
    for (const QString& warning : archive.warnings) {
        if (warning.contains(QLatin1Char('"') + name + QLatin1Char('"')))
            message += QLatin1Char(' ') + warning;
    }
    throw SceneFileError(message);
}

} // namespace

// The special members are defined here, where MaterialLibrary and Scene are complete, because the
// header only forward-declares them and unique_ptr needs the full type to delete.
SceneFileContent::SceneFileContent() = default;
SceneFileContent::SceneFileContent(SceneFileContent&&) noexcept = default;
SceneFileContent& SceneFileContent::operator=(SceneFileContent&&) noexcept = default;
SceneFileContent::~SceneFileContent()
{
    // Objects hold links to the library: let them go first.
    scene.reset();
}

// A function-local static built on the first call. ReadSceneArchive checks the names in this
// order, so the first one missing or of the wrong kind names the error.
const QStringList& SceneFileRequiredObjects()
{
    static const QStringList names{
        QStringLiteral("ScnObjects"),      QStringLiteral("InternalObjects"),
        QStringLiteral("Internal_Axes__"), QStringLiteral("GLDummyCube1"),
        QStringLiteral("GLXYZGrid1"),      QStringLiteral("GLLines1"),
        QStringLiteral("GLLines2"),        QStringLiteral("GLCamera1")};
    return names;
}

// The check ignores case: "Star.O3D" stays as it is, "star" becomes "star.o3d", and "star.o3d.bak"
// becomes "star.o3d.bak.o3d".
QString SceneFileWithExtension(const QString& fileName)
{
    if (fileName.endsWith(kExtension, Qt::CaseInsensitive))
        return fileName;
    return fileName + kExtension;
}

QByteArray BuildSceneArchive(const SceneDocument& document, const QDateTime& modified)
{
    std::vector<ZipEntry> entries;
    entries.push_back({kSceneEntry, writeScene(document.scene()), modified});
    entries.push_back({kLibraryEntry, writeMaterialLibrary(document.library()), modified});
    return writeZipArchive(std::move(entries));
}

SceneFileContent ReadSceneArchive(const QByteArray& bytes)
{
    try {
        const ZipReadResult archive = readZipArchive(bytes, kArchiveLimits);
        const ZipEntry& sceneEntry = requiredEntry(archive, kSceneEntry);
        const ZipEntry& libraryEntry = requiredEntry(archive, kLibraryEntry);

        SceneFileContent content;
        content.library = std::make_unique<MaterialLibrary>();
        content.scene = std::make_unique<Scene>();
        // The library is read first because readScene is given its pointer and links the scene's
        // objects to it.
        readMaterialLibrary(*content.library, libraryEntry.data);
        readScene(*content.scene, sceneEntry.data, content.library.get());
        for (const QString& name : SceneFileRequiredObjects()) {
            const SceneObject* object = content.scene->FindObjectByName(name);
            if (!object)
                throw SceneFileError(
                    QStringLiteral("Its scene lacks the object \"%1\".").arg(name));
            if (!hasRequiredKind(name, *object))
                throw SceneFileError(
                    QStringLiteral("Its object \"%1\" is of the wrong kind.").arg(name));
        }
        return content;
    } catch (const ZipError& error) {
        throw SceneFileError(error.message());
    } catch (const SceneStreamError& error) {
        throw SceneFileError(error.message());
    }
}

QString SaveSceneFile(const SceneDocument& document, const QString& fileName)
{
    const QString path = SceneFileWithExtension(fileName);
    QByteArray archive;
    try {
        // The whole archive is built before the disk is touched, so an error while writing the
        // streams leaves an existing file as it was.
        archive = BuildSceneArchive(document, QDateTime::currentDateTime());
    } catch (const OrlandaError& error) {
        throw SceneFileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, error.message()));
    }
    if (const auto failure = ReplaceFileAtomically(path, archive))
        throw SceneFileError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, failure->reason));
    return path;
}

SceneFileContent ReadSceneFile(const QString& fileName)
{
    const FileReadResult read = ReadRegularFile(fileName, kMaxFileBytes);
    if (read.failure) {
        switch (read.failure->kind) {
        case FileReadFailure::Kind::TooLarge:
            throw SceneFileError(
                QStringLiteral("The file \"%1\" is too large for a project.").arg(fileName));
        case FileReadFailure::Kind::Read:
            throw SceneFileError(QStringLiteral("Cannot read file \"%1\": %2")
                                     .arg(fileName, read.failure->reason));
        default:
            throw SceneFileError(QStringLiteral("Cannot open file \"%1\": %2")
                                     .arg(fileName, read.failure->reason));
        }
    }
    try {
        return ReadSceneArchive(read.bytes);
    } catch (const SceneFileError& error) {
        throw SceneFileError(QStringLiteral("The 3D project \"%1\" cannot be read: %2")
                                 .arg(fileName, error.message()));
    }
}

void ApplySceneFile(SceneDocument& document, SceneFileContent content)
{
    MaterialLibrary& library = document.library();
    MaterialLibrary* const readLibrary = content.library.get();
    // Links go to the project's library once the objects are in its scene.
    content.scene->root()->forEachInSubtree([&](SceneObject* object) {
        if (object->materialLibrary() == readLibrary)
            object->setMaterialLibrary(&library);
    });
    document.ReplaceScene(*content.scene);

    // The document's library object stays and only its materials are replaced. addMaterial makes
    // each entry, and the assignment then copies every field of the read material into it.
    library.clear();
    for (int i = 0; i < readLibrary->count(); ++i) {
        const LibMaterial& read = readLibrary->at(i);
        LibMaterial& added = library.addMaterial(read.name);
        added = read;
    }
    // The first material is the selection look; files of others may lack its shader.
    if (library.count() == 0 || library.at(0).name != kSelectionMaterialName) {
        if (!library.materialByName(kSelectionMaterialName))
            library.addMaterial(kSelectionMaterialName).tag = 1;
    }
    // After the block above, a material of that name exists, so the dereference finds one. The
    // first material is preferred when it carries the name.
    LibMaterial& selection = library.count() > 0 && library.at(0).name == kSelectionMaterialName
                                 ? library.at(0)
                                 : *library.materialByName(kSelectionMaterialName);
    // A shader the file already gave is kept; only a missing one is replaced.
    if (!selection.shader)
        selection.shader = std::make_shared<HiddenLineShader>();
    library.notifyChange();

    // The material list is filled first because the marks refer to it. Selecting every top-level
    // object lets RestoreSelectionMaterials reach all of them before the selection is cleared.
    FillMaterialList(document);
    if (Camera* camera = document.camera())
        camera->setTargetObject(document.cameraTarget());
    document.SelectAllTopLevel();
    document.RestoreSelectionMaterials();
    document.ClearSelection();
}
