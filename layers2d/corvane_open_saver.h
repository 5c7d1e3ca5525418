#pragma once

#include "layers2d/project_limits.h"
#include "platform/base/orlanda_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The longest description text read, one of the project limits. Bounding the text bounds
// what reading it can take (about four times its length at most, however many line breaks
// it holds).
constexpr qsizetype kMaxDescriptionBytes = kProjectLimits.maxDescriptionBytes;

// A description text that is too long to be read.
class EDescriptionTooLong : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// The section store of the 2D project description ("b.2d"): a list of text lines made of
// sections, each a header line "OBJECT " + name, key=value lines and a closing "END_OBJ".
//
//   TCorvaneOpenSaver store;
//   store.AddObject("Ellipse1");
//   store.WriteValue("Ellipse1", "pw", "1");   // inserted right after the header
//   QByteArray text = store.SaveToBytes();     // CRLF after every line
class TCorvaneOpenSaver {
public:
    // Appends "OBJECT " + name and "END_OBJ".
    void AddObject(const QString& name);
    // Inserts key=value directly after the first header equal, without regard to case, to
    // "OBJECT " + section; does nothing when there is none. Keys written one after another
    // therefore appear in reverse order.
    void WriteValue(const QString& section, const QString& key, const QString& value);

    // Index of the last section: the number of header lines minus 1 (-1 when none).
    int ObjectCount() const;
    // Lines between the header of a section and the first "END_OBJ" after it; 0 when no
    // "END_OBJ" follows.
    int LineCount(int section) const;
    // A line of a section, or an empty text beyond it.
    QString GetLine(int section, int line) const;

    // Line helpers: the text before the first "=" as it is, and the text after it trimmed
    // of spaces and control characters at both ends (both empty without "=").
    static QString KeyOf(const QString& line);
    static QString ValueOf(const QString& line);

    static bool IsHeader(QStringView line);
    static bool IsClosing(QStringView line);

    const QStringList& Lines() const;
    QByteArray SaveToBytes() const;
    // Replaces the lines; CR LF, LF and CR all end a line. Throws EDescriptionTooLong beyond
    // kMaxDescriptionBytes.
    void LoadFromBytes(const QByteArray& text);

private:
    void index() const;
    int lineCount() const;
    QStringView line(int i) const;
    // Turns loaded text into the list of lines before the first change.
    void makeEditable() const;

    mutable QStringList lines_;
    // Loaded text is read in place: one start offset per line, so a text of empty lines
    // costs four bytes a line rather than a string each.
    mutable QString text_;
    mutable std::vector<qint32> starts_;
    mutable bool loaded_ = false;
    // WriteValue is called 64 times in a row for the same section: remember where its
    // header is, shifted as lines are inserted before it.
    QString cachedSection_;
    int cachedHeader_ = -1;
    // Header positions and section ends for reading, rebuilt after any change.
    mutable bool indexed_ = false;
    mutable std::vector<int> headers_;
    mutable std::vector<int> ends_;
};
