#pragma once

#include "platform/graphics2d/color.h"
#include "projects/project_preferences.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

// A colour as the settings file stores it: the layers' colour value, 0x00BBGGRR, or a
// negative value naming a system colour by its low byte.
using ColorValue = TColor;

constexpr ColorValue RgbValue(int r, int g, int b)
{
    return RgbToColor(r, g, b);
}
// Opaque colour for a value; system colours resolve through the one system colour table the
// layers paint with.
QColor ColorFromValue(ColorValue value);
ColorValue ValueFromColor(const QColor& color);

// The user's settings, one field per line of the settings file, in file order.
struct Settings {
    using Intensity = ProjectPreferences::Intensity;
    using enum ProjectPreferences::Intensity;

    QString projectNameFormat = QStringLiteral("2d or 3d project [num]");
    bool faceCulling = false;
    ColorValue canvasExtColor = RgbValue(255, 255, 255);
    bool saveWindow = false;
    int winLeft = 0;
    int winTop = 0;
    int winWidth = 932;
    int winHeight = 668;
    ColorValue cpBrushColor = RgbValue(0, 0, 0);
    ColorValue cpBorderColor = RgbValue(255, 0, 0);
    ColorValue gridColor2d = RgbValue(0, 0, 0);
    ColorValue vbA = RgbValue(134, 134, 134);
    ColorValue vbB = RgbValue(89, 89, 89);
    ColorValue selBrushColor = RgbValue(35, 142, 35);
    ColorValue selEdgeColor = RgbValue(0, 255, 0);
    ColorValue gridColor3d = RgbValue(179, 179, 179);
    ColorValue gridBold3d = RgbValue(0, 0, 0);
    std::array<double, IntensityCount> intensities{1, 1, 1, 1, 1, 1, 1};

    bool operator==(const Settings&) const = default;

    // The nine editor colours that "Reset" restores (not the canvas extension colour).
    void resetEditorColors();
};

constexpr int SettingsLineCount = 24;
// A settings file is a few hundred bytes; anything far larger is not one.
constexpr qint64 SettingsFileMaxBytes = 64 * 1024;

// The 24 lines "key = value", each ended by CR LF.
QByteArray FormatSettings(const Settings& settings);

// Reads lines 0 to 23 by position into `settings`. Keys are not looked at: a line's value is
// what follows its first "=", trimmed. A missing line or an unreadable number throws
// UserError; the lines before it have been stored by then.
void ParseSettings(const QByteArray& data, Settings& settings);

// The name format with its first "[num]" (any letter case) replaced by openPages + 1.
QString ProjectPageName(const QString& format, int openPages);

// "data.dat" in the application data folder.
QString SettingsFilePath();
