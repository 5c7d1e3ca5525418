#pragma once

// The 3D project file (".o3d"): a ZIP archive holding the scene stream "a.3d" and the
// material library stream "b.mat". Both directions work in memory, nothing goes through a
// shared folder. An open reads and checks the whole file before any project is touched, so
// a damaged file leaves the scene on screen as it was.
//
//   SaveSceneFile(document, "star");                      // writes star.o3d, atomically
//   SceneFileContent read = ReadSceneFile("star.o3d");    // throws SceneFileError
//   ApplySceneFile(document, std::move(read));            // replaces scene and library

#include "platform/base/orlanda_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace orlanda::scene3d {
class MaterialLibrary;
class Scene;
class SceneDocument;
} // namespace orlanda::scene3d

class SceneFileError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// The scene and the material library of a file, read and checked, in no project yet.
struct SceneFileContent {
    SceneFileContent();
    SceneFileContent(SceneFileContent&&) noexcept;
    SceneFileContent& operator=(SceneFileContent&&) noexcept;
    ~SceneFileContent();

    std::unique_ptr<orlanda::scene3d::MaterialLibrary> library;
    std::unique_ptr<orlanda::scene3d::Scene> scene; // linked to `library`
};

// The objects every project's scene holds; a file lacking one is refused.
const QStringList& SceneFileRequiredObjects();

// The file a save writes: ".o3d" appended unless the name ends so, in any case.
QString SceneFileWithExtension(const QString& fileName);

QByteArray BuildSceneArchive(const orlanda::scene3d::SceneDocument& document,
                             const QDateTime& modified);
// Throws SceneFileError with the reason (without the file's name).
SceneFileContent ReadSceneArchive(const QByteArray& archive);

// Writes the scene as it is and the library to SceneFileWithExtension(fileName) and
// returns that name. Throws SceneFileError; a previous file stays as it was.
QString SaveSceneFile(const orlanda::scene3d::SceneDocument& document, const QString& fileName);
// Reads and checks a whole file. Throws SceneFileError naming the file and the reason.
SceneFileContent ReadSceneFile(const QString& fileName);

// Puts what was read into the project: its scene and library are replaced, the camera
// looks at GLDummyCube1 again, the first library material gets the selection look back, and
// every top-level object shows the material its mark names (the selection look it may have
// been saved with is gone); the selection set is empty afterwards. The material list the
// marks refer to is set from the library.
void ApplySceneFile(orlanda::scene3d::SceneDocument& document, SceneFileContent content);
