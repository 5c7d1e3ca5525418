#pragma once
// TForm2d: the window of one 2D project, living in a page of the main window's pager.
//
// It owns the project (Project2D: canvas, layers, alpha-map options) and composes the parts
// that act on it: the command pager (command_pages.h), the tool column with the selection
// (ToolController), the layer list (LayerListPanel), the property binder (LayerPropertyBinder),
// the preview (PreviewPanel), the setting panels (navigation_panels.h), and the view
// Image321 with its rulers. The view displays the project at its own zoom; the grid and the
// selection frame are the view's overlays, never part of the project. The creator gives the
// canvas size and sets ProjectWidth and ProjectHeight afterwards; the rest of the studio is
// reached through the host.

#include "layers2d/layer.h"
#include "platform/widgets/grid_layer.h"
#include "projects/project_host.h"
#include "projects/project_window.h"

#include <QImage>
#include <QPointer>
#include <memory>

class CommandPager;
class ExportPanel;
class ImageView;
class ImageViewModel;
class LayerHistory;
class LayerListPanel;
class LayerPropertyBinder;
class LayerToolsPanel;
class NavigationBar;
class PreviewPanel;
class Project2D;
class QLabel;
class QMenu;
class QTabWidget;
class ResolutionPanel;
class RsRuler;
class RsRulerCorner;
class TCustomLayer;
class TGridLayer;
class TLayerX;
class TSelectionFrame;
class ToolController;

class TForm2d : public ProjectWindow {
    Q_OBJECT
public:
    // The host is not owned and must outlive the window. A canvas side below 1 is taken as 1.
    TForm2d(ProjectHost& host, QSize canvasSize, QWidget* parent = nullptr);
    ~TForm2d() override;

    ProjectKind kind() const override { return ProjectKind::Project2D; }
    // The project's undo steps; clean while the project is as last saved or opened.
    QUndoStack* UndoStack() const override;
    LayerHistory& History() const { return *history_; }

    // The document and its canvas and layers.
    Project2D& Project() { return *project_; }
    ImageViewModel& View();

    // Window state.
    int ProjectWidth = 0;
    int ProjectHeight = 0;
    TLayerX* SelectedLayer() const;
    TSelectionFrame* SelectionFrame() const;
    TGridLayer* GridLayer = nullptr;

    ImageView* Image321() const { return image321_; }

    // Services of the window.
    void UpdatePreview();
    // Canvas and visible layers at 1:1 in a new ProjectWidth x ProjectHeight picture.
    QImage RenderComposite();
    void UpdateGrid();
    // The rulers take the host's present theme, or the theme given.
    void ApplyRulerColors();
    void ApplyRulerColors(const ThemeColors& theme);
    void LayoutRulers();
    // Resizes canvas and layers as the "Change Resolution" options say, then lays out and
    // refreshes the preview. Throws ProjectLimitError for a size below 1 or past the limits.
    void ChangeResolution(int width, int height);
    // Installs each layer's paint handler for its kind and lists the layers; the topmost
    // project layer ends up selected.
    void AttachLayerHandlers();
    // Rebuilds the layer list from the project.
    void RefreshLayerList();
    // Selects a layer (null: none): the frame, the layer list and the property controls follow.
    void SelectLayer(TLayerX* layer);
    // Sets the preview caption to "Preview (WxH)" and places the picture as a new project of
    // that size, an opened file or a changed resolution wants it.
    enum class PreviewRule { IconProject, ResolutionProject, OpenedFile, ChangedResolution };
    void LayoutPreview(int width, int height, PreviewRule rule);

    // Zoom in percent (the "Global Scale" spin edit).
    double Zoom() const;
    void SetZoom(double percent);
    // The zoom step after percent of the zoom keys and Ctrl+wheel (direction 1: in, -1: out).
    static double NextZoomStep(double percent, int direction);
    // Pictures dropped at a view point: each a new picture layer centred on the canvas point
    // there, the last one selected; a picture that cannot be read is reported and skipped.
    void DropPictures(const QStringList& files, const QPoint& viewPoint);

