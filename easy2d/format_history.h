#pragma once
// The undo steps of an Easy 2D project. A step holds only what it changed: the rectangle of
// one format's pixels that a tool touched, a format added or removed whole, or every format
// when a file replaced them. Formats are found by their place in the "Formats" list, which
// is the same whenever a step runs, since steps run in the order they were made.
//
//   stack.pushStep(new FormatPixelsStep(window, "Pencil", 0, rect.topLeft(), before, after));

#include "projects/undo_history.h"

#include <QImage>
#include <QList>
#include <QPoint>

// One format as a step keeps it: its panel's number and its picture.
struct FormatSnapshot {
    int number = 0;
    QImage picture;
};

// What the steps ask of the window. Each call shows the format it touched as current.
class FormatHistoryTarget {
public:
    virtual ~FormatHistoryTarget() = default;
    // Called first by every undo and redo: a drag still under way is dropped.
    virtual void BeforeStepRuns() = 0;
    virtual void PutPixels(int position, QPoint topLeft, const QImage& pixels) = 0;
    virtual void InsertFormat(int position, const FormatSnapshot& format) = 0;
    // Removes the format and makes the one at `current` current (none when out of range).
    virtual void TakeFormat(int position, int current) = 0;
    virtual void PutFormats(const QList<FormatSnapshot>& formats, int current) = 0;
};

// A rectangle of one format's picture, before and after.
class FormatPixelsStep : public SizedUndoCommand {
public:
    FormatPixelsStep(FormatHistoryTarget& target, const QString& text, int position, QPoint topLeft,
                     QImage before, QImage after);

    qint64 byteSize() const override;
    SizedUndoCommand* clone() const override;

protected:
    void redoStep() override;
    void undoStep() override;

private:
    FormatHistoryTarget& target_;
    int position_;
    QPoint topLeft_;
    QImage before_;
    QImage after_;
};

// A format added (undo takes it away) or removed (undo puts it back), whole.
class FormatPresenceStep : public SizedUndoCommand {
public:
    // `currentElsewhere`: the place of the format current while this one is absent.
    FormatPresenceStep(FormatHistoryTarget& target, const QString& text, bool added, int position,
                       FormatSnapshot format, int currentElsewhere);

    qint64 byteSize() const override;
    SizedUndoCommand* clone() const override;

protected:
    void redoStep() override;
    void undoStep() override;

private:
    void Insert();
    void Take();

    FormatHistoryTarget& target_;
    bool added_;
    int position_;
    FormatSnapshot format_;
    int currentElsewhere_;
};

// Every format replaced (an icon file loaded into the window).
class FormatListStep : public SizedUndoCommand {
public:
    FormatListStep(FormatHistoryTarget& target, const QString& text, QList<FormatSnapshot> before,
                   int currentBefore, QList<FormatSnapshot> after, int currentAfter);

    qint64 byteSize() const override;
    SizedUndoCommand* clone() const override;

protected:
    void redoStep() override;
    void undoStep() override;

private:
    FormatHistoryTarget& target_;
    QList<FormatSnapshot> before_;
    int currentBefore_;
    QList<FormatSnapshot> after_;
    int currentAfter_;
};
