// The shape editor's profile: numbers read with either decimal mark and written in the
// general format, the node mapping per solid, and profile files with their limits.
#include "platform/scene3d/shape_profile.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace orlanda::scene3d;

// Each case is read as Latin-1 text. Either "." or "," works as the decimal mark, spaces around
// the number and exponents are allowed, and "2,5E2" gives 250. Empty text, letters, a grouping
// mark used together with a decimal mark ("1.000,5"), "nan", "inf" and two numbers joined by ";"
// all give nullopt.
TEST(ShapeProfile, ReadsNumbersWithEitherDecimalMark)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.5", 0.5},
        {"0,5", 0.5},
        {" -1,25 ", -1.25},
        {"3", 3.0},
        {"1e-3", 0.001},
        {"2,5E2", 250.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.000,5", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1;2", std::nullopt},
    };
    // The streamed text names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(ParseProfileNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// The general format keeps up to eight significant digits: 123456.789f is written "123456.79". It
// drops trailing zeros ("2", "100000"), writes -0 as "0" and gives small or large values a
// two-digit signed exponent ("1e-07", "1,5e+20"). The mark given replaces the point.
TEST(ShapeProfile, WritesTheGeneralFormatWithTheMarkGiven)
{
    const struct {
        float value;
        char mark;
        const char* text;
    } cases[] = {
        {0.5f, '.', "0.5"},         {0.5f, ',', "0,5"},
        {-0.25f, '.', "-0.25"},     {0.1f, '.', "0.1"},
        {2.0f, ',', "2"},           {-0.0f, '.', "0"},
        {100000.0f, '.', "100000"}, {1e-7f, '.', "1e-07"},
        {1.5e20f, ',', "1,5e+20"},  {123456.789f, '.', "123456.79"},
    };
    // QLatin1Char turns each case's plain char into the mark that FormatProfileNumber expects.
    for (const auto& c : cases)
        EXPECT_EQ(FormatProfileNumber(c.value, QLatin1Char(c.mark)), QLatin1String(c.text))
            << c.text;
    // Whatever is written reads back as the same single-precision value.
    for (float v : {0.1f, 1.0f / 3.0f, -7.123456f, 3.4e38f, 1.17e-38f})
        EXPECT_EQ(float(*ParseProfileNumber(FormatProfileNumber(v, QLatin1Char(',')))), v);
}

// A valid line is two numbers on either side of a single ";". The result can be tested as a
// boolean, and each bad case is false: a missing field, an empty side, a third field, a non-number
// and an empty line. With "," as the mark, ProfileLine writes "0,5;-0,25", because the decimal
// comma never clashes with ";".
TEST(ShapeProfile, SplitsALineAtItsFirstSeparator)
{
    EXPECT_EQ(ParseProfileLine(QStringLiteral("0.5;-0,25")), (ProfilePoint{0.5, -0.25}));
    EXPECT_EQ(ProfileLine(0.5f, -0.25f, QLatin1Char(',')), QStringLiteral("0,5;-0,25"));
    for (const char* bad : {"0.5", "0.5;", ";1", "1;2;3", "a;1", ""})
        EXPECT_FALSE(ParseProfileLine(QString::fromLatin1(bad))) << bad;
}

// The point (a, b) = (0.5, -2) goes onto different axes for each solid: Extrusion (a, b, 0), Pipe
// (b, 0, a), Revolution (0, b, a). PointOfNode must undo each mapping exactly.
TEST(ShapeProfile, MapsPointsToNodesPerSolidAndBack)
{
    const ProfilePoint point{0.5, -2};
    const struct {
        ProfileSolid solid;
        QVector3D node;
    } cases[] = {
        {ProfileSolid::Extrusion, {0.5f, -2.0f, 0.0f}},
        {ProfileSolid::Pipe, {-2.0f, 0.0f, 0.5f}},
        {ProfileSolid::Revolution, {0.0f, -2.0f, 0.5f}},
    };
    for (const auto& c : cases) {
        // The cast prints the solid as a number in a failure message.
        EXPECT_EQ(ProfileNode(c.solid, point), c.node) << int(c.solid);
        EXPECT_EQ(PointOfNode(c.solid, c.node), point) << int(c.solid);
    }
}

