#pragma once

#include <QWidget>

#include <array>
#include <functional>

class ColorSwatch;
class MaterialPreview;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class SpinEdit;

namespace orlanda::scene3d {
struct FaceProperties;
struct LibMaterial;
class SceneDocument;
} // namespace orlanda::scene3d

// The controls of one face ("Front Properties" or "Back Properties").
struct FaceControls {
    ColorSwatch* ambient = nullptr;
    ColorSwatch* diffuse = nullptr;
    ColorSwatch* specular = nullptr;
    ColorSwatch* emission = nullptr;
    QComboBox* polygonMode = nullptr;
    SpinEdit* shininess = nullptr;
    SpinEdit* alpha = nullptr;
};

// The "Material" page: the list of the library's materials with New and Delete, the
// spinning preview with Assign and UnLink, and the settings of the chosen material (the
// list's current entry), each written into it at once. Without a chosen material the
// controls change nothing.
class MaterialPage : public QWidget {
    Q_OBJECT
public:
    explicit MaterialPage(orlanda::scene3d::SceneDocument& document, QWidget* parent = nullptr);

    // Refills the list from the library (the document's material marks follow it) and makes
    // its first entry current.
    void FillMaterialList();
    // The library material of the list's current entry, or null.
    orlanda::scene3d::LibMaterial* ChosenMaterial() const;
    // Shows the chosen material in the preview and the controls.
    void FillSettings();
    // Loads the texture picture named in the file field into the chosen material; a picture
    // that cannot be read goes to the error hook and changes nothing.
    void LoadTexture();

    void NewMaterial();
    void DeleteMaterial();
    void AssignMaterial();
    void UnlinkMaterial();

    // Runs after "Texture Enabled" changed: the main viewer reloads its textures.
    std::function<void()> texturesChanged;

    QComboBox* materialList() const { return list_; }
    MaterialPreview* preview() const { return preview_; }
    const FaceControls& face(int side) const { return faces_[size_t(side)]; }

signals:
    // Objects changed their material link.
    void objectsChanged();
    // The library or the links changed: an undo step of that name; a non-empty merge key
    // merges it with the next step of the same control on the same material.
    void edited(const QString& step, const QString& mergeKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildListPanel();
    QWidget* buildPreviewPanel();
    QWidget* buildBasicPanel();
    QWidget* buildFacePanel(int side);
    QWidget* buildTexturePanel();
    QWidget* buildCoordinatesPanel();
    void fillFace(int side, const orlanda::scene3d::FaceProperties& face);
    // Runs an edit on the chosen material and tells the library; nothing while filling.
    void edit(const std::function<void(orlanda::scene3d::LibMaterial&)>& change);
    void browseTexture();

    orlanda::scene3d::SceneDocument& document_;
    bool filling_ = false;
    QComboBox* list_ = nullptr;
    MaterialPreview* preview_ = nullptr;
    QToolButton* spin_ = nullptr;
    QComboBox* blending_ = nullptr;
    QCheckBox* noLighting_ = nullptr;
    QCheckBox* ignoreFog_ = nullptr;
    std::array<FaceControls, 2> faces_;
    QLineEdit* textureFile_ = nullptr;
    QCheckBox* textureEnabled_ = nullptr;
    SpinEdit* brightness_ = nullptr;
    SpinEdit* gamma_ = nullptr;
    QComboBox* mapping_ = nullptr;
    QComboBox* magFilter_ = nullptr;
    QComboBox* minFilter_ = nullptr;
    QComboBox* textureMode_ = nullptr;
    QComboBox* wrap_ = nullptr;
    std::array<SpinEdit*, 3> offset_{};
    std::array<SpinEdit*, 3> scale_{};
};
