#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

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

    static bool IsHeader(const QString& line);
    static bool IsClosing(const QString& line);

    const QStringList& Lines() const { return lines_; }
    QByteArray SaveToBytes() const;
    // Replaces the lines; CR LF, LF and CR all end a line.
    void LoadFromBytes(const QByteArray& text);

private:
    void index() const;

    QStringList lines_;
    // WriteValue is called 64 times in a row for the same section: remember where its
    // header is, shifted as lines are inserted before it.
    QString cachedSection_;
    int cachedHeader_ = -1;
    // Header positions and section ends for reading, rebuilt after any change.
    mutable bool indexed_ = false;
    mutable std::vector<int> headers_;
    mutable std::vector<int> ends_;
};
