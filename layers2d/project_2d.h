#pragma once
// Project2D: the document of a 2D project: the canvas, the layers over it and the window's
// alpha-map options. The 2D window owns one and its view displays it; the project file, the
// composite, the command-line tool and the export read it. Nothing here knows a widget, a zoom
// or an overlay: views paint the project at their own mapping (project_composite.h).
//
//   Project2D project;
//   project.Content().SetBitmap(canvas);           // the canvas sets the project size
//   TLayerX* layer = TLayerX::Create(project.Content());
//   QImage picture = RenderComposite(project, project.Size());

#include "layers2d/layer.h"
#include "platform/graphics2d/color.h"
#include "platform/graphics2d/image_view_model.h"

#include <QObject>
#include <QSize>
#include <vector>

// The "As 32 bit. Icon:" choices of the window, which the export and the picture save use.
struct AlphaMapOptions {
    bool generate = true;              // off: the alpha map is opaque white
    bool onlyTransparentColor = false; // a mask of the transparent colour only
    bool includeObjectTransparency = false;
    bool includeBackground = true;
    TColor transparentColor = clBlack;
    friend bool operator==(const AlphaMapOptions&, const AlphaMapOptions&) = default;
};

class Project2D : public QObject {
    Q_OBJECT
public:
    // An empty project: no canvas, no layers.
    explicit Project2D(QObject* parent = nullptr);
    ~Project2D() override;

    // Canvas and layers. Its own zoom and scroll stay at 1:1: views keep theirs.
    ImageViewModel& Content() { return content_; }
    const ImageViewModel& Content() const { return content_; }
    // The canvas picture, Format_ARGB32; its size is the project size.
    QImage& Canvas() { return content_.Bitmap(); }
    const QImage& Canvas() const { return content_.Bitmap(); }
    QSize Size() const { return content_.Bitmap().size(); }
    // The project's layers, bottom first.
    std::vector<TLayerX*> Layers() const { return LayersOf(content_); }

    AlphaMapOptions alphaMap;

signals:
    // Something the composite shows changed.
    void Changed();
    // Layers were added, removed or moved.
    void LayersChanged();

private:
    ImageViewModel content_;
};
