#pragma once
// Where the preview picture goes inside its panel for a project of a given size. The picture
// keeps the project's size when it fits and is centred (a little below the middle, leaving
// room for the caption); an axis that does not fit is stretched over the panel instead. A
// rule that cannot fit the picture may hide the whole panel.

#include <QRect>
#include <QSize>

struct PreviewPlacement {
    QRect geometry;       // of the picture, in panel coordinates
    bool stretch = false; // the picture is stretched over its geometry
    bool panelVisible = true;
};

// A new icon project: the panel is hidden when the picture is as wide as the panel or as high
// as the panel less its caption; the picture is never stretched.
PreviewPlacement IconProjectPreview(QSize project, QSize panel);

// A new resolution project or an opened file (centred 10 px below the middle), and a change
// of resolution (centred on the middle): axes that do not fit are stretched to the panel
// less its margins, starting at (10, 35).
PreviewPlacement FittedPreview(QSize project, QSize panel, int centreDrop);
