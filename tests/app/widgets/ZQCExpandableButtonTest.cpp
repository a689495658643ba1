/*
 * Steps virtual time through the animations of a button that widens to the left to show a title
 * and then narrows again. Expansion does nothing until setEnableExpandAnimation(true) is called;
 * with auto handling on as well, handleAutoExpand() switches between the two states.
 */
#include "app/widgets/ZQCExpandableButton.h"

#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"

#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class ZQCExpandableButtonTest : public zqtest::ScreenTest {
protected:
    std::shared_ptr<ZQCExpandableButton> giftButton() {
        auto button = ZQCExpandableButton::create({300, 100, 44, 44});
        button->setFillColor(ui::Color::hex(0xF26B3A));
        button->setIconImage(zqtest::bandedPicture(24, 24, 0xFFFFFF));
        button->setExpandWidth(46);
        window_->addSubview(button);
        return button;
    }
};

TEST_F(ZQCExpandableButtonTest, ExpandsToTheLeftAndContractsBack) {
    auto button = giftButton();
    button->setEnableExpandAnimation(true);
    int calls = 0;
    button->expand([&](bool finished) {
        ++calls;
        EXPECT_TRUE(finished);
    });
    EXPECT_TRUE(button->isAnimating());
    button->expand([&](bool) { ++calls; });
    // The whole run takes 1.3 × 0.7 = 0.91 s, so 0.9 falls just short and 0.92 is past the end.
    time_.advance(0.9);
    EXPECT_FALSE(button->expanded()) << "1.3 × 0.7 s in all";
    time_.advance(0.02);
    EXPECT_TRUE(button->expanded());
    EXPECT_EQ(calls, 1) << "a second call while animating is ignored";
    // The right edge stays at 344: the width grows to 44 + 46 = 90 while x moves to 300 - 46 =
    // 254.
    EXPECT_EQ(button->frame(), ui::Rect(254, 100, 90, 44));
    EXPECT_FALSE(button->customTitleLabel()->isHidden());
    EXPECT_EQ(button->customTitleLabel()->frame(), ui::Rect(34, 0, 45, 44));

    button->contract();
    time_.advance(0.71);
    EXPECT_FALSE(button->expanded());
    EXPECT_FALSE(button->isAnimating());
    EXPECT_EQ(button->frame(), ui::Rect(300, 100, 44, 44));
    EXPECT_TRUE(button->customTitleLabel()->isHidden());
}

TEST_F(ZQCExpandableButtonTest, DisabledOrTapDriven) {
    auto button = giftButton();
    bool called = false;
    // While expansion is disabled the completion is dropped, not called with false; 2 s is well
    // beyond the 0.91 s of a run.
    button->expand([&](bool) { called = true; });
    time_.advance(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(button->expanded());
    EXPECT_EQ(button->frame().size.width, 44);

    button->setEnableExpandAnimation(true);
    button->setAutoHandleExpand(true);
    button->handleAutoExpand();
    time_.advance(1);
    EXPECT_TRUE(button->expanded());
    button->handleAutoExpand();
    time_.advance(1);
    EXPECT_FALSE(button->expanded());
}

} // namespace
