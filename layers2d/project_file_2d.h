#pragma once

#include "platform/archive/zip_archive.h"
#include "platform/base/orlanda_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

class Project2D;

// The 2D project file (".o2d"): a ZIP archive holding the canvas picture "a.bmp", the
// layer description "b.2d" and four BMP pictures per layer, named after the layer. Both
// directions work in memory; nothing is written to or read from a shared folder.
//
//   Save2DProject(project, fileName);               // atomic: the old file survives a failure
//   Project2D opened;                               // a new, empty project
//   QStringList warnings = Load2DProject(opened, fileName);
//
// The caller installs the paint handlers of the loaded layers and shows the warnings.

// A project file that cannot be written, opened or used.
class ProjectFileError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// What a load may keep for a save that follows (a resave): each picture it read with its
// entry's compressed form, when encoding the picture again gives that entry's bytes. A
// picture nothing has written to since (same QImage::cacheKey) is then saved as its entry
// was read, neither encoded nor compressed again. Holds the file's bytes while it lives.
struct KeptPictureEntries {
    // By the picture's cache key and its encoding (0: 32-bit, 1: opaque alpha map).
    QHash<QPair<qint64, int>, ZipPackedData> byPicture;
};

// Writes the project's canvas and TLayerX layers (bottom first) to fileName, with ".o2d"
// appended unless it already ends so (ProjectFileWithExtension). Layer names are written
// as ProjectLayerNames makes them; the project in memory is left as it is. Returns the
// file written. Throws ProjectFileError, leaving any previous file intact.
QString Save2DProject(const Project2D& project, const QString& fileName,
                      const KeptPictureEntries* kept = nullptr);

// What a load reads: everything, or the canvas and the layers without their pictures
// (for listing a project: no picture entry is even inflated).
enum class ProjectParts { Everything, DescriptionOnly };

// Reads fileName into a new, empty project: the canvas from "a.bmp", one
// TLayerX per section of "b.2d" on top of the stack, then each layer's pictures. Returns
// warnings about entries or pictures that were damaged and left out. Throws
// ProjectFileError naming the file and the reason; layers read before the failure stay in
// the project.
QStringList Load2DProject(Project2D& project, const QString& fileName,
                          ProjectParts parts = ProjectParts::Everything,
                          KeptPictureEntries* kept = nullptr);

// The same in memory, for callers that hold the bytes. Reading throws ZipError, BmpError,
// EConvertError (a value that is not a number) or ProjectFileError.
QByteArray Build2DProjectArchive(const Project2D& project, const QDateTime& modified,
                                 const KeptPictureEntries* kept = nullptr);
QStringList Read2DProjectArchive(Project2D& project, const QByteArray& archive,
                                 ProjectParts parts = ProjectParts::Everything,
                                 KeptPictureEntries* kept = nullptr);
