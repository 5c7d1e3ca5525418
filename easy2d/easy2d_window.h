#pragma once
// TfrmEasy2d: the window of one Easy 2D project, living in a page of the main window's pager.
// It holds one format per icon size (TFormatPanel in the "Formats" list), shows the current
// one enlarged as cells in the CellView and edits it with pencil, eraser, shapes and fill.
// The formats are saved as an icon or a cursor file through the icon list; there is no
// project file. Every change to the formats is one step on the window's undo stack, clean
// when the file last opened or saved holds every format as it is.
//
//   window.AddFormat(32, 32);            // a blank, current 32 x 32 format
//   window.SelectTool(EasyTool::Pencil); // then drag over the view

#include "easy2d/format_history.h"
#include "easy2d/format_panel.h"
#include "easy2d/pixel_format.h"
#include "easy2d/pixel_tools.h"
#include "export/icon_list.h"
#include "platform/widgets/progress_meter.h"
#include "projects/project_window.h"

#include <QList>
#include <QPointer>
#include <optional>
#include <utility>

class CappedUndoStack;
class CellView;
class ColorSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QToolButton;
class SpinEdit;

class TfrmEasy2d : public ProjectWindow, private FormatHistoryTarget {
    Q_OBJECT
public:
    explicit TfrmEasy2d(QWidget* parent = nullptr);
    ~TfrmEasy2d() override;

    ProjectKind kind() const override { return ProjectKind::Easy2D; }
    QUndoStack* UndoStack() const override;

    // Formats.
    TFormatPanel* AddFormat(int width, int height, const QImage& picture = {});
    void SelectFormat(TFormatPanel* panel);
    void RemoveFormat(TFormatPanel* panel);
    QList<TFormatPanel*> Panels() const { return panels_; }
    TFormatPanel* CurrentPanel() const { return current_; }
    // The current format's picture; null without one.
    QImage CurrentPicture() const;
    // The picture of a format changed from outside: its cells are built from it again.
    void PictureChanged(TFormatPanel* panel);
    // A picture from another project drawn into the format at its top-left corner,
    // unscaled and clipped, as one step.
    void ReceivePicture(TFormatPanel* panel, const QImage& picture);

    // Files. The commands ask for the file through the dialog service; failures go to the
    // application's error box.
    void LoadCommand();
    void SaveMultiFormatIcon();
    void SaveCurrentFormatIcon();
    void SaveCursor();
    // Replaces every format with the images of an icon or cursor file. The file is read
    // whole first: when it cannot be read, the error is thrown and the formats stay.
    void LoadFile(const QString& fileName);
    // Replaces every format with the list's images (those with a colour bitmap), in order,
    // as one step; the new formats are what the file holds, so they are the clean state.
    void SetFormats(const TIconCursorList& list);
    // The same for a file opened as a new project: nothing before it to undo.
    void OpenFormats(const TIconCursorList& list);
    // The bytes "Save as multiformat icon..." would write.
    QByteArray MultiFormatIconBytes() const;
    // "Custom...": the "Custom Resolution" dialog; OK adds a format of the entered size.
    void AddCustomFormat();

    // Tools and drawing settings.
    void SelectTool(EasyTool tool);
    EasyTool CurrentTool() const;
    ShapeStyle Style() const;
    void SetPenColor(const QColor& color);
    void SetBrushColor(const QColor& color);

