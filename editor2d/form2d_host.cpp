/*
 * Answers a 2D window's questions about colours, theme and status from the main window it was
 * given. Each colour reads the main window's preferences when there is a main window and it has
 * preferences, and otherwise a default-constructed Settings value. The ruler colours come from the
 * main window's current theme, or from the tsOffice2007Luna theme without one. Status text is
 * dropped when there is no main window.
 */
#include "editor2d/form2d_host.h"

#include "shell/main_window.h"
#include "shell/settings.h"

namespace {

// Null for a null main window or a null preferences object; callers then fall back to the Settings
// defaults.
const TfrmPref* PreferencesOf(const TForm1* main)
{
    return main ? main->Preferences() : nullptr;
}

} // namespace

QColor MainWindowForm2dHost::CanvasColor() const
{
    // The canvas colour comes as an applied value passed through QColor::fromRgb; the other
    // getters take a QColor directly.
    if (const TfrmPref* prefs = PreferencesOf(main_))
        return QColor::fromRgb(prefs->AppliedCanvasExtColor());
    return ColorFromValue(Settings{}.canvasExtColor);
}

QColor MainWindowForm2dHost::ViewportColorA() const
{
    if (const TfrmPref* prefs = PreferencesOf(main_))
        return prefs->ViewportBackgroundA();
    return ColorFromValue(Settings{}.vbA);
}

QColor MainWindowForm2dHost::ViewportColorB() const
{
    if (const TfrmPref* prefs = PreferencesOf(main_))
        return prefs->ViewportBackgroundB();
    return ColorFromValue(Settings{}.vbB);
}

QColor MainWindowForm2dHost::GridColor() const
{
    if (const TfrmPref* prefs = PreferencesOf(main_))
        return prefs->GridColor2d();
    return ColorFromValue(Settings{}.gridColor2d);
}

RulerColors MainWindowForm2dHost::ThemeRulerColors() const
{
    const ThemeColors theme =
        main_ ? main_->CurrentThemeColors() : ThemeColorsFor(ColorTheme::tsOffice2007Luna);
    RulerColors colors;
    colors.background = theme.rulerBackground;
    colors.scale = theme.rulerForeground;
    return colors;
}

void MainWindowForm2dHost::ShowStatusText(const QString& text)
{
    if (main_)
        main_->ShowStatusText(text);
}
