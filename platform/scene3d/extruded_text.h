#pragma once

// Text turned into a solid: the glyph outlines of Text in Font fill the XY plane (one em
// is one unit high, whatever the font's size; the baseline starts at the origin) and are
// pushed back by Extrusion along -Z. The front faces +Z. Glyph outlines need a
// QGuiApplication (the font database).

#include "platform/scene3d/scene_object.h"

#include <QFont>

namespace orlanda::scene3d {

class ExtrudedText : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(float Extrusion READ extrusion WRITE setExtrusion)

public:
    static constexpr int kMaxTextLength = 4096;

    ExtrudedText();
    ObjectKind kind() const override { return ObjectKind::ExtrudedText; }
    qint64 meshSizeEstimate() const override;

    QString text() const { return m_text; }
    void setText(const QString& text); // cut to kMaxTextLength
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    float extrusion() const { return m_extrusion; }
    void setExtrusion(float depth);

protected:
    void buildMesh(Mesh& mesh) const override;

private:
    QString m_text;
    QFont m_font;
    float m_extrusion = 0.0f;
};

} // namespace orlanda::scene3d