    PreviewPanel* FashionPanel1() const { return preview_; }
    NavigationBar* AdvNavBar1() const { return navBar_; }
    QTabWidget* ToolPage() const;
    QMenu* ZoomMenu() const;
    QMenu* NavigationMenu() const;
    ToolController& Tools() const { return *tools_; }
    LayerListPanel& LayerList() const { return *layerList_; }
    LayerPropertyBinder& Properties() const { return *properties_; }
    CommandPager& Pages() const { return *pager_; }

    // The layer commands (form2d_layers.cpp). Those that add a layer refuse past the
    // project's layer limit with the limit's message.
    void RenameLayerClick();
    void CopyLayerClick();
    void PasteLayerClick();
    void MoveLayerDownClick();
    void MoveLayerUpClick();
    void DeleteLayerClick();
    // "Flatten Selected Layer": asks, then flattens the selected layer into the canvas.
    void FlattenSelectedClick();
    void FlattenSelectedLayer();
    // "Flatten Layers": asks, then the canvas becomes the composite and every layer goes.
    void FlattenAllLayers();
    void NewBitmapLayerClick();
    void BitmapIntoLayerClick();
    void ExtractIconClick();
    void RotateClick();
    void EnableShadowsClick(bool checked);
    void ShadowPropertiesClick();
    // The transparent-colour swatch: the pick dialog with the composite.
    void TransparentColorClick();
    // "Save...": the Save As window with the composite or its alpha map.
    void SavePictureClick();
    // The text dialog for a new text layer (null, modal) or filled from a text layer.
    void ShowTextDialog(TLayerX* layer);
    void SetTransparentColor(const QColor& color);

    // A new bitmap layer named name (empty: "bitmap" and the layer count) from the picture,
    // its alpha taken from the grey alpha map when one is given. Throws ProjectLimitError
    // when the project is full, leaving it as it was.
    bool AddBitmapLayer(const QImage& picture, const QImage& alphaMap,
                        const QString& name) override;
    // The Delete hot key: "Delete Selected", with its question.
    void DeleteCommand() override;

    LayerToolsPanel& LayerTools() const { return *layerTools_; }
    ExportPanel& Exports() const { return *export_; }

signals:
    // "Text" or "Edit Structure ON" on a text layer: the text dialog, filled from the layer
    // (null: a new text layer, made through Tools().CreateTextLayer on OK).
    void TextDialogRequested(TLayerX* layer);
    // "Import Icon...": the studio shows the icon import dialog.
    void ImportIconRequested();

public:
    // ProjectWindow
    void RefreshTheme(const ThemeColors& colors) override;
    void ApplyPreferences(const ProjectPreferences& preferences) override;

signals:
    // "Export...": the project's alpha-map options are up to date; the studio hands the
    // picture to the export dialog.
    void ExportRequested();
    // "Send to Easy 2D...": the studio opens the transfer dialog for this window.
    void SendToEasy2DRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildLayout();
    void InstallDesktopHandling();
    bool DesktopEvent(QEvent* event);
    QWidget* BuildCentre();
    QWidget* BuildLeftColumn();

    void BuildLayerCommands();
    void FollowControlStates();
    QPointF ViewportCentre() const;
    void BMSpinEdit4Change(double value);
    void EnableLayerCommands(bool on);
    void UnitsComboChange(int index);
    void Image321MouseMove(const QPoint& pos);
    void Image321MouseLeave();
    void ChangeButtonClick();
    void PaintBackground(QImage& buffer);
    QColor CanvasColor() const;

    void RestoredFromHistory(TLayerX* touched, bool resized);
    // The layer's paint handler for its kind; a line's follows the line tool.
    void AttachHandler(TLayerX& layer);

    ProjectHost& host_;
    std::unique_ptr<Project2D> project_;
    LayerHistory* history_ = nullptr;

    CommandPager* pager_ = nullptr;
    ToolController* tools_ = nullptr;
    LayerPropertyBinder* properties_ = nullptr;

    QWidget* panel6_ = nullptr;
    RsRuler* rulers_[4] = {};
    RsRulerCorner* corners_[4] = {};
    ImageView* image321_ = nullptr;
    QLabel* displayOutText_ = nullptr;

    PreviewPanel* preview_ = nullptr;
    NavigationBar* navBar_ = nullptr;
    LayerToolsPanel* layerTools_ = nullptr;
    LayerListPanel* layerList_ = nullptr;
    ResolutionPanel* resolution_ = nullptr;
    ExportPanel* export_ = nullptr;
};
