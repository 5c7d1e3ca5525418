/*
 * Keeps the undo stack of a 3D scene document as pairs of whole-document snapshots. Record takes a
 * fresh snapshot and compares it with the last known one (known_); when the content differs it
 * pushes a SceneStep that holds both. Undo and redo of a step call back into Restore, which puts a
 * snapshot into the document and moves known_ with it, so the next Record compares with what is
 * shown. Until Reset or a first Record has run, a Record only sets the starting state.
 */
#include "editor3d/scene_history.h"

#include "platform/system/error_hook.h"

using namespace orlanda::scene3d;

namespace {

// The streams are shared between snapshots (a step's state before is the previous step's
// state after; an unchanged library is one stream for all): each counts once.
qint64 heldBytes(const SceneSnapshot& snapshot, HeldBlocks& blocks)
{
    // Bytes outside the two streams count in full, and each stream counts through blocks. Example:
    // a 1000-byte snapshot with a 600-byte scene and a 300-byte library adds 100, plus what
    // blocks.count charges for the two streams.
    return snapshot.byteSize() - snapshot.scene.size() - snapshot.library.size() +
           blocks.count(snapshot.scene) + blocks.count(snapshot.library);
}

} // namespace

class SceneStep : public SizedUndoCommand {
public:
    SceneStep(SceneHistory& history, const QString& text, const QString& mergeKey,
              SceneSnapshot before, SceneSnapshot after)
        : history_(history), mergeKey_(mergeKey), before_(std::move(before)),
          after_(std::move(after))
    {
        setText(text);
    }

    // Counts both snapshots in full, so a stream shared by before_ and after_ counts twice here;
    // unsharedBytes is the figure that counts it once.
    qint64 byteSize() const override { return before_.byteSize() + after_.byteSize(); }
    qint64 unsharedBytes(HeldBlocks& blocks) const override
    {
        return heldBytes(after_, blocks) + heldBytes(before_, blocks);
    }
    SizedUndoCommand* clone() const override
    {
        return new SceneStep(history_, text(), mergeKey_, before_, after_);
    }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const SceneStep*>(other);
        if (mergeKey_.isEmpty() || next->mergeKey_ != mergeKey_)
            return false;
        // The step keeps its own before_ and takes the later after_, so one undo goes back over
        // the whole run. Example: steps A→B, B→C and C→D with the same key become A→D.
        after_ = next->after_;
        return true;
    }

protected:
    // Every keyed step shares id 1, so mergeWith itself has to compare the keys; -1 marks a step
    // that never merges.
    int mergeId() const override { return mergeKey_.isEmpty() ? -1 : 1; }
    // Undo and redo both go through SceneHistory::Restore, so known_ follows the document and a
    // later Record does not see the restore as a change.
    void redoStep() override { history_.Restore(after_); }
    void undoStep() override { history_.Restore(before_); }

private:
    SceneHistory& history_;
    QString mergeKey_;
    SceneSnapshot before_;
    SceneSnapshot after_;
};

SceneHistory::SceneHistory(SceneDocument& document, QObject* parent)
    : QObject(parent), document_(document)
{
    stack_.setObjectName(QStringLiteral("SceneUndoStack"));
}

void SceneHistory::Record(const QString& text, const QString& mergeKey)
{
    // While a Hold lives no snapshot is taken, and the enclosing command records once when it is
    // done.
    if (holds_ > 0)
        return;
    SceneSnapshot now = document_.TakeSnapshot();
    if (!started_) {
        // No state to go back to yet: this one is the start.
        started_ = true;
        known_ = std::move(now);
        return;
    }
    // Equal content adds no step, yet known_ still takes the newest snapshot, so whatever
    // sameContent leaves out stays current.
    if (now.sameContent(known_)) {
        known_ = std::move(now);
        return;
    }
    auto* step = new SceneStep(*this, text, mergeKey, known_, now);
    // The document already holds the after state when the step is made.
    step->setApplied(true);
    known_ = std::move(now);
    stack_.pushStep(step);
}

void SceneHistory::NoteSelection()
{
    // Before the first Reset or Record, known_ holds no state to note the selection into.
    if (started_)
        document_.NoteSelection(known_);
}

void SceneHistory::Reset()
{
    // Drops every step and makes the present document the start, so undo cannot go back past a
    // file read into the project.
    stack_.clear();
    known_ = document_.TakeSnapshot();
    started_ = true;
}

void SceneHistory::Restore(const SceneSnapshot& snapshot)
{
    Guarded([&] {
        document_.RestoreSnapshot(snapshot);
        // Setting known_ here keeps the next Record from turning the restored state into a step of
        // its own.
        known_ = snapshot;
    });
    // restored may be empty; the window sets it.
    if (restored)
        restored();
}
