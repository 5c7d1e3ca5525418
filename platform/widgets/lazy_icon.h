#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QStringList>
#include <QStyle>
#include <functional>

// An icon that is made the first time it is drawn or measured, and from then on is exactly
// the icon the function returned. Building the style's standard icons decodes several PNG
// sizes each (and loads the picture plugins to identify them); the window should not wait
// for that before its first frame, least of all for icons on pages not shown yet.
// The icon never counts as null: use it for functions that always make a picture.
QIcon LazyIcon(std::function<QIcon()> make);

// The application style's standard picture, made when first shown. Where that style would
// take Qt's own pictures (Fusion with no icon theme), only the size drawn is read, as PNG.
QIcon LazyStandardIcon(QStyle::StandardPixmap picture);

// The icon theme's picture of that name, or the standard picture where the theme has none;
// made when first shown.
QIcon LazyThemeIcon(const QString& name, QStyle::StandardPixmap fallback);

// With no icon theme of the user's own, Qt looks pictures up in its fallback theme (hicolor),
// parsing that theme's whole index first: a quarter of the studio's start under X11, for a theme
// that seldom holds such pictures. Once deferred, pictures made while the fallback theme is the
// theme are Qt's own without asking it; settling asks it for every such picture still shown,
// turns those it holds into the theme's (as Fusion would have drawn them) and refreshes the
// widgets. Pictures made after settling ask at once, as before deferring.
void DeferIconThemeLookups();
void SettleIconThemeLookups();

// The icon theme's names Fusion tries for a standard picture that is one of Qt's PNG files:
// with a theme holding any of them, the picture is Fusion's own, made at once.
QStringList LazyIconThemeNames(QStyle::StandardPixmap picture);

// Fusion, whose standard icons that are Qt's own pictures read only the size drawn, when it
// is first drawn; the pixels are Fusion's. Widgets ask for such icons while they are built
// (a tool bar for its extension button) though most are never shown.
class LazyIconStyle : public QProxyStyle {
    Q_OBJECT

public:
    LazyIconStyle();

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes the application's style a LazyIconStyle unless it is one already.
void UseLazyIconStyle();
