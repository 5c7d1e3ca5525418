#pragma once
// A small 2D project for the export's tests: a black canvas with one ellipse filled with a
// gradient in the middle, so that its alpha map (black as transparent colour, background
// included) is transparent at the corners and opaque in the centre.

#include "layers2d/layer.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"

#include <QImage>
#include <QSize>

inline TLayerX* AddGradientEllipse(Project2D& project)
{
    const QSize size = project.Size();
    TLayerX* layer = TLayerX::Create(project.Content());
    layer->layername = QStringLiteral("Ellipse1");
    layer->shapetype = ShapeKind::Ellipse;
    layer->OnPaint = PaintHandlerForKind(ShapeKind::Ellipse);
    layer->SetScaled(true);
    layer->SetLocation(
        {size.width() * 0.125, size.height() * 0.125, size.width() * 0.875, size.height() * 0.875});
    layer->fwidth2d = size.width();
    layer->fheight2d = size.height();
    layer->xpfill = true;
    layer->gradient.setStyle(static_cast<TGradientStyle>(1));
    layer->gradient.setColorbegin(0x20C0F0);
    layer->gradient.setColorend(0x603010);
    return layer;
}

inline void BuildEllipseProject(Project2D& project, QSize size)
{
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(qRgb(0, 0, 0));
    project.Content().SetBitmap(canvas);
    AddGradientEllipse(project);
}
