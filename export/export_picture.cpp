#include "export/export_picture.h"

#include "layers2d/alpha_map.h"
#include "layers2d/layer_operations.h"
#include "layers2d/paint_handlers.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_composite.h"
#include "layers2d/project_file_2d.h"

#include <QDateTime>

ExportPicture MakeExportPicture(Project2D& project)
{
    ExportPicture picture;
    picture.image = RenderComposite(project, project.Size())
                        .convertToFormat(QImage::Format_RGB32)
                        .convertToFormat(QImage::Format_ARGB32);
    picture.alphaMap = RenderAlphaMap(picture.image, project);
    return picture;
}

std::unique_ptr<Project2D> ProjectAtSize(const Project2D& project, QSize size)
{
    // The project file's own writer and reader make the copy, so every stored field comes
    // along exactly as a saved and reopened project would have it.
    auto copy = std::make_unique<Project2D>();
    Read2DProjectArchive(*copy,
                         Build2DProjectArchive(project, QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
    copy->alphaMap = project.alphaMap;
    AttachPaintHandlers(copy->Content());
    if (size != copy->Size())
        ResizeCanvas(copy->Content(), size.width(), size.height(), true, true, true, clWhite);
    return copy;
}
