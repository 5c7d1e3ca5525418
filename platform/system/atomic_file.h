#pragma once
// Replacing a file safely: the new content is written next to the target, flushed and synced
// to the disk, and only then renamed over it, so a failed save (a full disk included) leaves
// the previous file byte for byte as it was; the folder is then synced so the rename itself
// survives a crash. A target that exists but is no regular file (a device, a pipe, a
// folder) is refused; a link is followed to its file. Names that are not UTF-8 are kept as
// FileNameFromNative made them. Core only, so models can use it.
//
//   if (const auto failure = ReplaceFileAtomically(path, bytes))
//       throw MyError(failure->reason);

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

struct AtomicWriteFailure {
    enum class Stage { Create, Write, Commit };
    Stage stage;
    QString reason;  // the system's own words
};

// The user's text for a failed save: "Cannot create file ..." when the file could not be
// made, "Cannot write file ..." after that, with the reason.
QString AtomicWriteFailureText(const QString& fileName, const AtomicWriteFailure& failure);

// Writes what `write` puts into the device (a buffer in memory); `write` returns an empty
// text on success, else the reason it failed. Returns the failure, or nothing once the file
// is replaced.
std::optional<AtomicWriteFailure>
ReplaceFileAtomically(const QString& path, const std::function<QString(QIODevice&)>& write);

std::optional<AtomicWriteFailure> ReplaceFileAtomically(const QString& path,
                                                        const QByteArray& bytes);
