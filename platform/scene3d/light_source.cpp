/*
 * Stores a light's settings, forcing them into their allowed ranges, and works out where and along
 * which direction the renderer places the light in world space. The world values come from the
 * object's absolute matrix and position, so they follow any parent's transform.
 */
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/vector_math.h"

#include <algorithm>

namespace orlanda::scene3d {

void LightSource::setLightStyle(LightStyle style)
{
    setParam(m_style, style);
}

void LightSource::setAmbient(const QVector4D& color)
{
    setParam(m_ambient, color);
}

void LightSource::setDiffuse(const QVector4D& color)
{
    setParam(m_diffuse, color);
}

void LightSource::setSpecular(const QVector4D& color)
{
    setParam(m_specular, color);
}

void LightSource::setShining(bool shining)
{
    setParam(m_shining, shining);
}

void LightSource::setConstAttenuation(float value)
{
    setParam(m_constAttenuation, std::max(value, 0.0f));
}

void LightSource::setLinearAttenuation(float value)
{
    setParam(m_linearAttenuation, std::max(value, 0.0f));
}

void LightSource::setQuadraticAttenuation(float value)
{
    setParam(m_quadraticAttenuation, std::max(value, 0.0f));
}

void LightSource::setSpotCutOff(float degrees)
{
    // The cone is at most a half space; anything wider means "no cone".
    const float cutOff = degrees > 90.0f ? 180.0f : std::max(degrees, 0.0f);
    // Example: 120 becomes 180, -5 becomes 0 and 45 is kept.
    setParam(m_spotCutOff, cutOff);
}

void LightSource::setSpotExponent(float value)
{
    setParam(m_spotExponent, std::clamp(value, 0.0f, 128.0f));
}

void LightSource::setSpotDirection(const QVector3D& direction)
{
    // Ignoring a null direction keeps the stored spot direction always non-null.
    if (!direction.isNull())
        setParam(m_spotDirection, direction);
}

QVector4D LightSource::worldLightPosition() const
{
    // The w 0 vector points opposite the way the light shines, toward where it comes from.
    if (m_style == LightStyle::Parallel)
        return QVector4D(-worldSpotDirection(), 0.0f);
    return QVector4D(absolutePosition(), 1.0f);
}

QVector3D LightSource::worldSpotDirection() const
{
    const QVector3D d = unit(absoluteMatrix().mapVector(m_spotDirection));
    // When the mapped direction comes out null, the default -Z direction is used, so the result
    // always has unit length.
    return d.isNull() ? QVector3D(0.0f, 0.0f, -1.0f) : d;
}

} // namespace orlanda::scene3d
