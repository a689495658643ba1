/*
 * Checks how ZQCSuggestUNameListView lays out suggested user names and reports the one that is
 * tapped. Each test builds a list with `create` and finds its parts by tag, where a base tag plus
 * the name's index gives its button or label. Mode 0 is expected to stack one name per row under a
 * heading, mode 1 to let names share rows and wrap. Taps are sent straight to the buttons, and
 * `ChosenNames` keeps what the delegate is told, in order.
 */
#include "app/login/ZQCSuggestUNameListView.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ChosenNames final : public ZQCSuggestUNameListViewDelegate {
public:
    void onSelectedNameChanged(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

class SuggestUNameListTest : public zqtest::ScreenTest {
protected:
    // Gives null when no view carries the tag or the view is of another type, because the pointer
    // cast fails quietly.
    static std::shared_ptr<ui::Button> button(ZQCSuggestUNameListView& list, long i) {
        return std::dynamic_pointer_cast<ui::Button>(list.viewWithTag(ZQCSuggestUNameListView::kButtonTag + i));
    }
    static std::shared_ptr<ui::Label> label(ZQCSuggestUNameListView& list, long i) {
        return std::dynamic_pointer_cast<ui::Label>(list.viewWithTag(ZQCSuggestUNameListView::kLabelTag + i));
    }
};

TEST_F(SuggestUNameListTest, OneNamePerRowUnderAHeadingInModeZero) {
    auto list = ZQCSuggestUNameListView::create(ui::Rect(0, 0, 303, 0), {"甲", "乙乙", "丙丙丙"}, 0);
    auto heading = std::dynamic_pointer_cast<ui::Label>(list->viewWithTag(ZQCSuggestUNameListView::kHeadingTag));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text(), ZQCSuggestUNameListView::kHeading);
    EXPECT_EQ(heading->frame().origin, (ui::Point{23, 10}));
    // Starts below zero so that a first row at y = 0 would still pass the strict comparison; after
    // that each button has to sit lower than the one before.
    double lastY = -1;
    for (long i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto radio = button(*list, i);
        auto name = label(*list, i);
        ASSERT_TRUE(radio && name);
        EXPECT_EQ(radio->frame().minX(), 11);
        EXPECT_GT(radio->frame().minY(), lastY);
        lastY = radio->frame().minY();
    }
    // The first name sits one row height and 10 points below the top.
    const double rowHeight = std::max(label(*list, 0)->frame().height(), button(*list, 0)->frame().height());
    EXPECT_EQ(button(*list, 0)->frame().minY(), rowHeight + 10);
    // The list was created with height 0, so its height has to come from the content: the top of
    // the last row, plus the taller of its label and button, plus 20 points.
    EXPECT_EQ(list->frame().height(),
              button(*list, 2)->frame().minY() +
                  std::max(label(*list, 2)->frame().height(), button(*list, 2)->frame().height()) + 20);
}

TEST_F(SuggestUNameListTest, NamesFlowInRowsInModeOne) {
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i)
        names.push_back("候选用户名" + std::to_string(i));
    // The caller's y of 40 has to survive the layout, while the height of 26 is replaced by one
    // that reaches past the top of the last row.
    auto list = ZQCSuggestUNameListView::create(ui::Rect(0, 40, 303, 26), names, 1);
    EXPECT_FALSE(list->viewWithTag(ZQCSuggestUNameListView::kHeadingTag));
    EXPECT_EQ(button(*list, 0)->frame().origin, (ui::Point{11, 0}));
    bool wrapped = false;
    for (long i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(label(*list, i)->frame().maxX(), 303);
        // A top lower than the previous button's means a new row, which has to begin at the left
        // edge again. Without the `wrapped` flag, eight names on one row would skip this check
        // unnoticed.
        if (i > 0 && button(*list, i)->frame().minY() > button(*list, i - 1)->frame().minY()) {
            wrapped = true;
            EXPECT_EQ(button(*list, i)->frame().minX(), 11);
        }
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(list->frame().minY(), 40);
    EXPECT_GT(list->frame().height(), button(*list, 7)->frame().minY());
}

TEST_F(SuggestUNameListTest, TappingANameMarksOnlyItAndReportsIt) {
    auto list = ZQCSuggestUNameListView::create(ui::Rect(0, 0, 303, 0), {"甲", "乙", "丙"}, 1);
    auto chosen = std::make_shared<ChosenNames>();
    list->setDelegate(chosen);
    button(*list, 2)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    button(*list, 1)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(chosen->names, (std::vector<std::string>{"丙", "乙"}));
    // The mark is the button's Normal image, so button 2, tapped first, must have lost its image
    // when button 1 was tapped.
    EXPECT_FALSE(button(*list, 0)->imageForState(ui::ControlState::Normal));
    EXPECT_TRUE(button(*list, 1)->imageForState(ui::ControlState::Normal));
    EXPECT_FALSE(button(*list, 2)->imageForState(ui::ControlState::Normal));
}

TEST_F(SuggestUNameListTest, NoNamesNoHeight) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // A height of 50 goes in and 0 must come out; in mode 0 the heading is left out as well.
        auto list = ZQCSuggestUNameListView::create(ui::Rect(0, 0, 303, 50), {}, mode);
        EXPECT_EQ(list->frame().height(), 0);
        EXPECT_TRUE(list->subviews().empty());
    }
}

} // namespace
