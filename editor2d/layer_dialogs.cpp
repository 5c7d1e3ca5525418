/*
 * Keeps the shared layer dialogs in one function-local static and provides a base class that ties
 * a stay-on-top dialog to the host's active page. SyncLayerDialogs visits only the dialogs already
 * built and has each one sync again. SyncWithActiveProject enables the body and lets the subclass
 * set the caption when the active page holds a 2D window; otherwise it appends the note to the
 * caption. A dialog also syncs when it is shown and when it becomes the active window.
 */
#include "editor2d/layer_dialogs.h"

#include "editor2d/form2d.h"
#include "editor2d/pick_color_dialog.h"
#include "editor2d/rotation_dialog.h"
#include "editor2d/shadow_dialog.h"
#include "editor2d/text_dialog.h"
#include "projects/project_host.h"

#include <QEvent>

LayerDialogs& SharedLayerDialogs()
{
    static LayerDialogs dialogs;
    return dialogs;
}

void SyncLayerDialogs()
{
    // One not built yet takes the active page when it is first shown.
    const LayerDialogs& d = SharedLayerDialogs();
    // The four stay-on-top dialogs are cast to their common base; the save dialog is not in this
    // list.
    for (Form2dToolDialog* dialog : {static_cast<Form2dToolDialog*>(d.shadow.built()),
                                     static_cast<Form2dToolDialog*>(d.rotation.built()),
                                     static_cast<Form2dToolDialog*>(d.text.built()),
                                     static_cast<Form2dToolDialog*>(d.pick.built())}) {
        if (dialog)
            dialog->SyncWithActiveProject();
    }
}

TForm2d* ActiveForm2d(const ProjectHost& host)
{
    // qobject_cast gives null when the active page is missing or is not a TForm2d.
    return qobject_cast<TForm2d*>(host.ActiveProject());
}

Form2dToolDialog::Form2dToolDialog(ProjectHost& host, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      host_(host), caption_(caption)
{
    setWindowTitle(caption);
}

TLayerX* Form2dToolDialog::SelectedLayer() const
{
    TForm2d* form = ActiveForm();
    return form ? form->SelectedLayer() : nullptr;
}

QString Form2dToolDialog::NotA2dProjectNote()
{
    return QStringLiteral(" - Not a 2D project");
}

void Form2dToolDialog::SyncWithActiveProject()
{
    TForm2d* form = ActiveForm();
    // body_ stays null until a subclass calls SetBody, and then only the caption changes.
    if (body_)
        body_->setEnabled(form != nullptr);
    if (form) {
        SyncWith2dWindow(*form);
    } else {
        setWindowTitle(caption_ + NotA2dProjectNote());
    }
}

void Form2dToolDialog::SyncWith2dWindow(TForm2d&)
{
    setWindowTitle(caption_);
}

void Form2dToolDialog::showEvent(QShowEvent* event)
{
    SyncWithActiveProject();
    QDialog::showEvent(event);
}

void Form2dToolDialog::changeEvent(QEvent* event)
{
    // Only gaining activation triggers a sync, not losing it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SyncWithActiveProject();
    QDialog::changeEvent(event);
}
