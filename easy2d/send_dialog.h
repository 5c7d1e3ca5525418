#pragma once
// TfrmSendDialog ("Send"): copies a picture between a 2D project and an Easy 2D project. One
// window for the whole run, not modal, kept above the main window. Mode 0 sends the 2D
// project that opened it into a format of an Easy 2D project chosen in a tree; mode 1 sends
// the current format of the Easy 2D project that opened it into a 2D project chosen in a
// list. "Send" acts on the project that opened the dialog, whichever page is active then.

#include <QDialog>
#include <QPointer>
#include <functional>

class ProjectHost;
class ProjectWindow;
class QCheckBox;
class QListWidget;
class QTreeWidget;
class TfrmEasy2d;

class TfrmSendDialog : public QDialog {
    Q_OBJECT
public:
    // The host is not owned and must outlive the dialog.
    TfrmSendDialog(ProjectHost& host, QWidget* parent = nullptr);

    // Mode 1: the list of 2D projects, "Transparent" enabled.
    void ShowFromEasy2D(TfrmEasy2d& opener);
    // Mode 0: the tree of Easy 2D projects and their formats, "Transparent" disabled. picture
    // gives the opener's composite when "Send" is pressed.
    void ShowFrom2D(ProjectWindow& opener, std::function<QImage()> picture);

    int Mode() const { return mode_; }
    void Send();

    QTreeWidget* Tree() const { return tree_; }
    QListWidget* List() const { return list_; }
    QCheckBox* Transparent() const { return transparent_; }

private:
    void SendToEasy2D();
    void SendTo2D();
    void Present();

    ProjectHost& host_;
    int mode_ = 1;
    QPointer<ProjectWindow> opener_;
    std::function<QImage()> picture_;
    QTreeWidget* tree_;
    QListWidget* list_;
    QCheckBox* transparent_;
};

// The mask of mode 1's "Transparent": black where the picture is exactly white (alpha not
// looked at), white elsewhere. step(column) runs after each column.
QImage WhiteKeyMask(const QImage& picture, const std::function<void(int column)>& step = {});
