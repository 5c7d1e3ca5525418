#pragma once

#include <QIcon>
#include <functional>

// An icon that is made the first time it is drawn or measured, and from then on is exactly
// the icon the function returned. Building the style's standard icons decodes several PNG
// sizes each (and loads the picture plugins to identify them); the window should not wait
// for that before its first frame, least of all for icons on pages not shown yet.
// The icon never counts as null: use it for functions that always make a picture.
QIcon LazyIcon(std::function<QIcon()> make);
