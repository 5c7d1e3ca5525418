/*
 * Covers SpinEdit: how it clamps values to its range, reads typed text, emits valueChanged and
 * steps, plus the Enter rule, which resets the maximum from the value, and the options for typing
 * and the gauge. The Box helper builds a shown edit with a range and a value. It "types" by
 * setting the inner line edit's text and emitting editingFinished, which is when SpinEdit reads
 * the text back into a value.
 */
#include "platform/widgets/spin_edit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Box {
    Box(double minimum, double maximum, double value)
    {
        // The range is set before the value, so the starting value is clamped into that range.
        edit.setRange(minimum, maximum);
        edit.setValue(value);
        edit.show();
    }
    // The first QLineEdit child is the editor that the tests type into and read back.
    QLineEdit* line() const { return edit.findChild<QLineEdit*>(); }
    void type(const QString& text)
    {
        line()->setText(text);
        emit edit.editingFinished();
    }
    SpinEdit edit;
};

TEST(SpinEdit, ClampsEveryValueIntoRange)
{
    Box box(-15, 15, 0);
    // NaN becomes the minimum, -15, rather than being stored.
    const std::pair<double, double> cases[] = {{40, 15}, {-40, -15}, {7.5, 7.5}, {NAN, -15}};
    for (const auto& [set, expected] : cases) {
        box.edit.setValue(set);
        EXPECT_EQ(box.edit.value(), expected) << set;
    }
    box.edit.setValue(10);
    box.edit.setMaximum(5); // a lower maximum pulls the value down
    EXPECT_EQ(box.edit.value(), 5);
    box.edit.setMinimum(8); // a minimum above the maximum raises both
    EXPECT_EQ(box.edit.maximum(), 8);
    EXPECT_EQ(box.edit.value(), 8);
}

TEST(SpinEdit, TypedTextReadsAsANumberOrTheMinimum)
{
    struct Case {
        const char* text;
        double expected;
    };
    Box box(1, 300, 81);
    box.edit.setUnitText(QStringLiteral("%"));
    // A comma counts as a decimal point, and spaces and the "%" unit are ignored. 999 clamps to
    // 300 and -5 clamps up to 1. Letters, empty text and inf fall back to the minimum of 1, while
    // 1e2 reads as 100.
    const Case cases[] = {
        {"120", 120}, {"12.5", 12.5}, {"12,5", 12.5}, {" 40 % ", 40}, {"999", 300},
        {"abc", 1},   {"", 1},        {"-5", 1},      {"inf", 1},     {"1e2", 100},
    };
    for (const Case& c : cases) {
        box.edit.setValue(50);
        box.type(QString::fromLatin1(c.text));
        EXPECT_EQ(box.edit.value(), c.expected) << c.text;
        // After reading, the line shows the value rewritten by textFromValue, so unreadable text
        // does not stay on screen.
        EXPECT_EQ(box.line()->text(), box.edit.textFromValue(c.expected)) << c.text;
    }
}

TEST(SpinEdit, ChangeHandlerRunsOnlyOnRealChanges)
{
    Box box(0, 10, 5);
    QSignalSpy changes(&box.edit, &SpinEdit::valueChanged);
    box.edit.setValue(5);
    box.edit.setValue(20); // clamped to 10: a change
    box.edit.setValue(10);
    box.type(QStringLiteral("10"));
    box.type(QStringLiteral("3"));
    box.edit.setRange(0, 10);
    // Only 5→10 (through the clamped 20) and 10→3 count. Setting the same value, typing the
    // current value and setting an unchanged range emit nothing.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0][0].toDouble(), 10);
    EXPECT_EQ(changes[1][0].toDouble(), 3);
}

TEST(SpinEdit, EnterRuleDoublesTheCurrentValueIntoTheMaximum)
{
    struct Case {
        double value;
        double maximum;
    };
    // Twice the value, even when that lowers the maximum; 0 pins the box at 0.
    for (const Case& c : {Case{15, 30}, Case{2, 4}, Case{0, 0}}) {
        // The Enter rule sets the maximum to twice the value. For a value of 2 that lowers the
        // maximum from 15 to 4 and leaves the value at 2.
        Box box(0, 15, c.value);
        box.edit.setEnterRule(true);
        QTest::keyClick(&box.edit, Qt::Key_Return);
        EXPECT_EQ(box.edit.maximum(), c.maximum) << c.value;
        EXPECT_EQ(box.edit.value(), c.value);
    }
    Box plain(0, 15, 5);
    QTest::keyClick(&plain.edit, Qt::Key_Enter);
    EXPECT_EQ(plain.edit.maximum(), 15);
}

TEST(SpinEdit, EnterRuleReadsTheTypedTextFirst)
{
    Box box(0, 15, 1);
    box.edit.setEnterRule(true);
    // On Enter, the uncommitted text is read first: 12 becomes the value, so the maximum becomes
    // 24.
    box.line()->setText(QStringLiteral("12"));
    QTest::keyClick(&box.edit, Qt::Key_Return);
    EXPECT_EQ(box.edit.value(), 12);
    EXPECT_EQ(box.edit.maximum(), 24);
}

TEST(SpinEdit, StepsWithoutDriftAndStopsAtTheEnds)
{
    // Ten steps of 0.005 must land exactly on 0.05 with no drift. Then 1000 steps stop at the
    // maximum of 0.5, and Down moves back one step to 0.495.
    Box box(0, 0.5, 0);
    box.edit.setSingleStep(0.005);
    box.edit.setDecimals(3);
    for (int i = 0; i < 10; ++i)
        box.edit.stepUp();
    EXPECT_EQ(box.edit.value(), 0.05);
    EXPECT_EQ(box.line()->text(), QStringLiteral("0.050"));
    box.edit.stepBy(1000);
    EXPECT_EQ(box.edit.value(), 0.5);
    QTest::keyClick(&box.edit, Qt::Key_Down);
    EXPECT_EQ(box.edit.value(), 0.495);
}

TEST(SpinEdit, NoTypingStillSteps)
{
    Box box(1, 800, 100);
    box.edit.setTypingAllowed(false);
    box.edit.setUnitText(QStringLiteral("%"));
    box.line()->setFocus();
    // With typing disallowed, the key press leaves the text "100 %", yet the Up key still steps
    // the value to 101.
    QTest::keyClicks(box.line(), QStringLiteral("7"));
    EXPECT_EQ(box.line()->text(), QStringLiteral("100 %"));
    QTest::keyClick(&box.edit, Qt::Key_Up);
    EXPECT_EQ(box.edit.value(), 101);
}

TEST(SpinEdit, GaugeIsOptional)
{
    Box box(0, 10, 5);
    // A new box has its gauge hidden.
    EXPECT_FALSE(box.edit.gaugeVisible());
    box.edit.setGaugeVisible(true);
    EXPECT_TRUE(box.edit.gaugeVisible());
    box.edit.setGaugeVisible(false);
    EXPECT_FALSE(box.edit.gaugeVisible());
}

} // namespace
