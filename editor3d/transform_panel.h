#pragma once

#include <QWidget>

#include <array>

class CollapsiblePanel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace orlanda::scene3d {
class SceneDocument;
}

// The "Transformations" and "Reset" panels of the Create page: nine number fields with two
// decimals (position, rotation as pitch, turn and roll, scale), three rotation sliders, and
// the four reset buttons. Filling the panel from the primary object sets the document's
// updating-panel flag, so the slider moves it causes write nothing back.
class TransformPanel : public QWidget {
    Q_OBJECT
public:
    explicit TransformPanel(orlanda::scene3d::SceneDocument& document, QWidget* parent = nullptr);

    void RefreshTransformPanel();
    void ApplyTransformPanel();

    // Fields in order position X, Y, Z, rotation X, Y, Z, scale X, Y, Z.
    QLineEdit* field(int index) const { return fields_[size_t(index)]; }
    QSlider* slider(int index) const { return sliders_[size_t(index)]; }
    CollapsiblePanel* transformations() const { return transformations_; }
    CollapsiblePanel* reset() const { return reset_; }

signals:
    // Objects were changed by the panel.
    void changed();
    // An undo step: its name and, for edits that merge with the next of the same control on
    // the same objects, a merge key (else empty).
    void edited(const QString& step, const QString& mergeKey);

private:
    void showGroup(int first, const QString& text);
    void resetTransformations();
    void resetScale();
    void resetRotations();

    orlanda::scene3d::SceneDocument& document_;
    std::array<QLineEdit*, 9> fields_{};
    std::array<QSlider*, 3> sliders_{};
    CollapsiblePanel* transformations_;
    CollapsiblePanel* reset_;
};
