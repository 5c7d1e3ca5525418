#pragma once
// The picture a 2D project hands to the export: its composite and its alpha map, made the same
// way for the 2D window's "Export...", the dialog's "Get current" and the command-line tool.

#include <QImage>
#include <QSize>
#include <memory>

class Project2D;

struct ExportPicture {
    QImage image;    // canvas and visible layers at 1:1, opaque, Format_ARGB32
    QImage alphaMap; // grey, white = opaque, Format_ARGB32; opaque white without "generate"
};

// The composite and alpha map of the project at its own size, with its own alpha-map
// options. The project is left as it was.
ExportPicture MakeExportPicture(Project2D& project);

// A copy of the project in memory, its layers' paint handlers installed, changed to the size
// as the 2D window's "Change" does with "Resize" and "Resize proportionaly" checked: the
// canvas is stretched and the vector layers are drawn anew at the new size, so small sizes
// stay sharp. Throws ProjectLimitError for a size below 1 or past ProjectLimits.
std::unique_ptr<Project2D> ProjectAtSize(const Project2D& project, QSize size);
