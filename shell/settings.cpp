/*
 * Reads and writes the settings file as a fixed sequence of "key = value" lines. There is one line
 * per entry of a single table, and each entry pairs a key with a writer and a reader bound to one
 * Settings field. FormatSettings writes the entries in table order, and ParseSettings reads the
 * file's lines by position rather than by key, so the order matters both ways. Also converts
 * between stored colour values and QColor, resets editor colours to their defaults and builds page
 * names from the name format.
 */
#include "shell/settings.h"

#include "platform/system/app_folders.h"
#include "platform/system/error_hook.h"
#include "platform/system/quoted_value.h"

#include <QDir>
#include <QStringList>
#include <cmath>
#include <functional>

namespace {

QString valueOf(const QString& line)
{
    // The value is everything after the first "=", trimmed, and a line without "=" is taken whole.
    // The key is never checked; for example, "win_left = 40" gives "40".
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return (equals < 0 ? line : line.mid(equals + 1)).trimmed();
}

[[noreturn]] void unreadable(const QString& value, const char* what, int line)
{
    // line is 0-based and is reported 1-based.
    throw UserError(QStringLiteral("\"%1\" is not a valid %2 (settings file, line %3).")
                        .arg(QuotedValue(value), QLatin1String(what))
                        .arg(line + 1));
}

int readInteger(const QString& value, int line)
{
    bool ok = false;
    const int result = value.toInt(&ok, 10);
    if (!ok)
        unreadable(value, "integer value", line);
    return result;
}

double readNumber(const QString& value, int line)
{
    // "." or ",": files written under another locale stay readable.
    QString text = value;
    // For example, "1,5" reads as 1.5. Infinity and NaN are rejected along with text that is no
    // number.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double result = text.toDouble(&ok);
    if (!ok || !std::isfinite(result))
        unreadable(value, "number", line);
    return result;
}

bool readYes(const QString& value)
{
    // Anything other than "yes", in any case, reads as false, so a boolean line never throws.
    return value.toLower() == QLatin1String("yes");
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString number(double value)
{
    // The 'g' format with 15 significant digits writes 0.5 as "0.5", not with trailing zeros.
    return QString::number(value, 'g', 15);
}

// One line of the file: its key, how its value is written and how it is read.
struct Line {
    const char* key;
    std::function<QString(const Settings&)> write;
    std::function<void(Settings&, const QString&, int line)> read;
};

Line textLine(const char* key, QString Settings::*field)
{
    return {key, [field](const Settings& s) { return s.*field; },
            [field](Settings& s, const QString& v, int) { s.*field = v; }};
}

Line boolLine(const char* key, bool Settings::*field)
{
    return {key, [field](const Settings& s) { return yesNo(s.*field); },
            [field](Settings& s, const QString& v, int) { s.*field = readYes(v); }};
}

Line intLine(const char* key, int Settings::*field)
{
    return {key, [field](const Settings& s) { return QString::number(s.*field); },
            [field](Settings& s, const QString& v, int line) { s.*field = readInteger(v, line); }};
}

Line intensityLine(const char* key, int index)
{
    return {key, [index](const Settings& s) { return number(s.intensities[index]); },
            [index](Settings& s, const QString& v, int line) {
                s.intensities[index] = readNumber(v, line);
            }};
}

const std::vector<Line>& lines()
{
    // Table order is the file's line order. Inserting, removing or reordering entries shifts what
    // each later line is read into.
    static const std::vector<Line> table = {
        textLine("project_name_format", &Settings::projectNameFormat),
        boolLine("face_culling", &Settings::faceCulling),
        intLine("canvas_ext_color", &Settings::canvasExtColor),
        boolLine("save_window", &Settings::saveWindow),
        intLine("win_left", &Settings::winLeft),
        intLine("win_top", &Settings::winTop),
        intLine("win_width", &Settings::winWidth),
        intLine("win_height", &Settings::winHeight),
        intLine("cp_brush_color", &Settings::cpBrushColor),
        intLine("cp_border_color", &Settings::cpBorderColor),
        intLine("2d_grid_color", &Settings::gridColor2d),
        intLine("vb_a", &Settings::vbA),
        intLine("vb_b", &Settings::vbB),
        intLine("sel_brush_color", &Settings::selBrushColor),
        intLine("sel_edge_color", &Settings::selEdgeColor),
        intLine("3d_grid_color", &Settings::gridColor3d),
        intLine("3d_grid_bold", &Settings::gridBold3d),
        intensityLine("mm_intensity", Settings::MoveManipulator),
        intensityLine("mr_intensity", Settings::RotateManipulator),
        intensityLine("ms_intensity", Settings::ScaleManipulator),
        intensityLine("cr_intensity", Settings::CameraRotate),
        intensityLine("cz_intensity", Settings::CameraZoom),
        intensityLine("ct_intensity", Settings::CameraTranslate),
        intensityLine("cp_intensity", Settings::CameraPan),
    };
    return table;
}

} // namespace

static_assert(std::is_same_v<ColorValue, int>, "colour values are stored as int fields");

QColor ColorFromValue(ColorValue value)
{
    return QColor::fromRgb(opaque(value));
}

ColorValue ValueFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Only the red, green and blue components are passed on; alpha is dropped.
    return RgbValue(rgb.red(), rgb.green(), rgb.blue());
}

