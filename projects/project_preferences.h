#pragma once

#include <QColor>

#include <array>

// The user's preferences as the project windows read them: a value made from the settings,
// so an editor never sees the preferences dialog.
struct ProjectPreferences {
    // Fill of a new canvas and of the area a growing canvas adds (opaque).
    QColor canvasColor;
    // The two checkerboard colours around the canvas ("vb_a", "vb_b").
    QColor viewportColorA;
    QColor viewportColorB;
    QColor gridColor2d;
    QColor cpBrushColor;
    QColor cpBorderColor;
    QColor selBrushColor;
    QColor selEdgeColor;
    QColor gridColor3d;
    QColor gridBoldColor3d;
    bool faceCulling = false;
    // The 3D editor's mouse intensities: move, rotate and scale manipulator, camera rotate,
    // zoom, translate and pan (higher is slower).
    std::array<double, 7> mouseIntensities{1, 1, 1, 1, 1, 1, 1};
};
