/*
 * Implements the three undo steps of an Easy 2D project. Each step keeps the window as a
 * FormatHistoryTarget, its text, and the data for both directions. On redo or undo it first calls
 * BeforeStepRuns, then makes one target call that writes either the after state or the before
 * state. byteSize adds up the bytes of the stored pictures so the stack can measure each step.
 * clone builds a new step from the same fields and the same target.
 */
#include "easy2d/format_history.h"

namespace {

// Uses the pixel buffer size as Qt reports it, so a null image counts as 0.
qint64 Bytes(const QImage& image)
{
    return image.sizeInBytes();
}

// Only the pictures count, not the panel numbers; an empty list totals 0.
qint64 Bytes(const QList<FormatSnapshot>& formats)
{
    qint64 total = 0;
    for (const FormatSnapshot& format : formats)
        total += Bytes(format.picture);
    return total;
}

} // namespace

FormatPixelsStep::FormatPixelsStep(FormatHistoryTarget& target, const QString& text, int position,
                                   QPoint topLeft, QImage before, QImage after)
    : target_(target), position_(position), topLeft_(topLeft), before_(std::move(before)),
      after_(std::move(after))
{
    setText(text);
}

qint64 FormatPixelsStep::byteSize() const
{
    // Both rectangles are held, so two 16 x 16 images of 4 bytes per pixel count as 1024 + 1024 =
    // 2048.
    return Bytes(before_) + Bytes(after_);
}

SizedUndoCommand* FormatPixelsStep::clone() const
{
    return new FormatPixelsStep(target_, text(), position_, topLeft_, before_, after_);
}

void FormatPixelsStep::redoStep()
{
    target_.BeforeStepRuns();
    target_.PutPixels(position_, topLeft_, after_);
}

void FormatPixelsStep::undoStep()
{
    target_.BeforeStepRuns();
    target_.PutPixels(position_, topLeft_, before_);
}

FormatPresenceStep::FormatPresenceStep(FormatHistoryTarget& target, const QString& text, bool added,
                                       int position, FormatSnapshot format, int currentElsewhere)
    : target_(target), added_(added), position_(position), format_(std::move(format)),
      currentElsewhere_(currentElsewhere)
{
    setText(text);
}

qint64 FormatPresenceStep::byteSize() const
{
    // The one snapshot serves both directions, so only its picture is counted, once.
    return Bytes(format_.picture);
}

SizedUndoCommand* FormatPresenceStep::clone() const
{
    return new FormatPresenceStep(target_, text(), added_, position_, format_, currentElsewhere_);
}

void FormatPresenceStep::Insert()
{
    target_.BeforeStepRuns();
    target_.InsertFormat(position_, format_);
}

void FormatPresenceStep::Take()
{
    target_.BeforeStepRuns();
    // The removal passes currentElsewhere_, so the format that is current while this one is absent
    // becomes current again.
    target_.TakeFormat(position_, currentElsewhere_);
}

void FormatPresenceStep::redoStep()
{
    // The same position_ and snapshot are used both ways; only added_ decides whether redo inserts
    // or takes.
    added_ ? Insert() : Take();
}

void FormatPresenceStep::undoStep()
{
    added_ ? Take() : Insert();
}

FormatListStep::FormatListStep(FormatHistoryTarget& target, const QString& text,
                               QList<FormatSnapshot> before, int currentBefore,
                               QList<FormatSnapshot> after, int currentAfter)
    : target_(target), before_(std::move(before)), currentBefore_(currentBefore),
      after_(std::move(after)), currentAfter_(currentAfter)
{
    setText(text);
}

qint64 FormatListStep::byteSize() const
{
    // Both whole lists are kept, so a load that replaces 3 formats with 2 holds all 5 pictures.
    return Bytes(before_) + Bytes(after_);
}

SizedUndoCommand* FormatListStep::clone() const
{
    return new FormatListStep(target_, text(), before_, currentBefore_, after_, currentAfter_);
}

void FormatListStep::redoStep()
{
    target_.BeforeStepRuns();
    target_.PutFormats(after_, currentAfter_);
}

void FormatListStep::undoStep()
{
    target_.BeforeStepRuns();
    target_.PutFormats(before_, currentBefore_);
}
