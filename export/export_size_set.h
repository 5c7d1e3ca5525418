#pragma once
// Size sets: one entry per chosen size, each rendered anew from a copy of a 2D project at that
// size (the resolution change with "Resize"), so shapes stay sharp at every size. The export
// dialog's "Add size set..." and `orlanda-cli o2d export --sizes` share the routine; the
// dialog remembers the user's last choice in a small file beside the settings.
//
//   SizeSetChoice choice = LoadSizeSetChoice(folder.filePath(SizeSetChoiceFileName()));
//   AddSizeSet(entries, project, choice.sizes, choice.depth, options);

#include "export/export_entries.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class Project2D;

// The sizes the dialog offers, smallest first: 16, 20, 24, 32, 40, 48, 64, 96, 128, 256.
const QList<int>& SizeSetSizes();

struct SizeSetChoice {
    QList<int> sizes{16, 24, 32, 48, 256}; // checked at first
    ExportDepth depth = ExportDepth::Bits32;
    bool operator==(const SizeSetChoice&) const = default;
};

// Told after each size is added: done of total.
using SizeSetProgress = std::function<void(int done, int total)>;

// Appends one entry of size x size per size, in the order given, each made from a copy of the
// project resized to it, with its own alpha map. The project is not changed. Sizes the icon
// list refuses raise its message before anything is rendered; when anything fails, the entries
// added so far are taken out again, so the list is as it was.
void AddSizeSet(ExportEntries& entries, const Project2D& project, const QList<int>& sizes,
                ExportDepth depth, const ExportAlphaOptions& options,
                const SizeSetProgress& progress = {});

// "sizes = 16,24,32,48,256" and "depth = 32", each ended by a line feed.
QByteArray FormatSizeSetChoice(const SizeSetChoice& choice);
// Reads what FormatSizeSetChoice wrote. Never fails: a line that cannot be read, a size the
// dialog does not offer or a depth other than 8, 24 and 32 leaves the default in its place.
SizeSetChoice ParseSizeSetChoice(const QByteArray& text);

// The file's name; the dialog keeps it in the application data folder.
inline QString SizeSetChoiceFileName()
{
    return QStringLiteral("sizeset.dat");
}
// The choice last stored, or the defaults when there is none or it cannot be read.
SizeSetChoice LoadSizeSetChoice(const QString& fileName);
// Stored atomically; throws OrlandaError with the system's reason when it cannot be written.
void SaveSizeSetChoice(const QString& fileName, const SizeSetChoice& choice);
