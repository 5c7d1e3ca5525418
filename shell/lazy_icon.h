#pragma once

#include <QIcon>
#include <QStyle>
#include <functional>

// An icon that is made the first time it is drawn or measured, and from then on is exactly
// the icon the function returned. Building the style's standard icons decodes several PNG
// sizes each (and loads the picture plugins to identify them); the window should not wait
// for that before its first frame, least of all for icons on pages not shown yet.
// The icon never counts as null: use it for functions that always make a picture.
QIcon LazyIcon(std::function<QIcon()> make);

// The application style's standard picture, made when first shown. Where that style would
// take Qt's own pictures (Fusion with no icon theme), they are read as PNG by name.
QIcon LazyStandardIcon(QStyle::StandardPixmap picture);

// The icon theme's picture of that name, or the standard picture where the theme has none;
// made when first shown.
QIcon LazyThemeIcon(const QString& name, QStyle::StandardPixmap fallback);
