// The wrapping strip layout: one row when wide enough, further rows when not, items centred
// on their row and never overlapping.
#include "platform/widgets/flow_layout.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

namespace {

TEST(FlowLayout, WrapsWhenNarrowAndKeepsEveryItemWhole)
{
    QWidget strip;
    // The second argument is the gap between items, 4 pixels, which the size arithmetic below
    // uses.
    auto* layout = new FlowLayout(&strip, 4);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(&strip);
        // Button 1 is twice as tall, so every row takes the height of its tallest item.
        button->setFixedSize(100, i == 1 ? 40 : 20);
        layout->addWidget(button);
        buttons.push_back(button);
    }
    // Four widths of 100 plus three gaps of 4 make 412. The height is that of the tallest item,
    // 40.
    EXPECT_EQ(layout->sizeHint(), QSize(4 * 100 + 3 * 4, 40));
    EXPECT_EQ(layout->minimumSize().width(), 100);

    layout->setGeometry(QRect(0, 0, 412, 40));
    EXPECT_EQ(layout->heightForWidth(412), 40);
    // At 412 everything fits on one row. Button 3 sits at 3 * 104 = 312 and at (40 - 20) / 2 = 10.
    EXPECT_EQ(buttons[3]->geometry(), QRect(312, 10, 100, 20)) << "centred on the row";

    layout->setGeometry(QRect(0, 0, 250, 100));
    // At 250 two items fit (204) and a third would need 308. The rows are 40 and 20 high, with a
    // gap of 4 between them.
    EXPECT_EQ(layout->heightForWidth(250), 40 + 4 + 20);
    EXPECT_EQ(buttons[0]->geometry(), QRect(0, 10, 100, 20));
    EXPECT_EQ(buttons[1]->geometry(), QRect(104, 0, 100, 40));
    EXPECT_EQ(buttons[2]->geometry(), QRect(0, 44, 100, 20));
    EXPECT_EQ(buttons[3]->geometry(), QRect(104, 44, 100, 20));

    EXPECT_EQ(layout->heightForWidth(50), 20 + 40 + 20 + 20 + 3 * 4) << "one item a row";
}

} // namespace
