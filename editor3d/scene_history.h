#pragma once
// The undo steps of a 3D project. Each step holds the document's snapshot before and after
// it (SceneDocument::TakeSnapshot); the window records a step after every change it makes,
// and the history compares with the state it last knew, so a call that changed nothing adds
// no step. Consecutive steps of one control (a merge key) become one. The history starts
// with the first Reset, once the window has filled the document, so that the window's
// opening takes one snapshot.
//
//   SceneHistory history(document);
//   history.Reset();                           // the state undo goes back to
//   document.AddPrimitive(kSpherePrimitive);
//   history.Record("Add Sphere2");            // "Undo Add Sphere2"
//   history.Stack().undo();                    // the sphere is gone again

#include "platform/scene3d/scene_document.h"
#include "projects/undo_history.h"

#include <QObject>
#include <QPointer>
#include <functional>

class SceneHistory : public QObject {
    Q_OBJECT
public:
    explicit SceneHistory(orlanda::scene3d::SceneDocument& document, QObject* parent = nullptr);

    CappedUndoStack& Stack() { return stack_; }

    // A step named `text` from the last known state to the present one; consecutive steps
    // with the same non-empty merge key become one. Nothing while held.
    void Record(const QString& text, const QString& mergeKey = {});
    // The selection changed (not a step): undoing the next step selects as now.
    void NoteSelection();
    // The start, and a new content (a file was read into the project): the steps before it
    // are gone.
    void Reset();

    // While one lives, Record does nothing: a command made of others records once itself.
    class Hold {
    public:
        explicit Hold(SceneHistory& history) : history_(&history) { ++history_->holds_; }
        ~Hold()
        {
            if (history_)
                --history_->holds_;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        QPointer<SceneHistory> history_; // the window may close meanwhile
    };

    // Runs after an undo or redo put a snapshot back: the window shows it.
    std::function<void()> restored;

private:
    friend class SceneStep;
    void Restore(const orlanda::scene3d::SceneSnapshot& snapshot);

    orlanda::scene3d::SceneDocument& document_;
    CappedUndoStack stack_;
    orlanda::scene3d::SceneSnapshot known_;
    bool started_ = false; // known_ holds a state
    int holds_ = 0;
};
