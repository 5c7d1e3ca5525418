#pragma once
// TfrmExport: the export dialog. It collects output entries (one picture at one size and
// depth each, with its alpha maps) from the current picture that the 2D window or the render
// dialog hands over, and writes them as an icon or cursor file, or the current picture as a
// bitmap. Created once at start-up, shown non-modally on top of the main window, hidden when
// closed; it keeps its entries until "Clear all" or a reset for another project.
//
//   TfrmExport* dialog = new TfrmExport(&mainWindow);
//   dialog->HandOver(activePage, project.Size(), [&] { return MakeExportPicture(project); });
//
// The entries, their alpha maps and the savers' rules live in the model (export_entries.h,
// export_files.h); the dialog maps its controls onto them.

#include "export/export_entries.h"
#include "export/export_picture.h"

#include <QDialog>
#include <QImage>
#include <functional>

class ColorSwatch;
class Project2D;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// What No to "different project" does in a hand-over: the 2D window's leaves the current
// picture as it was, the render dialog's still takes its results (keeping the old settings).
enum class OtherProjectNo { LeavesPicture, TakesPicture };

class TfrmExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport(QWidget* parent = nullptr);
    ~TfrmExport() override;

    // The project tab the settings belong to; -1 = none.
    int ProjectPage = -1;
    // The picture handed over and its grey alpha map (white = opaque).
    QImage CurrentImage;
    QImage CurrentAlphaMap;
    int CurrentWidth = 0;
    int CurrentHeight = 0;
    // What "Add" and the empty-list question add: 0 at start, 2 after "Add".
    ExportDepth DepthChoice = ExportDepth::Colors256;

    ExportEntries& Entries() { return entries_; }
    // The bitmap most recently read with the "......." button.
    const QImage& LoadedAlphaMap() const { return loadedAlphaMap_; }
    ExportAlphaOptions AlphaOptions() const;

    void SetCurrentResolution(int width, int height);
    // "Clear all" without the question.
    void ResetExport();
    void AddEntry();
    void RefreshList();
    void ApplyAlphaMaps();
    void SaveIconFile();
    void SaveCursorFile();
    void SaveBitmapFile();

    // The hand-over of a project's picture: the project check against activePage, the
    // previews' stretching by the project size, the picture taken when the check allows
    // (makePicture runs only then), the current resolution, and the dialog shown. A 2D
    // project gives sizeSetProject, which finds it again for "Add size set..." (null once it
    // is gone); a picture taken without one turns that button off.
    void HandOver(int activePage, QSize projectSize,
                  const std::function<ExportPicture()>& makePicture,
                  std::function<const Project2D*()> sizeSetProject = {},
                  OtherProjectNo no = OtherProjectNo::LeavesPicture);
    // What "Get current" runs: the studio hands over the active 2D project, if any.
    std::function<void()> OnGetCurrent;

    // Shows the current picture and its alpha map in the two previews.
    void ShowCurrentPicture();

    // "Add size set...": the size-set dialog, then one entry per checked size rendered anew
    // from a copy of the current picture's 2D project. The choice is remembered in
    // SizeSetChoiceFile.
    void AddSizeSetClick();
    QString SizeSetChoiceFile;

private:
    void BuildLayout();
    QWidget* BuildTopBar();
    QWidget* BuildOptions();
    QWidget* BuildSelectedFormat();
    QWidget* BuildGlobalOptions();
    QWidget* BuildExport();

    void ListBox1Click();
    // "Use auto-calculated alpha map" (tag 0) or "Use a different alpha map from file" (1).
    void AlphaSourceClick(qint32 tag);
    void LoadAlphaClick();
    void AddClick(ExportDepth depth);
    void RemoveClick();
    void ClearAllClick();
    void ExportToChange();
    void SaveClick();
    void SaveAlphaMapClick();

    int SelectedEntry() const;
    void ShowPreview(QLabel* preview, const QImage& picture);
    void SetPreviewsStretched(bool stretched);
    void ClearPreviews();
    // A save dialog whose answer is taken only once the file the saver will write (the
    // chosen name changed by rename) may be replaced; empty when cancelled.
    QString ChooseSaveName(const std::function<QString(const QString&)>& rename);
    // SaveIconFile and SaveCursorFile, which differ only in the name the file gets.
    void SaveEntries(const std::function<QString(const QString&)>& rename);

    ExportEntries entries_;
    QImage loadedAlphaMap_;
    std::function<const Project2D*()> sizeSetProject_;

    QLineEdit* resolution_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* getCurrent_ = nullptr;
    QLabel* outputFormatsLabel_ = nullptr;
    QListWidget* list_ = nullptr;
    QToolButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* addSizeSet_ = nullptr;
    QGroupBox* selectedOptions_ = nullptr;
    QLabel* formatPreview_ = nullptr;
    QLabel* stretchCaption_ = nullptr;
    QLabel* depthLabel_ = nullptr;
    QLabel* alphaPreview_ = nullptr;
    QRadioButton* autoAlpha_ = nullptr;
    QRadioButton* fileAlpha_ = nullptr;
    QPushButton* loadAlpha_ = nullptr;
    QCheckBox* useAlphaMaps_ = nullptr;
    QRadioButton* eachFormat_ = nullptr;
    QRadioButton* onlyTransparent_ = nullptr;
    ColorSwatch* transparentColor_ = nullptr;
    QComboBox* exportTo_ = nullptr;
    QPushButton* saveAlphaMap_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* saveNote_ = nullptr;
    QPushButton* close_ = nullptr;
};
