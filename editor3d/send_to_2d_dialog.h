#pragma once
// TfrmSend: "Send to 2D Project". Lists the open 2D projects by caption, renders the active
// 3D project with the render dialog's size and filter, on black with the keyed alpha when
// "Include Alpha Channel" is ticked and on the scene's own background otherwise, and adds
// the picture to the chosen 2D project as a new bitmap layer. Made for one use and shown
// modally.
//
//   TfrmSend send(host, renderDialog, [&] { form->actRenderPrew->trigger(); }, form);
//   dialogs().runDialog(send);

#include <QDialog>

#include <functional>

class ProjectHost;
class QCheckBox;
class QListWidget;
class QPushButton;
class TfrmRender;

class TfrmSend : public QDialog {
    Q_OBJECT
public:
    // showRenderOptions is what "Show render options..." runs: the 3D project's "Render Scene".
    TfrmSend(ProjectHost& host, TfrmRender& render, std::function<void()> showRenderOptions,
             QWidget* parent = nullptr);

    // "Send to selected project".
    void SendClick();

private:
    ProjectHost& host_;
    TfrmRender& render_;
    QListWidget* projects_ = nullptr;
    QCheckBox* includeAlpha_ = nullptr;
};
