#pragma once

// A project's undo stack, bounded by the memory its steps hold rather than by their count:
// pushing a step that takes the steps up to the current one over the cap drops the oldest
// ones. QUndoStack can only drop by count, so the stack is rebuilt from copies of the steps
// it keeps; steps are therefore SizedUndoCommands, able to say their size and copy
// themselves. Steps that share bytes (one step's state after is the next one's state before)
// count each shared QByteArray once, through HeldBlocks.
//
//   CappedUndoStack stack;                         // 256 MB
//   stack.pushStep(new MyStep(before, after));     // runs the step, may drop old ones

#include <QByteArray>
#include <QUndoCommand>
#include <QUndoStack>

#include <unordered_set>

inline constexpr qint64 kDefaultUndoMemoryCap = 256LL * 1024 * 1024;

// The byte blocks counted so far while the stack sums its steps.
class HeldBlocks {
public:
    // The block's size the first time it (or an implicitly shared copy) is seen, then 0.
    qint64 count(const QByteArray& block)
    {
        return seen_.insert(block.constData()).second ? block.size() : 0;
    }

private:
    std::unordered_set<const char*> seen_;
};

class SizedUndoCommand : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;

    // Bytes the step holds (its snapshots), roughly.
    virtual qint64 byteSize() const = 0;
    // The same without the blocks already counted; a step sharing blocks with others
    // counts them through `blocks`.
    virtual qint64 unsharedBytes(HeldBlocks&) const { return byteSize(); }
    // A copy in the same state, for the stack's rebuild; it is pushed without running.
    virtual SizedUndoCommand* clone() const = 0;

    void redo() final;
    void undo() final { undoStep(); }
    int id() const final { return mergeBlocked_ ? -1 : mergeId(); }

    // Set on a step already applied to the document: its first redo (the push) does
    // nothing.
    void setApplied(bool applied) { applied_ = applied; }
    // While set, the step neither merges nor is merged into.
    void setMergeBlocked(bool blocked) { mergeBlocked_ = blocked; }

protected:
    // Steps of one id may merge (mergeWith); -1 never merges.
    virtual int mergeId() const { return -1; }
    virtual void redoStep() = 0;
    virtual void undoStep() = 0;

private:
    bool applied_ = false;
    bool mergeBlocked_ = false;
};

class CappedUndoStack : public QUndoStack {
    Q_OBJECT
public:
    explicit CappedUndoStack(QObject* parent = nullptr);

    qint64 memoryCap() const { return cap_; }
    // Takes effect with the next push.
    void setMemoryCap(qint64 bytes) { cap_ = bytes; }

    // Pushes the step (running its redo unless it is marked applied; merging as QUndoStack
    // does), then drops the oldest steps while the steps up to the current one hold more
    // than the cap. The newest step always stays.
    void pushStep(SizedUndoCommand* step);

    // What the steps up to the current one hold, shared blocks once.
    qint64 heldBytes() const;

private:
    void dropOldest(int count);

    qint64 cap_ = kDefaultUndoMemoryCap;
};