void Settings::resetEditorColors()
{
    // A default-constructed Settings supplies the defaults. Fields other than the nine editor
    // colours, including the canvas extension colour, are left untouched.
    const Settings defaults;
    cpBrushColor = defaults.cpBrushColor;
    cpBorderColor = defaults.cpBorderColor;
    gridColor2d = defaults.gridColor2d;
    vbA = defaults.vbA;
    vbB = defaults.vbB;
    selBrushColor = defaults.selBrushColor;
    selEdgeColor = defaults.selEdgeColor;
    gridColor3d = defaults.gridColor3d;
    gridBold3d = defaults.gridBold3d;
}

QByteArray FormatSettings(const Settings& settings)
{
    QString text;
    for (const Line& line : lines())
        text += QLatin1String(line.key) + QStringLiteral(" = ") + line.write(settings) +
                QStringLiteral("\r\n");
    return text.toUtf8();
}

void ParseSettings(const QByteArray& data, Settings& settings)
{
    // The size is checked before any decoding.
    if (data.size() > SettingsFileMaxBytes)
        throw UserError(
            QStringLiteral("The settings file is too large (%1 bytes).").arg(data.size()));
    QString text = QString::fromUtf8(data);
    // CR LF and lone CR both become LF, so files with any of the three line ends split the same
    // way.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList fileLines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another.
    if (!fileLines.isEmpty() && fileLines.back().isEmpty())
        fileLines.removeLast();
    const std::vector<Line>& table = lines();
    // settings is changed line by line, so a short file or a bad value throws with the earlier
    // fields already set. Lines past the table's end are ignored.
    for (int i = 0; i < int(table.size()); ++i) {
        if (i >= fileLines.size())
            throw UserError(QStringLiteral("The settings file ends after %1 lines; %2 are "
                                           "expected.")
                                .arg(fileLines.size())
                                .arg(SettingsLineCount));
        table[i].read(settings, valueOf(fileLines[i]), i);
    }
}

QString ProjectPageName(const QString& format, int openPages)
{
    QString name = format;
    // Only the first "[num]", in any case, is replaced (5 is its length) by openPages + 1; for
    // example, "Page [NUM]" with 2 open pages gives "Page 3".
    const qsizetype at = name.indexOf(QStringLiteral("[num]"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        name.replace(at, 5, QString::number(openPages + 1));
    return name;
}

QString SettingsFilePath()
{
    return QDir(ApplicationDataFolder()).filePath(QStringLiteral("data.dat"));
}
