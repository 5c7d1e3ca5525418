#pragma once

// Creating objects by kind, and the kinds' names as the streams write them.

#include "platform/scene3d/scene_object.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orlanda::scene3d {

// A new object of the kind with its default parameters; null for ObjectKind::Root.
std::unique_ptr<SceneObject> createObject(ObjectKind kind);

// Stable lower-case names ("sphere", "extrusion", ...), used by the streams.
QString kindName(ObjectKind kind);
std::optional<ObjectKind> kindFromName(const QString& name);

// Every kind a scene can hold (all but the root).
std::vector<ObjectKind> allObjectKinds();

} // namespace orlanda::scene3d
