#pragma once
// TfrmImportIco: the icon import dialog. It reads an icon or cursor file into its icon list,
// lists the file's images, previews one (colour image or mask, zoomed) and inserts it into the
// active 2D project as a new bitmap layer, with or without an alpha map made from its mask.
// Created once at start-up, shown non-modally over the main window, hidden when closed; the
// list and its lines are kept for the next showing.
//
//   auto* dialog = new TfrmImportIco(host, &mainWindow);
//   connect(form2d, &TForm2d::ImportIconRequested, dialog, &TfrmImportIco::ShowDialog);

#include "export/icon_list.h"

#include <QDialog>

class ImageView;
class ProjectHost;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTreeWidget;

class TfrmImportIco : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportIco(ProjectHost& host, QWidget* parent = nullptr);
    ~TfrmImportIco() override;

    // The images of the last file read (kept when a later read fails).
    const TIconCursorList& Icons() const { return icons_; }
    // Lines of the entry list; a line's text is its two columns joined by ";".
    int LineCount() const;
    QString LineText(int line) const;
    // The selected line, or -1.
    int SelectedLine() const;
    // What the preview shows.
    const QImage& PreviewPicture() const;
    double PreviewScale() const;

    // Shows the dialog non-modally and brings it to the front.
    void ShowDialog();

    // "Load Icon...": the file dialog, then the file read and listed.
    void LoadIconClick();
    // Reads a file into the list and lists its images; "Error reading an icon." on any error,
    // leaving the entry list empty.
    void LoadIconFile(const QString& fileName);
    // "Insert": the selected image into the active 2D project.
    void InsertClick();

private:
    void ShowSelected();
    void ZoomChange(int position);

    ProjectHost& host_;
    TIconCursorList icons_;
    QString fileName_;

    QTreeWidget* entries_ = nullptr;
    ImageView* preview_ = nullptr;
    QSlider* zoom_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QCheckBox* displayMask_ = nullptr;
    QCheckBox* includeAlpha_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* close_ = nullptr;
};
