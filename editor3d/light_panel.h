#pragma once

#include "platform/scene3d/light_source.h"

#include <QPointer>
#include <QWidget>

class ColorSwatch;
class QCheckBox;
class QLineEdit;
class QMenu;

namespace orlanda::scene3d {
class SceneDocument;
}

// The light panel of the Edit page: the selected light's name, its specular, diffuse and
// ambient colours and its Shining switch, each written into the light at once. Also owns
// the light menu of "Show Light Properties", listing every light of the scene.
class LightPanel : public QWidget {
    Q_OBJECT
public:
    explicit LightPanel(orlanda::scene3d::SceneDocument& document, QWidget* parent = nullptr);

    // Forgets the selected light and hides; when the primary object carries a light, that
    // light becomes the selected one and the panel shows it. True when shown.
    bool ShowLightPanel();
    orlanda::scene3d::LightSource* SelectedLight() const { return light_; }

    // Refills the light menu (depth first, in child order) and opens it at the pointer.
    void ShowLightMenu();
    QMenu* LightMenu() const { return menu_; }

    QLineEdit* nameEdit() const { return name_; }
    ColorSwatch* specular() const { return specular_; }
    ColorSwatch* diffuse() const { return diffuse_; }
    ColorSwatch* ambient() const { return ambient_; }
    QCheckBox* shining() const { return shining_; }

signals:
    // A light was chosen from the menu; its carrier is the primary object now.
    void lightChosen();
    // The light was changed: an undo step of that name.
    void edited(const QString& step);

private:
    void chooseLight(const QString& name);

    orlanda::scene3d::SceneDocument& document_;
    QPointer<orlanda::scene3d::LightSource> light_;
    QLineEdit* name_;
    ColorSwatch* specular_;
    ColorSwatch* diffuse_;
    ColorSwatch* ambient_;
    QCheckBox* shining_;
    QMenu* menu_;
};
