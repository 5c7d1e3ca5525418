/*
 * Adds one export entry per chosen size, each from a resized copy of the project, and reads and
 * writes the remembered size and depth choice as a small "key = value" text file. AddSizeSet first
 * checks every size on a throwaway icon list, then renders each size in turn, and removes all the
 * entries it added if any step throws. FormatSizeSetChoice writes what ParseSizeSetChoice reads
 * back for the offered sizes and the three depths. LoadSizeSetChoice returns the defaults when the
 * file cannot be read.
 */
#include "export/export_size_set.h"

#include "export/export_picture.h"
#include "layers2d/project_2d.h"
#include "platform/base/orlanda_error.h"
#include "platform/system/atomic_file.h"
#include "platform/system/regular_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The choice file is two short lines; anything larger is not one.
constexpr qint64 MaxChoiceFileBytes = 4096;

int DepthBits(ExportDepth depth)
{
    // These are the bit counts written to the choice file; the parser reads back exactly 8, 24 and
    // 32.
    switch (depth) {
    case ExportDepth::Colors256:
        return 8;
    case ExportDepth::Bits24:
        return 24;
    case ExportDepth::Bits32:
        break;
    }
    return 32;
}

} // namespace

const QList<int>& SizeSetSizes()
{
    static const QList<int> sizes{16, 20, 24, 32, 40, 48, 64, 96, 128, 256};
    return sizes;
}

void AddSizeSet(ExportEntries& entries, const Project2D& project, const QList<int>& sizes,
                ExportDepth depth, const ExportAlphaOptions& options,
                const SizeSetProgress& progress)
{
    {
        // Refused sizes are refused before minutes of rendering at the others.
        TIconCursorList check;
        // Adding to a local list runs the icon list's own size check on every size; the list is
        // discarded at the end of the block.
        for (int size : sizes)
            check.Add(PixelKindOf(depth), size, size);
    }
    // The count before this call marks where its entries begin, for the rollback below.
    const int before = entries.Count();
    try {
        for (int i = 0; i < sizes.size(); ++i) {
            const ExportPicture picture =
                MakeExportPicture(*ProjectAtSize(project, QSize(sizes[i], sizes[i])));
            entries.AddEntry(depth, picture.image, picture.alphaMap, options);
            // With the default choice this reports 1 of 5 through 5 of 5.
            if (progress)
                progress(i + 1, int(sizes.size()));
        }
    } catch (...) {
        // Deleting from the end removes only this call's entries, including one that AddEntry
        // appended before throwing.
        while (entries.Count() > before)
            entries.Delete(entries.Count() - 1);
        throw;
    }
}

QByteArray FormatSizeSetChoice(const SizeSetChoice& choice)
{
    QStringList sizes;
    for (int size : choice.sizes)
        sizes << QString::number(size);
    // An empty size list writes "sizes = ", which the parser reads back as an empty choice.
    return QStringLiteral("sizes = %1\ndepth = %2\n")
        .arg(sizes.join(QLatin1Char(',')))
        .arg(DepthBits(choice.depth))
        .toLatin1();
}

SizeSetChoice ParseSizeSetChoice(const QByteArray& text)
{
    SizeSetChoice choice;
    // Lines without '=' and unknown keys are skipped; a key given twice keeps its last readable
    // value.
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "sizes") {
            // Nothing checked is a choice too; one unreadable size spoils the line.
            QList<int> sizes;
            bool readable = true;
            for (const QByteArray& word :
                 value.isEmpty() ? QList<QByteArray>{} : value.split(',')) {
                bool ok = false;
                const int size = word.trimmed().toInt(&ok);
                // Once one word fails, readable stays false for the rest of the line, so
                // "16,17,24" keeps the default sizes; "16,16" is kept only once.
                readable = readable && ok && SizeSetSizes().contains(size);
                if (readable && !sizes.contains(size))
                    sizes << size;
            }
            if (readable) {
                // Sorted ascending whatever the written order, so "48,16" reads back as 16,48.
                std::sort(sizes.begin(), sizes.end());
                choice.sizes = sizes;
            }
        } else if (key == "depth") {
            if (value == "8")
                choice.depth = ExportDepth::Colors256;
            else if (value == "24")
                choice.depth = ExportDepth::Bits24;
            else if (value == "32")
                choice.depth = ExportDepth::Bits32;
        }
    }
    return choice;
}

SizeSetChoice LoadSizeSetChoice(const QString& fileName)
{
    const FileReadResult file = ReadRegularFile(fileName, MaxChoiceFileBytes);
    // A failed read returns the default choice instead of throwing.
    if (file.failure)
        return {};
    return ParseSizeSetChoice(file.bytes);
}

void SaveSizeSetChoice(const QString& fileName, const SizeSetChoice& choice)
{
    // Parent folders are created first, so a first save into a folder that does not exist yet can
    // succeed.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    if (const auto failure = ReplaceFileAtomically(fileName, FormatSizeSetChoice(choice)))
        throw OrlandaError(
            QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, failure->reason));
}
