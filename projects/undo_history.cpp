#include "projects/undo_history.h"

#include <vector>

void SizedUndoCommand::redo()
{
    if (applied_) {
        applied_ = false;
        return;
    }
    redoStep();
}

CappedUndoStack::CappedUndoStack(QObject* parent) : QUndoStack(parent) {}

qint64 CappedUndoStack::heldBytes() const
{
    HeldBlocks blocks;
    qint64 total = 0;
    for (int i = 0; i < index(); ++i)
        total += static_cast<const SizedUndoCommand*>(command(i))->unsharedBytes(blocks);
    return total;
}

void CappedUndoStack::pushStep(SizedUndoCommand* step)
{
    push(step);
    // The steps after the current one went with the push. Summing from the newest down, a
    // block shared with a dropped step counts for the kept one that still holds it.
    HeldBlocks blocks;
    qint64 total = 0;
    int drop = 0;
    for (int i = index() - 1; i >= 0; --i) {
        total += static_cast<const SizedUndoCommand*>(command(i))->unsharedBytes(blocks);
        if (total > cap_ && i < index() - 1) {
            drop = i + 1;
            break;
        }
    }
    if (drop > 0)
        dropOldest(drop);
}

void CappedUndoStack::dropOldest(int count)
{
    std::vector<SizedUndoCommand*> kept;
    for (int i = count; i < this->count(); ++i) {
        SizedUndoCommand* copy = static_cast<const SizedUndoCommand*>(command(i))->clone();
        copy->setApplied(true);
        copy->setMergeBlocked(true);
        kept.push_back(copy);
    }
    // The clean state moves with its step; one that was dropped cannot be reached again.
    const int clean = cleanIndex() - count;
    const bool cleanReachable = cleanIndex() >= count;
    clear();
    if (cleanReachable && clean == 0)
        setClean();
    for (SizedUndoCommand* copy : kept) {
        push(copy);
        if (cleanReachable && index() == clean)
            setClean();
    }
    if (!cleanReachable)
        resetClean();
    for (SizedUndoCommand* copy : kept)
        copy->setMergeBlocked(false);
}
