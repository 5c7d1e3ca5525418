#pragma once

// Moving a camera with the mouse: around its target, towards it, over the ground and in
// its own frame. Positions are worked out in world coordinates and stored in the
// coordinates of the camera's (and the target's) parent.

#include "platform/scene3d/camera.h"

namespace orlanda::scene3d {

// The camera never gets closer than this (radians) to looking straight along its up vector.
constexpr float kOrbitPoleMargin = 0.025f;

// Turns the camera around its target (or the point it looks at) by `turnDegrees` around its
// up vector and raises it by `pitchDegrees` towards the up vector, keeping the distance.
// The angle between the up vector and the line from the camera to its target stays within
// kOrbitPoleMargin .. pi - kOrbitPoleMargin, so the camera never passes over the top or
// under the bottom. The camera keeps looking at the target.
void orbitAroundTarget(Camera& camera, float pitchDegrees, float turnDegrees);

// New position = target + ratio * (camera - target); only the camera moves.
void adjustDistanceToTarget(Camera& camera, float ratio);
float distanceToTarget(const Camera& camera);

// Ratios for zooming: 1.1 for every 17 pixels dragged upwards (divided by the mouse
// intensity), and 1.1 per wheel notch of 120.
float dragZoomRatio(float upwardPixels, float intensity);
float wheelZoomRatio(int wheelDelta);

// A move over the ground plane for a screen delta: with f = target - camera (or the
// camera's direction without a target), l the length of (f.x, f.z), k = ratio when
// l <= 1e-10 and ratio / l otherwise, a = deltaX k and b = deltaY k, the result is
// (-f.z a + f.x b, 0, f.z b + f.x a).
QVector3D groundDelta(const Camera& camera, float deltaX, float deltaY, float ratio);

// Moves the camera, or its target, along the camera's viewing direction, its right and
// its up vector.
void moveInEyeSpace(Camera& camera, float forward, float right, float up);
void moveTargetInEyeSpace(Camera& camera, float forward, float right, float up);

} // namespace orlanda::scene3d
