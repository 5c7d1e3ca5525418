#pragma once
// Widget tests of the 3D window skip where the display gives its view no OpenGL context.
#include "editor3d/form3d.h"
#include "editor3d/scene_viewer.h"

#include <QOpenGLContext>
#include <QTest>

inline constexpr const char* kNoGlContext = "No OpenGL context for a QOpenGLWidget on this display.";

// Waits until `window` (the 3D window or what holds it) is on screen; then whether the 3D
// window's view got a working context.
inline bool ShownWithContext(QWidget& window, Tform3d& form)
{
    return QTest::qWaitForWindowExposed(&window) && form.Scn()->context() &&
           form.Scn()->context()->isValid();
}