// For Extrusion both checks fit 0.004 per slider step: 90 × 0.004 = 0.36 and 360 × 0.004 = 1.44.
// For Revolution the slider value passes through unchanged as 90 degrees.
TEST(ShapeProfile, SliderSetsHeightRadiusOrStopAngle)
{
    EXPECT_FLOAT_EQ(SliderParameter(ProfileSolid::Extrusion, 90), 0.36f);
    EXPECT_FLOAT_EQ(SliderParameter(ProfileSolid::Pipe, 90), 0.25f);
    EXPECT_FLOAT_EQ(SliderParameter(ProfileSolid::Revolution, 90), 90.0f);
    EXPECT_FLOAT_EQ(SliderParameter(ProfileSolid::Extrusion, 360), 1.44f);
}

// Every line, the last included, ends with CRLF. Each line keeps its own text, so "1,5;2" keeps
// its comma, and reading the bytes back returns the same strings with no bad lines.
TEST(ShapeProfileFile, RoundTripsAndReadsBothDecimalMarks)
{
    const QStringList profile{QStringLiteral("0.5;-0.25"), QStringLiteral("1,5;2"),
                              QStringLiteral("-3;1e-07")};
    const QByteArray bytes = FormatProfileFile(profile);
    EXPECT_EQ(bytes, QByteArray("0.5;-0.25\r\n1,5;2\r\n-3;1e-07\r\n"));
    const ProfileFileContent read = ParseProfileFile(bytes);
    EXPECT_EQ(read.lines, profile);
    EXPECT_TRUE(read.badLines.empty());

    // The file is mapped to Extrusion nodes, so the comparison on the next line is between
    // numbers, not text.
    const auto nodes = [](const QByteArray& file) {
        return ProfileNodes(ProfileSolid::Extrusion, ParseProfileFile(file).lines);
    };
    EXPECT_EQ(nodes("0,5;-0,25\r\n1,75;2\r\n"), nodes("0.5;-0.25\r\n1.75;2\r\n"));
    // Empty input gives no lines and does not throw.
    EXPECT_TRUE(ParseProfileFile(QByteArray()).lines.isEmpty());
}

TEST(ShapeProfileFile, SkipsBadLinesByNumberAndLoadsTheRest)
{
    const ProfileFileContent read =
        ParseProfileFile("1;2\r\nno point\r\n\r\n3;x\n4;5\r6;7;8\r\n9;10");
    EXPECT_EQ(read.lines,
              (QStringList{QStringLiteral("1;2"), QStringLiteral("4;5"), QStringLiteral("9;10")}));
    EXPECT_EQ(read.badLines, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(SkippedLinesMessage(read.badLines),
              QStringLiteral("Lines 2, 4 and 6 of the profile file are not two numbers "
                             "separated by \";\" and were skipped."));
    EXPECT_EQ(SkippedLinesMessage({7}),
              QStringLiteral("Line 7 of the profile file is not two numbers separated by "
                             "\";\" and was skipped."));
    // With 25 bad lines the message lists the first ten, then "and 15 more" (25 − 10).
    std::vector<int> many(25);
    std::iota(many.begin(), many.end(), 1);
    EXPECT_TRUE(SkippedLinesMessage(many).startsWith(
        QStringLiteral("Lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 15 more of")));
}

// Exactly kMaxProfileFilePoints points still load, and a trailing bad line does not count towards
// the limit.
TEST(ShapeProfileFile, RefusesFilesPastTheLimits)
{
    QByteArray points;
    for (int i = 0; i < kMaxProfileFilePoints; ++i)
        points += "1;2\r\n";
    EXPECT_EQ(ParseProfileFile(points).lines.size(), kMaxProfileFilePoints);
    // Bad lines do not count as points; one point more does.
    EXPECT_EQ(ParseProfileFile(points + "x\r\n").lines.size(), kMaxProfileFilePoints);
    // ParseProfileFile reports a limit by throwing ProfileFileError. If it returns instead,
    // ADD_FAILURE marks the test failed. The extra "3;4" has no line end and still counts.
    try {
        ParseProfileFile(points + "3;4");
        ADD_FAILURE() << "too many points read";
    } catch (const ProfileFileError& e) {
        EXPECT_EQ(e.message(), ProfileFileTooManyPointsMessage());
    }
    try {
        // One byte past kMaxProfileFileBytes is refused, even though every byte is a space.
        ParseProfileFile(QByteArray(kMaxProfileFileBytes + 1, ' '));
        ADD_FAILURE() << "too large a file read";
    } catch (const ProfileFileError& e) {
        EXPECT_EQ(e.message(), ProfileFileTooLargeMessage());
    }
}
