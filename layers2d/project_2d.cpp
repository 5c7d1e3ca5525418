/*
 * Forwards the content's repaint and layer-change signals as the project's own, and disconnects
 * them on destruction.
 */
#include "layers2d/project_2d.h"

Project2D::Project2D(QObject* parent) : QObject(parent)
{
    connect(&content_, &ImageViewModel::RepaintRequested, this, &Project2D::Changed);
    connect(&content_, &ImageViewModel::LayersChanged, this, &Project2D::LayersChanged);
}

Project2D::~Project2D()
{
    disconnect(&content_, nullptr, this, nullptr);
}
