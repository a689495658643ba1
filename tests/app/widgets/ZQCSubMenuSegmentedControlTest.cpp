/*
 * Exercises a segmented control whose selected segment can open a sub-menu, with an arrow that
 * turns as the menu opens. The delegate decides which segments have a menu and records the open
 * and close calls. Taps are made by calling selectAtIndex and then letting the arrow's turn
 * finish, so what a tap does depends on the taps before it.
 */
#include "app/widgets/ZQCSubMenuSegmentedControl.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Segments 0 and 2 have sub-menus.
class SubMenuScreen : public ZQCSegmentedControlDelegate {
public:
    bool hasSubMenuAtIndex(ZQCSegmentedControl&, long index) override { return index != 1; }
    void showSubMenu(bool open, long index) override {
        shown.push_back(std::string(open ? "open " : "close ") + std::to_string(index));
    }
    std::vector<std::string> shown;
};

class ZQCSubMenuSegmentedControlTest : public zqtest::ScreenTest {
protected:
    // The delegate is in place before the items arrive, and the forced layout gives the segments
    // their frames before a test reads them.
    ZQCSubMenuSegmentedControlTest() {
        control_ = ZQCSubMenuSegmentedControl::create({0, 0, 360, 44});
        control_->setDelegate(screen_);
        control_->setItems({"全部", "精品", "图片"});
        window_->addSubview(control_);
        control_->layoutIfNeeded();
    }
    // Null for a segment without an arrow; the index itself is not checked and must be 0 to 2.
    std::shared_ptr<ui::View> arrow(long index) const {
        return control_->buttons()[static_cast<size_t>(index)]->viewWithTag(ZQCSubMenuSegmentedControl::kArrowTag);
    }
    void tap(long index) {
        control_->selectAtIndex(index);
        time_.advance(ZQCSubMenuSegmentedControl::kArrowTurnDuration + 0.05);
    }

    std::shared_ptr<SubMenuScreen> screen_ = std::make_shared<SubMenuScreen>();
    std::shared_ptr<ZQCSubMenuSegmentedControl> control_;
};

TEST_F(ZQCSubMenuSegmentedControlTest, ArrowsOnlyOnSegmentsWithAMenu) {
    ASSERT_TRUE(arrow(0));
    EXPECT_FALSE(arrow(1));
    // Three segments share 360 points, so one is 120 wide with its centre at 60; the arrow's y is
    // (44 - 14) / 2 = 15.
    ASSERT_TRUE(arrow(2));
    // 30 points right of the segment's centre, 14 × 14, centred vertically.
    EXPECT_EQ(arrow(2)->frame(), ui::Rect(60 + 30, 15, 14, 14));
}

TEST_F(ZQCSubMenuSegmentedControlTest, TapsOnTheSelectedSegmentOpenAndClose) {
    // (segment tapped, open afterwards, arrow turned).
    struct Step {
        long index;
        bool open;
    } const kSteps[] = {
        {0, false}, // selects
        {0, true},  // opens
        {0, false}, // closes
        {0, true},  // opens again
        {2, false}, // another segment closes it and selects that one
        {2, true},
        {1, false}, // no arrow, no menu
        {1, false},
    };
    int step = 0;
    for (const auto& s : kSteps) {
        SCOPED_TRACE(step++);
        tap(s.index);
        EXPECT_EQ(control_->buttonIndex(), s.index);
        EXPECT_EQ(control_->isShowMenuList(), s.open);
        if (auto a = arrow(s.index)) {
            // Recovers the angle from sine and cosine: 0 when closed, half a turn when open.
            EXPECT_NEAR(std::atan2(a->transform().b, a->transform().a), s.open ? std::numbers::pi : 0, 1e-9);
        }
    }
    EXPECT_EQ(screen_->shown.at(2), "open 0");
    EXPECT_EQ(screen_->shown.at(3), "close 0");
}

// The first tap selects segment 2 and the second opens its menu. Closing from outside must also
// update the state kept for that segment, or the next tap would count as a closing one.
TEST_F(ZQCSubMenuSegmentedControlTest, ClosedFromOutsideTheNextTapOpens) {
    tap(2);
    tap(2);
    ASSERT_TRUE(control_->isShowMenuList());
    control_->hideMenuListFromOut(true);
    time_.advance(0.5);
    EXPECT_FALSE(control_->isShowMenuList());
    EXPECT_EQ(arrow(2)->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(control_->selectedCache().at("2"), "1");
    tap(2);
    EXPECT_TRUE(control_->isShowMenuList()) << "the very next tap opens";
}

} // namespace
