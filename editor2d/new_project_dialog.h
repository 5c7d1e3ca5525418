#pragma once
// TForm2, "New 2D Project": asks for the size of a new 2D project and creates its window in
// a new page of the main window. Page 0 makes icon projects (fixed sizes or a custom size),
// page 1 resolution projects (screen-like sizes, opened at 100 %). Created once at start-up;
// the main window's "2D Project..." shows it and quick new drives it.

#include "projects/new_project_dialog_hook.h"
#include "projects/project_host.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SpinEdit;
class TForm2d;

class TForm2 : public QDialog, public NewProjectDialogHook {
    Q_OBJECT
public:
    // The host makes the project pages and must outlive the dialog.
    explicit TForm2(ProjectHost& host, QWidget* parent = nullptr);

    // NewProjectDialogHook
    void ShowNewProjectDialog() override;
    void QuickNew(const QuickNewSize& size) override;

    QTabWidget* PageControl() const { return pages_; }
    QPushButton* OkButton() const { return ok_; }
    // The size choices of the icon page in order 16, 24, 32, 48, 64, 72, then "Custom".
    QList<QRadioButton*> SizeChoices() const { return sizes_; }
    QRadioButton* CustomChoice() const { return sizes_.last(); }

    // The window made by the last OK (null once it is closed).
    TForm2d* LastProject() const;

private:
    QWidget* BuildIconPage();
    QWidget* BuildResolutionPage();
    void SizeChoiceChanged();
    void PredefResComboChange(int index);
    void OkClick();
    void MakeIconProject();
    void MakeResolutionProject();
    TForm2d* CreateProject(QSize size, bool iconProject);

    ProjectHost& host_;
    QTabWidget* pages_ = nullptr;
    QList<QRadioButton*> sizes_;
    SpinEdit* customWidth_ = nullptr;
    SpinEdit* customHeight_ = nullptr;
    QList<QLabel*> customLabels_;
    QComboBox* predefRes_ = nullptr;
    SpinEdit* resWidth_ = nullptr;
    SpinEdit* resHeight_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPointer<ProjectWindow> lastProject_;
};
