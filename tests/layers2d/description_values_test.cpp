/*
 * Tests the text forms of description values. Reals are written with at most fifteen significant
 * digits and an upper-case exponent, and read with either a point or a comma. Integers are read
 * strictly within 32 bits, and the tests also cover booleans, comma-ended point lists and one-line
 * text. A failed read throws EConvertError, whose message quotes the rejected text cut to forty
 * characters.
 */
#include "layers2d/description_values.h"

#include <gtest/gtest.h>

#include <functional>

TEST(DescriptionValues, FormatsRealsInTheShortestGeneralForm)
{
    struct Case {
        double value;
        const char* text;
    };
    // Float 0.05 widened to double is not 0.05, so fifteen digits show. Plain notation holds up to
    // 123456789012345, while 1e15 and 1.5e-7 switch to an exponent and 0.00001 does not.
    const Case cases[] = {
        {1.0, "1"},
        {0.0, "0"},
        {double(0.05f), "0.0500000007450581"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.00001, "0.00001"},
        {1.5e-7, "1.5E-7"},
        {9.9999999999999999, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatReal(c.value), c.text);
        // Reading the written text back must give the same double that Qt's parser gives for the
        // expected text.
        EXPECT_DOUBLE_EQ(readReal(formatReal(c.value)), QString(c.text).toDouble());
    }
}

TEST(DescriptionValues, ReadsRealsWithPointOrComma)
{
    EXPECT_EQ(readReal("0,5"), 0.5);
    EXPECT_EQ(readReal("0.5"), 0.5);
    EXPECT_EQ(readReal("-12,25"), -12.25);
    EXPECT_EQ(readReal("1E20"), 1e20);
    EXPECT_EQ(readReal("+3"), 3);
    // These are rejected: two separators, infinities, NaN, a value out of range, doubled signs and
    // trailing space.
    for (const char* bad :
         {"", "abc", "1.2.3", "1,5,3", "inf", "nan", "1e999", "--1", "+-1", "1 "}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(readReal(bad), EConvertError);
    }
}

TEST(DescriptionValues, ReadsIntegersStrictly)
{
    EXPECT_EQ(readInteger("12"), 12);
    EXPECT_EQ(readInteger("-2147483648"), -2147483648LL);
    EXPECT_EQ(readInteger("+4"), 4);
    // The lowest 32-bit value is accepted and one past the highest is not. Hexadecimal prefixes,
    // spaces and non-ASCII digits are refused.
    for (const char* bad : {"", "-", "1.0", "0x10", "$10", "2147483648", " 1", "1a", "+-1", "١"}) {
        SCOPED_TRACE(bad);
        try {
            readInteger(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(QString(e.what()),
                      QString("'%1' is not a valid integer value").arg(QString::fromUtf8(bad)));
        }
    }
}

TEST(DescriptionValues, MessagesQuoteAtMostFortyCharacters)
{
    // A number of 1048576 characters fails to read, and its message quotes the first 40 characters
    // followed by an ellipsis.
    const QString huge(1 << 20, QLatin1Char('9'));
    const QString quoted = QString(40, QLatin1Char('9')) + QChar(0x2026);
    for (const auto& [read, message] :
         {std::pair<std::function<void()>, QString>{[&] { readInteger(huge); },
                                                    "'%1' is not a valid integer value"},
          {[&] { readReal(huge + "x"); }, "'%1' is not a valid floating point value"}}) {
        try {
            read();
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(QString(e.what()), message.arg(quoted));
        }
    }
}

TEST(DescriptionValues, ReadsBooleansOnlyFromY)
{
    // Only a lower-case y reads as true; anything else, upper-case Y included, is false.
    EXPECT_TRUE(readBoolean("y"));
    for (const char* other : {"n", "Y", "yes", "", "1", "true"})
        EXPECT_FALSE(readBoolean(other)) << other;
}

TEST(DescriptionValues, PointLists)
{
    // Every coordinate is followed by a comma, the last one too. Reading takes numbers in pairs
    // and drops one left without a partner.
    EXPECT_EQ(formatPointList({{1, -2}, {30, 4}}), "1,-2,30,4,");
    EXPECT_EQ(readPointList("1,-2,30,4,"), QList<QPoint>({{1, -2}, {30, 4}}));
    EXPECT_EQ(readPointList("1,2,3,4,5"), QList<QPoint>({{1, 2}, {3, 4}}))
        << "trailing number ignored";
    EXPECT_EQ(readPointList("1,2,3,"), QList<QPoint>({{1, 2}})) << "odd number left over";
    EXPECT_TRUE(readPointList("").isEmpty());
    EXPECT_THROW(readPointList("1,x,"), EConvertError);
}

TEST(DescriptionValues, TextStaysOnOneLine)
{
    EXPECT_EQ(formatText("OBJECT = x"), "OBJECT = x");
    // Each line break, CR LF included, becomes one space, so a value never splits its line.
    EXPECT_EQ(formatText("two\r\nlines\nhere"), "two lines here");
}