    // Parts, for the dialogs that act on the window and for tests.
    CellView* View() const { return view_; }
    QWidget* ViewBack() const { return viewBack_; }
    QSize CurrentCellSize() const { return cellSize_; }
    QProgressBar* ProgressBar() const { return progress_; }
    QWidget* PreviewPanel() const { return previewPanel_; }
    QLabel* PreviewImage() const { return previewImage_; }
    QCheckBox* ShowGridCheck() const { return showGrid_; }
    QCheckBox* DisplayPreviewCheck() const { return displayPreview_; }
    QScrollArea* FormatsList() const { return formatsList_; }
    QMenu* AddMenu() const { return addMenu_; }
    QMenu* SaveMenu() const { return saveMenu_; }
    const TIconCursorList& OutputList() const { return outputList_; }
    // The clock the progress bar's meter reads; a monotonic one unless set.
    void SetProgressClock(ProgressMeter::Clock clock) { progressClock_ = std::move(clock); }

signals:
    // "Send to advanced 2D Project": the studio opens the transfer dialog for this window.
    void SendRequested(TfrmEasy2d* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildTopBar();
    QWidget* BuildToolColumn();
    QWidget* BuildFormatsColumn();
    void BuildPreviewPanel();
    // The preview's top-left corner moved there, the whole panel kept inside the grey area.
    void PlacePreview(QPoint topLeft);
    void KeepPreviewInView();
    // Moves the preview with a left-button drag on it; whether the event was taken.
    bool DragPreview(QEvent* event);
    void LayoutView();
    void ShowNoFormat();
    void LayoutPanels();
    void RebuildCells(CellBuild build);
    void RebuildGrid();
    void SetBevels();
    void UpdatePreviewPicture();
    void SaveFormats(const QList<TFormatPanel*>& formats, TIconCursorKind kind,
                     const QString& filter, const QString& extension);
    static void FillList(TIconCursorList& list, const QList<TFormatPanel*>& formats,
                         TIconCursorKind kind);

    // Undo. Formats are added and removed here without steps; the public commands record.
    TFormatPanel* InsertPanel(int position, int number, PIFormat format);
    void RemovePanel(TFormatPanel* panel);
    void ReplaceFormats(const TIconCursorList& list);
    QList<FormatSnapshot> Snapshot() const;
    int CurrentPosition() const;
    // A step from the format's picture as it was to what it is now; none when equal.
    void RecordPixels(TFormatPanel* panel, const QImage& before, const QString& text);
    void Push(SizedUndoCommand* step);
    // Ends a drag before another change: what it painted so far becomes its step.
    void SettleDrag();
    void BeforeStepRuns() override;
    void PutPixels(int position, QPoint topLeft, const QImage& pixels) override;
    void InsertFormat(int position, const FormatSnapshot& format) override;
    void TakeFormat(int position, int current) override;
    void PutFormats(const QList<FormatSnapshot>& formats, int current) override;

    void ViewPressed(QMouseEvent* event);
    void ViewMoved(QMouseEvent* event);
    void ViewReleased(QMouseEvent* event);
    void PaintPixel(int index);
    void DrawShapePreview(int index, QPoint viewPoint);
    void CommitInk(const QImage& ink);

    QList<TFormatPanel*> panels_;
    QPointer<TFormatPanel> current_;
    int panelsMade_ = 0;
    QSize cellSize_;
    TIconCursorList outputList_;

    // The drag of a tool.
    bool dragging_ = false;
    int lastIndex_ = -1;
    QPoint pressPoint_;
    QPoint startCell_;
    QImage ink_;
    // The picture of the dragged format at the press, for the drag's step.
    QPointer<TFormatPanel> dragPanel_;
    QImage dragBefore_;
    EasyTool dragTool_ = EasyTool::None;

    CappedUndoStack* undo_ = nullptr;

    CellView* view_ = nullptr;
    QWidget* viewBack_ = nullptr;
    ColorSwatch* penSwatch_ = nullptr;
    ColorSwatch* brushSwatch_ = nullptr;
    QComboBox* penList_ = nullptr;
    QComboBox* brushList_ = nullptr;
    QCheckBox* showGrid_ = nullptr;
    QCheckBox* displayPreview_ = nullptr;
    SpinEdit* penWidth_ = nullptr;
    QComboBox* lines_ = nullptr;
    QComboBox* brushStyle_ = nullptr;
    QList<QToolButton*> toolButtons_;
    QScrollArea* formatsList_ = nullptr;
    QWidget* formatsHolder_ = nullptr;
    QMenu* addMenu_ = nullptr;
    QMenu* saveMenu_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QWidget* previewPanel_ = nullptr;
    QLabel* previewImage_ = nullptr;
    // Where the preview was pressed, in its own coordinates, while it is dragged.
    std::optional<QPoint> previewGrab_;
    bool previewMoved_ = false;
    ProgressMeter::Clock progressClock_;
};
