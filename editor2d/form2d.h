#pragma once
// TForm2d: the window of one 2D project, living in a page of the main window's pager.
//
// It owns the canvas and its layers (the model of the view Image321), the grid overlay, the
// preview, the rulers and the controls of the command pages, the tool column and the
// navigation panels. The creator gives the canvas size and sets ProjectWidth and
// ProjectHeight afterwards; the rest of the studio is reached through the host.

#include "layers2d/layer.h"
#include "platform/widgets/grid_layer.h"
#include "projects/project_host.h"
#include "projects/project_window.h"

#include <QImage>
#include <QPointer>

class ImageView;
class ImageViewModel;
class NavigationBar;
class NavigationPanel;
class PreviewPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class RsRuler;
class RsRulerCorner;
class SpinEdit;
class TCustomLayer;
class TGridLayer;
class TLayerX;
class RibbonGroup;

class TForm2d : public ProjectWindow {
    Q_OBJECT
public:
    // The host is not owned and must outlive the window. A canvas side below 1 is taken as 1.
    TForm2d(ProjectHost& host, QSize canvasSize, QWidget* parent = nullptr);
    ~TForm2d() override;

    ProjectKind kind() const override { return ProjectKind::Project2D; }

    // Project state.
    int ProjectWidth = 0;
    int ProjectHeight = 0;
    QPointer<TLayerX> SelectedLayer;
    QPointer<TCustomLayer> SelectionFrame;
    TGridLayer* GridLayer = nullptr;
    QPointer<TLayerX> StructureLayer;

    ImageView* Image321() const { return image321_; }
    ImageViewModel& View();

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
    // refreshes the preview. Throws std::invalid_argument for a size below 1.
    void ChangeResolution(int width, int height);
    // Installs each layer's paint handler for its kind.
    void AttachLayerHandlers();
    // Sets the preview caption to "Preview (WxH)" and places the picture as a new project of
    // that size, an opened file or a changed resolution wants it.
    enum class PreviewRule { IconProject, ResolutionProject, OpenedFile, ChangedResolution };
    void LayoutPreview(int width, int height, PreviewRule rule);

    // Zoom in percent (the "Global Scale" spin edit).
    double Zoom() const;
    void SetZoom(double percent);

    PreviewPanel* FashionPanel1() const { return preview_; }
    NavigationBar* AdvNavBar1() const { return navBar_; }
    QTabWidget* ToolPage() const { return toolPage_; }
    QMenu* ZoomMenu() const { return zoomMenu_; }
    QMenu* NavigationMenu() const;

    // ProjectWindow
    void RefreshTheme(const ThemeColors& colors) override;
    void ApplyPreferences(const ProjectPreferences& preferences) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Building the controls (form2d_controls.cpp).
    void BuildLayout();
    QWidget* BuildCommandPager();
    void BuildBasicPage(RibbonGroup* scale, RibbonGroup* grid, RibbonGroup* units);
    QWidget* BuildToolColumn();
    QWidget* BuildCentre();
    QWidget* BuildLeftColumn();
    void BuildLayerToolsPanel(NavigationPanel* panel);
    void BuildLayersListPanel(NavigationPanel* panel);
    void BuildResolutionPanel(NavigationPanel* panel);
    void BuildExportPanel(NavigationPanel* panel);

    // Handlers.
    void BMSpinEdit4Change(double value);
    void ZoomMenuClick(const QString& caption);
    void UnitsComboChange(int index);
    void Image321MouseMove(const QPoint& pos);
    void Image321MouseLeave();
    void ChangeButtonClick();
    void PaintBackground(QImage& buffer);
    QColor CanvasColor() const;

    ProjectHost& host_;

    QTabWidget* toolPage_ = nullptr;
    SpinEdit* zoomEdit_ = nullptr;
    QMenu* zoomMenu_ = nullptr;
    QToolButton* showGrid_ = nullptr;
    QComboBox* unitsCombo_ = nullptr;
    SpinEdit* segmentsEdit_ = nullptr;
    QToolButton* selectTool_ = nullptr;

    QWidget* panel6_ = nullptr;
    RsRuler* rulers_[4] = {};
    RsRulerCorner* corners_[4] = {};
    ImageView* image321_ = nullptr;
    QLabel* displayOutText_ = nullptr;

    PreviewPanel* preview_ = nullptr;
    NavigationBar* navBar_ = nullptr;
    QWidget* layersListSection_ = nullptr;
    QListWidget* layersList_ = nullptr;

    QCheckBox* resizeBackground_ = nullptr;
    QCheckBox* includeAntialiasing_ = nullptr;
    QCheckBox* resizeLayers_ = nullptr;
    QRadioButton* size16_ = nullptr;
    QRadioButton* size32_ = nullptr;
    QRadioButton* size48_ = nullptr;
    QRadioButton* sizeCustom_ = nullptr;
    SpinEdit* customWidth_ = nullptr;
    SpinEdit* customHeight_ = nullptr;
    QComboBox* outputFormat_ = nullptr;
};
