/*
 * Checks the settings file format through FormatSettings and ParseSettings: 24 CRLF lines read by
 * position, each value being the trimmed text after the first "=". Booleans are true only for
 * "yes" in any case, decimals may use a comma or a dot, and a bad line throws UserError after the
 * lines before it are stored. It also checks the colour helpers, including a system colour table
 * that can be installed and reset. Two helpers turn edited line lists back into file bytes so
 * tests can change one line at a time.
 */
#include "platform/system/error_hook.h"
#include "shell/settings.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QByteArray lines(const QStringList& list)
{
    // An empty list gives empty bytes rather than a lone CRLF, so the empty-file case really has
    // zero lines.
    if (list.isEmpty())
        return {};
    return (list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QStringList defaultLines()
{
    // SkipEmptyParts drops the empty piece after the final CRLF, leaving exactly the 24 lines.
    return QString::fromUtf8(FormatSettings(Settings{}))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST(SettingsFile, DefaultsAreWrittenAs24CrLfLines)
{
    const QByteArray data = FormatSettings(Settings{});
    EXPECT_EQ(data.count("\r\n"), 24);
    // Equal counts mean every LF belongs to a CRLF.
    EXPECT_EQ(data.count('\n'), 24);
    EXPECT_TRUE(data.endsWith("\r\n"));
    const QStringList expected = {
        "project_name_format = 2d or 3d project [num]",
        "face_culling = no",
        "canvas_ext_color = 16777215",
        "save_window = no",
        "win_left = 0",
        "win_top = 0",
        "win_width = 932",
        "win_height = 668",
        "cp_brush_color = 0",
        "cp_border_color = 255",
        "2d_grid_color = 0",
        "vb_a = 8816262",
        "vb_b = 5855577",
        "sel_brush_color = 2330147",
        "sel_edge_color = 65280",
        "3d_grid_color = 11776947",
        "3d_grid_bold = 0",
        "mm_intensity = 1",
        "mr_intensity = 1",
        "ms_intensity = 1",
        "cr_intensity = 1",
        "cz_intensity = 1",
        "ct_intensity = 1",
        "cp_intensity = 1",
    };
    EXPECT_EQ(defaultLines(), expected);
}

TEST(SettingsFile, RoundTripKeepsEveryValue)
{
    Settings s;
    s.projectNameFormat = QStringLiteral("Icône = [NUM] ");
    s.faceCulling = true;
    s.canvasExtColor = RgbValue(1, 2, 3);
    s.saveWindow = true;
    s.winLeft = -8;
    s.winTop = 12;
    s.winWidth = 1600;
    s.winHeight = 900;
    s.cpBrushColor = -16777201; // a system colour stays one
    s.vbA = RgbValue(10, 20, 30);
    s.gridBold3d = RgbValue(255, 255, 0);
    // The seven intensities in enum order, including both bounds 0 and 10 and a value with many
    // decimals that must come back exactly.
    s.intensities = {0, 0.1, 2.5, 10, 1.25, 7, 3.3333333333};
    Settings read;
    ParseSettings(FormatSettings(s), read);
    // The name format is read trimmed, as every value is.
    s.projectNameFormat = s.projectNameFormat.trimmed();
    EXPECT_EQ(read, s);
}

TEST(SettingsFile, ReadsByPositionNeverByKey)
{
    QStringList file = defaultLines();
    file[4] = QStringLiteral("win_top = 40"); // keys swapped, values stay in place
    file[5] = QStringLiteral("win_left = 50");
    file[11] = QStringLiteral("  17 "); // no "=": the whole line, trimmed
    file[12] = QStringLiteral("vb_b=  99  ");
    Settings s;
    ParseSettings(lines(file), s);
    EXPECT_EQ(s.winLeft, 40);
    EXPECT_EQ(s.winTop, 50);
    EXPECT_EQ(s.vbA, 17);
    EXPECT_EQ(s.vbB, 99);
}

TEST(SettingsFile, OnlyYesInAnyCaseIsTrue)
{
    const std::pair<const char*, bool> cases[] = {{"yes", true},   {"Yes", true},   {"YES", true},
                                                  {" yes ", true}, {"true", false}, {"1", false},
                                                  {"no", false},   {"", false}};
    for (const auto& [value, expected] : cases) {
        QStringList file = defaultLines();
        file[1] = QStringLiteral("face_culling = ") + QString::fromLatin1(value);
        Settings s;
        ParseSettings(lines(file), s);
        EXPECT_EQ(s.faceCulling, expected) << value;
    }
}

TEST(SettingsFile, LineEndingsAndDecimalSeparators)
{
    QStringList file = defaultLines();
    file[17] = QStringLiteral("mm_intensity = 2,5");
    file[18] = QStringLiteral("mr_intensity = 0.75");
    // The file is joined with LF, CR or CRLF and has no final separator in any of the three runs.
    for (const char* separator : {"\n", "\r", "\r\n"}) {
        Settings s;
        ParseSettings(file.join(QString::fromLatin1(separator)).toUtf8(), s);
        EXPECT_DOUBLE_EQ(s.intensities[Settings::MoveManipulator], 2.5);
        EXPECT_DOUBLE_EQ(s.intensities[Settings::RotateManipulator], 0.75);
    }
}

// A short or unreadable file stops at the bad line: the lines before it are stored, the
// rest keep what they had, and the error names the problem.
TEST(SettingsFile, BadFilesStopAtTheBadLine)
{
    struct Case {
        const char* name;
        int badLine;         // line replaced, or the file cut before it
        const char* value;   // replacement; null cuts the file
        const char* message; // part of the error text
    };
    // Each case breaks or cuts the file at badLine; an overlong bad value is shortened and ends
    // with an ellipsis in the message.
    const Case cases[] = {
        {"short file", 6, nullptr, "ends after 6 lines"},
        {"empty file", 0, nullptr, "ends after 0 lines"},
        {"bad integer", 6, "win_width = wide", "\"wide\" is not a valid integer value"},
        {"long bad integer", 6,
         "win_width = wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
         "\"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\u2026\" is not a valid integer value"},
        {"integer overflow", 9, "cp_border_color = 99999999999", "not a valid integer"},
        {"bad number", 20, "cr_intensity = 1.2.3", "\"1.2.3\" is not a valid number"},
        {"infinity", 20, "cr_intensity = inf", "not a valid number"},
        {"not a number", 20, "cr_intensity = nan", "not a valid number"},
    };
    for (const Case& c : cases) {
        QStringList file = defaultLines();
        for (int i = 0; i < c.badLine; ++i)
            file[i] = file[i]
                          .replace(QStringLiteral("= 0"), QStringLiteral("= 7"))
                          .replace(QStringLiteral("= no"), QStringLiteral("= yes"));
        if (c.value)
            file[c.badLine] = QString::fromLatin1(c.value);
        else
            file = file.mid(0, c.badLine);
        Settings s;
        s.intensities[Settings::CameraPan] = 9; // after every bad line: keeps its value
        try {
            ParseSettings(lines(file), s);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << c.name << ": " << e.message().toStdString();
        }
        EXPECT_EQ(s.faceCulling, c.badLine > 1) << c.name;
        EXPECT_EQ(s.winLeft, c.badLine > 4 ? 7 : 0) << c.name;
        EXPECT_EQ(s.intensities[Settings::CameraPan], 9) << c.name;
    }
}

TEST(SettingsFile, RefusesHugeFiles)
{
    QByteArray huge = FormatSettings(Settings{});
    // The size check comes before any line is read, so s keeps every default value.
    huge.append(QByteArray(SettingsFileMaxBytes, 'x'));
    Settings s;
    EXPECT_THROW(ParseSettings(huge, s), UserError);
    EXPECT_EQ(s, Settings{});
}

TEST(SettingsFile, ColourValues)
{
    EXPECT_EQ(ColorFromValue(RgbValue(255, 0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromValue(RgbValue(1, 2, 3)), QColor(1, 2, 3));
    // With equal red, green and blue bytes the byte order does not matter: (89, 89, 89) is
    // 5855577.
    EXPECT_EQ(ValueFromColor(QColor(89, 89, 89)), 5855577);
    // Bits above the blue byte do not make another colour.
    EXPECT_EQ(ColorFromValue(0x01000000 | RgbValue(4, 5, 6)), QColor(4, 5, 6));
    // System colours resolve to an opaque colour.
    EXPECT_EQ(ColorFromValue(-16777201).alpha(), 255);
}

TEST(SettingsFile, SystemColoursResolveAsTheLayersPaintThem)
{
    SystemColorTable table;
    // Entry i gets red i, green 2i and blue 255 − i, so each index has a distinct, known colour;
    // index 7 gives (7, 14, 248).
    for (int i = 0; i < SystemColorCount; ++i)
        table[size_t(i)] = qRgb(i, 2 * i, 255 - i);
    for (const bool installed : {false, true}) {
        if (installed)
            SetSystemColorTable(table);
        for (int index = 0; index < 40; ++index) {
            SCOPED_TRACE(testing::Message()
                         << "index " << index << (installed ? " installed" : ""));
            EXPECT_EQ(ColorFromValue(SystemColor(index)).rgba(), opaque(SystemColor(index)));
        }
    }
    EXPECT_EQ(ColorFromValue(SystemColor(7)), QColor(7, 14, 248));
    // The table is installed through a free function rather than a scoped object, so it is reset
    // by hand at the end.
    ResetSystemColorTable();
}

} // namespace
