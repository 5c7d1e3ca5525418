#pragma once
// The undo steps of a 2D project. A step holds the layers it changed (each layer's fields
// and pictures, shared with the other steps and the project where they are the same) and,
// when the canvas changed, only the rectangle of it that differs. The window records a step
// after each command; the history compares with the state it last knew, so a command that
// changed nothing adds none.
//
//   LayerHistory history(project);
//   layer->layername = "Sun";
//   history.Record("Rename Layer");              // "Undo Rename Layer"
//   history.Stack().undo();                       // the old name is back
//
// An operation that runs over many events (a drag, a pencil stroke, polygon or line drawing,
// structure editing, a dialog) is opened and closed: it is one step, pushed when it opens,
// and whatever is recorded while it is open becomes part of it. Undoing it while it is still
// open first finishes it (settle), then undoes all of it.

#include "projects/undo_history.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class Project2D;
class TLayerX;
struct LayerState;

class LayerHistory : public QObject {
    Q_OBJECT
public:
    explicit LayerHistory(Project2D& project, QObject* parent = nullptr);

    CappedUndoStack& Stack() { return stack_; }

    // A step named `text` from the last known state to the present one; consecutive steps
    // with the same non-empty merge key become one. Part of the open step while one is open.
    void Record(const QString& text, const QString& mergeKey = {});
    // A step of one control's edit of one layer; the next edit of that control on that layer
    // joins it. The layer is known by its history id: undo remakes layers, at any address.
    void RecordEdit(const QString& text, const QString& control, TLayerX* layer);
    // Opens an operation of many events (nested ones join the outermost).
    void Open(const QString& text);
    // Closes it: the step ends with the present state, and goes when nothing changed. With
    // nothing open it records a step named text.
    void Close(const QString& text);
    // A new content (a file was read into the project): the steps before it are gone.
    void Reset();

    // An operation of one scope.
    class Scope {
    public:
        Scope(LayerHistory& history, const QString& text) : history_(&history), text_(text)
        {
            history.Open(text);
        }
        ~Scope()
        {
            if (history_)
                history_->Close(text_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QPointer<LayerHistory> history_;
        QString text_;
    };

    // Before an undo or redo: finishes the operation in progress, which closes its step.
    std::function<void()> settle;
    // A layer the history made again: it gets its paint handler.
    std::function<void(TLayerX&)> attachHandler;
    // After an undo or redo: the layer the step touched (null: none or gone) and whether the
    // canvas changed size.
    std::function<void(TLayerX* touched, bool resized)> restored;

    // The state kept of one layer; its id stays with the layer for the project's life.
    using Entry = std::pair<quint64, std::shared_ptr<const LayerState>>;
    struct Snapshot {
        std::vector<Entry> layers; // bottom first
        QImage canvas;
    };
    // The canvas part of a step: the rectangle that differs, or whole pictures when the size
    // changed.
    struct CanvasPatch {
        QRect rect;
        QImage before;
        QImage after;
        bool whole = false;
        bool empty() const { return before.isNull() && after.isNull(); }
        qint64 byteSize() const { return before.sizeInBytes() + after.sizeInBytes(); }
    };

private:
    friend class LayerStep;
    // The layer's id in the history, given on first sight; kept by the layer it was given to.
    quint64 IdOf(TLayerX& layer);
    Snapshot Take();
    void Apply(const class LayerStep& step, bool forward);
    TLayerX* LayerById(quint64 id) const;

    Project2D& project_;
    CappedUndoStack stack_;
    Snapshot known_;
    quint64 nextId_ = 1;
    int depth_ = 0;
    class LayerStep* open_ = nullptr;
    bool restoring_ = false;
};
