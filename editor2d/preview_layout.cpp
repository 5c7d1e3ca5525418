#include "editor2d/preview_layout.h"

namespace {

// Space the caption and the margins take from the panel.
constexpr int CaptionAllowance = 25;
constexpr int StretchLeft = 10;
constexpr int StretchTop = 35;
constexpr int StretchWidthLoss = 20;
constexpr int StretchHeightLoss = 45;

int CentredLeft(int picture, int panel)
{
    return panel / 2 - picture / 2;
}

} // namespace

PreviewPlacement IconProjectPreview(QSize project, QSize panel)
{
    PreviewPlacement placement;
    placement.panelVisible =
        project.width() < panel.width() && project.height() < panel.height() - CaptionAllowance;
    placement.geometry = QRect(CentredLeft(project.width(), panel.width()),
                               CentredLeft(project.height(), panel.height()) + 10, project.width(),
                               project.height());
    return placement;
}

PreviewPlacement FittedPreview(QSize project, QSize panel, int centreDrop)
{
    PreviewPlacement placement;
    int left, top, width, height;
    // Each axis is placed by its own rule, so a stretched axis keeps its margin even when the
    // other one is centred.
    if (project.width() < panel.width()) {
        width = project.width();
        left = CentredLeft(project.width(), panel.width());
    } else {
        width = panel.width() - StretchWidthLoss;
        left = StretchLeft;
        placement.stretch = true;
    }
    if (project.height() < panel.height() - CaptionAllowance) {
        height = project.height();
        top = CentredLeft(project.height(), panel.height()) + centreDrop;
    } else {
        height = panel.height() - StretchHeightLoss;
        top = StretchTop;
        placement.stretch = true;
    }
    placement.geometry = QRect(left, top, width, height);
    return placement;
}
