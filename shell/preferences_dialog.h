#pragma once

#include "projects/project_preferences.h"
#include "shell/settings.h"

#include <QDialog>
#include <QList>
#include <array>

class ColorSwatch;
class ProjectWindow;
class QCheckBox;
class QLineEdit;
class QTabWidget;
class SpinEdit;

// What the preferences need from the main window.
class PreferencesHost {
public:
    virtual ~PreferencesHost() = default;
    virtual QRect mainWindowRect() const = 0;
    virtual void setMainWindowRect(const QRect& rect) = 0;
    virtual int openPageCount() const = 0;
    virtual QList<ProjectWindow*> projectWindows() const = 0;
};

// Reads the settings file into `settings`. Without a file: creates the folder and takes
// presentRect as the window position. Throws UserError when the file is short or unreadable;
// the lines before the bad one are in `settings` by then.
void ReadSettingsFile(Settings& settings, const QRect& presentRect);
// Applies the settings: the editors' preferences to every project window and, when the
// settings keep the window's place, that place (fitted on the screens) to the main window.
void ApplySettingsTo(PreferencesHost& host, const Settings& settings,
                     const ProjectPreferences& preferences);

// "Program Preferences": the settings store of the running program. Other windows read the
// current values through the typed accessors (they follow the controls at once, as the
// editors read them on every repaint or mouse move); "OK" writes the settings file and
// applies the settings, "Close" restores the values the dialog was shown with.
class TfrmPref : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPref(PreferencesHost& host, QWidget* parent = nullptr);

    // Reads the settings file into the controls. Without a file: creates the folder and takes
    // the main window's present rectangle into the position boxes. Throws UserError when the
    // file is short or unreadable; the lines before the bad one are in the controls by then.
    void LoadSettings();
    // Writes the settings file from the controls, atomically; throws UserError on failure.
    void SaveSettings();
    void ApplySettings();
    // The start-up step: LoadSettings, then ApplySettings only when the whole file was read;
    // a failure goes to the error hook.
    void LoadAndApplySettings();

    // Takes over the settings held until the dialog was built, with the canvas extension
    // colour as last applied.
    void TakeOver(const Settings& settings, QRgb appliedCanvasExtColor);

    void TakeSnapshot();
    void RestoreSnapshot();

    Settings CurrentSettings() const;
    void SetControls(const Settings& settings);

    // The current values as the project windows take them, with the canvas colour as last
    // applied.
    ProjectPreferences EditorPreferences() const;

    // Typed access to the current values.
    QString ProjectNameFormat() const;
    QString ProjectPageName() const;
    bool FaceCulling() const;
    QColor CanvasExtColor() const;
    // The canvas extension colour as last applied (opaque ARGB): what new canvases take.
    QRgb AppliedCanvasExtColor() const { return appliedCanvasExtColor_; }
    QColor CpBrushColor() const;
    QColor CpBorderColor() const;
    QColor GridColor2d() const;
    QColor ViewportBackgroundA() const;
    QColor ViewportBackgroundB() const;
    QColor SelBrushColor() const;
    QColor SelEdgeColor() const;
    QColor GridColor3d() const;
    QColor GridBoldColor3d() const;
    double Intensity(Settings::Intensity which) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildColorsPage();
    QWidget* buildMousePage();
    ColorSwatch* addSwatch(const QString& name, ColorValue Settings::*field);
    SpinEdit* makePositionBox(const QString& name);
    QColor colorOf(ColorValue Settings::*field) const;

    void GetCurrentClick();
    void ResetColorsClick();
    void OkClick();
    void CloseClick();

    PreferencesHost& host_;
    QTabWidget* pages_;
    QLineEdit* nameFormat_;
    QCheckBox* faceCulling_;
    QCheckBox* saveWindow_;
    std::array<SpinEdit*, 4> position_{};
    std::array<SpinEdit*, Settings::IntensityCount> intensities_{};
    // Each swatch with the settings field it edits and the value it holds; the value keeps a
    // system colour as such, which the swatch's QColor cannot.
    struct SwatchBinding {
        ColorSwatch* swatch;
        ColorValue Settings::*field;
        ColorValue value;
    };
    std::vector<SwatchBinding> swatches_;
    Settings snapshot_;
    QRgb appliedCanvasExtColor_;
};
