#pragma once
// TfrmRender: the "Render Scene" tool window. It renders the active 3D project at 48x48,
// 32x32, 16x16 or a custom size (RenderSceneAt: supersampled, filtered, widened, keyed),
// shows the fixed sizes in three small previews and the custom size in a window of its own,
// and hands colour and alpha to the export dialog. Created once at start-up, stay-on-top,
// hidden when closed; it keeps its settings and results until reset.
//
// It knows no 3D window: the studio tells it how to find the active page and its scene.
//
//   render->ActivePage = [&] { return mainWindow.Pager()->currentIndex(); };
//   render->ActiveScene = [&]() -> std::optional<RenderSource> { ... };
//   render->ShowRenderScene();   // the 3D window's "Render Scene"

#include "export/export_scene_render.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

namespace orlanda::scene3d {
class SceneDocument;
}

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class SpinEdit;
class TfrmExport;

// The active 3D project as the dialog renders it.
struct RenderSource {
    orlanda::scene3d::SceneDocument* document = nullptr;
    QSize viewerSize{600, 480};
    QColor sceneBackground = Qt::black;
    bool sceneBackgroundIsSystemColor = false;
    bool faceCulling = false;
    std::function<void()> repaint; // the viewer, once the render is done
};

class TfrmRender : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRender(QWidget* parent = nullptr);
    ~TfrmRender() override;

    // Set by the studio.
    std::function<int()> ActivePage;                          // -1 without pages
    std::function<std::optional<RenderSource>()> ActiveScene; // none: no 3D project active
    std::function<TfrmExport*()> ExportDialog;                // none: no export dialog

    // The project tab the settings belong to; -1 = none.
    int BoundPage = -1;
    bool Custom = false;
    int TargetWidth = 48;
    int TargetHeight = 48;
    float HorizontalScale = 0.15f;
    // The colour of the last render's background and key.
    QColor BackgroundColor = Qt::black;
    QImage ColorResult;
    QImage AlphaResult;

    // "Render Scene" of a 3D project: shows the dialog, binds it to the active page or asks
    // whether to reset for another project, and disables "Export" until the next render.
    void ShowRenderScene();
    // The settings of a new dialog: previews white, "48x48", "Linear", scale 0.15, 400 x 300,
    // the scene background box unchecked.
    void ResetRenderSettings();
    // Renders the active 3D project into ColorResult and AlphaResult (and the preview target)
    // with the dialog's settings; false, with a message, when no 3D project is active. The
    // background is the scene's own when sceneBackground is set, else black; the first form
    // takes it from the dialog's check box.
    bool RenderAt(int width, int height);
    bool RenderAt(int width, int height, bool sceneBackground);

    bool SceneBackground() const;
    RenderFilter Filter() const;

    // The buttons.
    void RenderClick();
    void ShowPreviewClick();
    void ExportClick();

private:
    void BuildLayout();
    void ChooseFixedSize(int size);
    void ChooseCustom();
    void ShowScale(int position);
    QLabel* PreviewFor(int size) const;

    QRadioButton* sizes_[4] = {};
    QLabel* previews_[3] = {}; // 48, 32, 16
    QLabel* widthLabel_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    SpinEdit* width_ = nullptr;
    SpinEdit* height_ = nullptr;
    QPushButton* showPreview_ = nullptr;
    QComboBox* filter_ = nullptr;
    QCheckBox* sceneBackground_ = nullptr;
    QLabel* scaleCaption_ = nullptr;
    QSlider* scale_ = nullptr;
    QLabel* scaleValue_ = nullptr;
    QPushButton* render_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* close_ = nullptr;
    // The preview RenderAt also draws into: set only while "Render" renders a fixed size.
    QLabel* previewTarget_ = nullptr;
};
