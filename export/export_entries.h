#pragma once
// The output list of the export dialog as a model: the icon list being built, and beside each
// entry its auto alpha map (the current alpha map when it was added) and its file alpha map
// (empty until one is loaded). The dialog and the command-line tool both fill and save it.
//
//   ExportEntries entries;
//   entries.AddEntry(ExportDepth::Bits32, picture, alphaMap, options);
//   entries.ApplyAlphaMaps(options);
//   entries.Icons().SaveToFile(IconFileName(name));

#include "export/icon_list.h"

#include <QImage>
#include <QRgb>
#include <QString>
#include <vector>

// The depth choice of the dialog; the numbers are the choice's own.
enum class ExportDepth { Colors256 = 0, Bits24 = 1, Bits32 = 2 };

// The pixel kind of the icon list an entry of the depth gets.
TIconPixelKind PixelKindOf(ExportDepth depth);
// "256 Colors", "24 bit", "32 bit": the depth label of an entry's pixel kind.
QString DepthLabelText(TIconPixelKind kind);
// "48x48x32": the entry list's line for an entry.
QString EntryListText(const TIconCursorImage& entry);

// The "Alpha map global options" of the dialog.
struct ExportAlphaOptions {
    bool useAlphaMaps = true;         // "Use alpha maps (transparent result)"
    bool alphaMapOfEachFormat = true; // else "Use only transparent color"
    QRgb transparentColor = qRgb(0, 0, 0);
};

// Entry Tag values: where an entry's alpha map comes from.
constexpr qint32 AutoAlphaMapTag = 0;
constexpr qint32 FileAlphaMapTag = 1;

class ExportEntries {
public:
    TIconCursorList& Icons() { return icons_; }
    const TIconCursorList& Icons() const { return icons_; }
    int Count() const { return icons_.Count(); }
    TIconCursorImage& Entry(int index) const { return icons_.Items(index); }
    const QImage& AutoAlphaMap(int index) const;
    const QImage& FileAlphaMap(int index) const;
    void SetFileAlphaMap(int index, const QImage& map);

    // A new last entry of the picture's size, converted by the depth, with a copy of the
    // alpha map as its auto alpha map and Tag 0. A 32-bit entry then runs ApplyAlphaMaps; the
    // others get their mask at once. Sizes the icon list refuses raise its message and add
    // nothing.
    TIconCursorImage& AddEntry(ExportDepth depth, const QImage& picture, const QImage& alphaMap,
                               const ExportAlphaOptions& options);
    void Delete(int index);
    void Clear();

    // Transparency of every entry from its alpha map (or the transparent colour): 32-bit
    // entries take it as alpha; every entry gets the matching mask (alpha below 128 is
    // transparent), and 8-bit and 24-bit entries show black under a transparent mask bit so
    // that the desktop shows through unchanged.
    void ApplyAlphaMaps(const ExportAlphaOptions& options);

    // The alpha an entry's pixels get: one byte per pixel, rows of Width() bytes.
    std::vector<uchar> EntryAlpha(int index, const ExportAlphaOptions& options) const;

private:
    void ApplyAlphaMap(int index, const ExportAlphaOptions& options);

    TIconCursorList icons_;
    std::vector<QImage> autoAlphaMaps_;
    std::vector<QImage> fileAlphaMaps_;
    // The converted picture of each entry before any pixel was blackened under the mask,
    // so that changed options can bring those pixels back.
    std::vector<QImage> colours_;
};
