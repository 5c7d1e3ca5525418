#pragma once

#include <QColor>

#include <array>

// The user's preferences as the project windows read them: a value made from the settings,
// so an editor never sees the preferences dialog.
struct ProjectPreferences {
    // The 3D editor's mouse intensities, in the settings file's order.
    enum Intensity {
        MoveManipulator,
        RotateManipulator,
        ScaleManipulator,
        CameraRotate,
        CameraZoom,
        CameraTranslate,
        CameraPan,
        IntensityCount
    };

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
    // Higher is slower.
    std::array<double, IntensityCount> mouseIntensities{1, 1, 1, 1, 1, 1, 1};
};
