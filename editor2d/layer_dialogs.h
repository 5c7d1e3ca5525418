#pragma once
// The dialogs the 2D windows share: built on first use from the builders start-up plugs in,
// found here by the window that opens them. Each acts on the 2D window of the main window's
// active page (ActiveForm2d); the stay-on-top ones follow the active page, and when it holds
// another kind of project they disable their controls and say so in their caption.

#include "platform/widgets/lazy_window.h"

#include <QDialog>

class ProjectHost;
class TForm2d;
class TLayerX;
class TfrmPickClr;
class TfrmRot;
class TfrmSaveWindow;
class TfrmShad;
class TfrmTextEdit;

struct LayerDialogs {
    LazyWindow<TfrmShad> shadow;
    LazyWindow<TfrmRot> rotation;
    LazyWindow<TfrmTextEdit> text;
    LazyWindow<TfrmPickClr> pick;
    LazyWindow<TfrmSaveWindow> save;
};

// The process-wide set; a dialog without a builder (a window without a studio) is null.
LayerDialogs& SharedLayerDialogs();
// The stay-on-top dialogs follow the active page (after a page change or a selection change).
void SyncLayerDialogs();

// The 2D window of the host's active page, or null.
TForm2d* ActiveForm2d(const ProjectHost& host);

// Base of the stay-on-top dialogs that act on the active 2D window.
class Form2dToolDialog : public QDialog {
    Q_OBJECT
public:
    Form2dToolDialog(ProjectHost& host, const QString& caption, QWidget* parent);

    TForm2d* ActiveForm() const { return ActiveForm2d(host_); }
    // The selected layer of the active 2D window, or null.
    TLayerX* SelectedLayer() const;
    // Enables the controls and sets the caption for the active page.
    void SyncWithActiveProject();
    // The caption's note while the active page holds no 2D project.
    static QString NotA2dProjectNote();

protected:
    // The caption and the controls' state when a 2D window is active; by default the
    // caption as made and everything enabled.
    virtual void SyncWith2dWindow(TForm2d& form);
    // The widget holding the controls that go off without a 2D window.
    void SetBody(QWidget* body) { body_ = body; }
    QString Caption() const { return caption_; }
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    ProjectHost& host_;

private:
    QString caption_;
    QWidget* body_ = nullptr;
};
