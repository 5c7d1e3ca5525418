#pragma once

// A light: omni (shines in all directions from its position), spot (a cone around its
// spot direction) or parallel (from infinitely far, along its spot direction). It draws
// nothing itself; the renderer uses the first lights that shine.

#include "platform/scene3d/scene_object.h"

namespace orlanda::scene3d {

class LightSource : public SceneObject {
    Q_OBJECT
    Q_PROPERTY(LightStyle LightStyle READ lightStyle WRITE setLightStyle)
    Q_PROPERTY(QVector4D Ambient READ ambient WRITE setAmbient)
    Q_PROPERTY(QVector4D Diffuse READ diffuse WRITE setDiffuse)
    Q_PROPERTY(QVector4D Specular READ specular WRITE setSpecular)
    Q_PROPERTY(bool Shining READ isShining WRITE setShining)
    Q_PROPERTY(float ConstAttenuation READ constAttenuation WRITE setConstAttenuation)
    Q_PROPERTY(float LinearAttenuation READ linearAttenuation WRITE setLinearAttenuation)
    Q_PROPERTY(float QuadraticAttenuation READ quadraticAttenuation WRITE setQuadraticAttenuation)
    Q_PROPERTY(float SpotCutOff READ spotCutOff WRITE setSpotCutOff)
    Q_PROPERTY(float SpotExponent READ spotExponent WRITE setSpotExponent)
    Q_PROPERTY(QVector3D SpotDirection READ spotDirection WRITE setSpotDirection)

public:
    enum class LightStyle { Omni, Spot, Parallel };
    Q_ENUM(LightStyle)

    LightSource() = default;
    ObjectKind kind() const override { return ObjectKind::LightSource; }
    bool drawsMesh() const override { return false; }

    LightStyle lightStyle() const { return m_style; }
    void setLightStyle(LightStyle style);
    QVector4D ambient() const { return m_ambient; }
    void setAmbient(const QVector4D& color);
    QVector4D diffuse() const { return m_diffuse; }
    void setDiffuse(const QVector4D& color);
    QVector4D specular() const { return m_specular; }
    void setSpecular(const QVector4D& color);
    bool isShining() const { return m_shining; }
    void setShining(bool shining);
    // Light falls off as 1 / (constant + linear d + quadratic d^2); never negative.
    float constAttenuation() const { return m_constAttenuation; }
    void setConstAttenuation(float value);
    float linearAttenuation() const { return m_linearAttenuation; }
    void setLinearAttenuation(float value);
    float quadraticAttenuation() const { return m_quadraticAttenuation; }
    void setQuadraticAttenuation(float value);
    // Half the spot cone's angle in degrees, 0..90; 180 lights every direction.
    float spotCutOff() const { return m_spotCutOff; }
    void setSpotCutOff(float degrees);
    float spotExponent() const { return m_spotExponent; } // 0..128
    void setSpotExponent(float value);
    QVector3D spotDirection() const { return m_spotDirection; } // in the light's own space
    void setSpotDirection(const QVector3D& direction);          // null is ignored

    // Where the renderer puts it: world position (w 1), or the direction the light comes
    // from (w 0) for a parallel light.
    QVector4D worldLightPosition() const;
    QVector3D worldSpotDirection() const; // unit length

protected:
    void buildMesh(Mesh&) const override {}

private:
    LightStyle m_style = LightStyle::Omni;
    QVector4D m_ambient{0.0f, 0.0f, 0.0f, 1.0f};
    QVector4D m_diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    QVector4D m_specular{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_shining = true;
    float m_constAttenuation = 1.0f;
    float m_linearAttenuation = 0.0f;
    float m_quadraticAttenuation = 0.0f;
    float m_spotCutOff = 180.0f;
    float m_spotExponent = 0.0f;
    QVector3D m_spotDirection{0.0f, 0.0f, -1.0f};
};

} // namespace orlanda::scene3d
