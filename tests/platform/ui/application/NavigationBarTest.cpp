/*
 * Checks what a navigation bar builds from its items and where it puts the title and the buttons.
 * The last item in the bar supplies the title and the side buttons, and the one before it supplies
 * the back button. A text engine with fixed character widths makes the frames plain arithmetic.
 * Changes to an item show up in the bar's views once layout has run, so the tests lay out before
 * they measure.
 */
#include "../ImageFixtures.h"
#include "support/UiTestFixture.h"

#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/TextEngineScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using ui::Rect;

namespace {

// A 320-point bar in the window showing "首页" under "标题", whose right
// item is "编辑". With the fixed engine a 15-point button title is 15 points
// a character (buttons are 44 wide at least) and the bold 17-point title 17.
class NavigationBarTest : public zqtest::UiTest {
protected:
    NavigationBarTest() {
        top_->setRightBarButtonItem(edit_);
        bar_->setItems({back_, top_});
        window_->addSubview(bar_);
        bar_->layoutIfNeeded();
    }

    // Gives null when the first right view is not a button, so callers check the result before
    // using it.
    std::shared_ptr<ui::Button> rightButton() const {
        return std::dynamic_pointer_cast<ui::Button>(bar_->rightItemViews().at(0));
    }

    // Declared before the bar, so the fixed engine is in place when the bar is built and outlasts
    // it on the way down.
    zqtest::TextEngineScope scope_{std::make_shared<ui::FixedTextEngine>()};
    std::shared_ptr<ui::NavigationItem> back_ = ui::NavigationItem::create("首页");
    std::shared_ptr<ui::NavigationItem> top_ = ui::NavigationItem::create("标题");
    std::shared_ptr<ui::BarButtonItem> edit_ = ui::BarButtonItem::create("编辑");
    std::shared_ptr<ui::NavigationBar> bar_ = ui::NavigationBar::create(Rect(0, 0, 320, 44));
};

TEST_F(NavigationBarTest, ShowsTheTitleTheBackButtonAndTheItemsButtons) {
    EXPECT_EQ(bar_->titleLabel()->text(), "标题");
    EXPECT_EQ(bar_->titleLabel()->font(), ui::Font::boldSystemFont(17));
    // Two characters of 17 points are 34 wide, centred at (320 - 34) / 2 = 143 and (44 - 17) / 2 =
    // 13.5.
    EXPECT_EQ(bar_->titleLabel()->frame(), Rect(143, 13.5, 34, 17));
    EXPECT_EQ(bar_->backButton()->currentTitle(), "首页");
    EXPECT_EQ(bar_->backButton()->frame(), Rect(5, 0, 44, 44));
    auto edit = rightButton();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->currentTitle(), "编辑");
    // The title needs 30 points but the minimum of 44 applies, and with a margin of 5 the button
    // starts at 320 - 5 - 44 = 271.
    EXPECT_EQ(edit->frame(), Rect(271, 0, 44, 44));

    int taps = 0;
    auto owner = std::make_shared<int>(0);
    edit_->setAction(owner, [&](ui::BarButtonItem&) { ++taps; });
    touches_.tap(edit->convertPointToView(edit->bounds().center(), nullptr));
    EXPECT_EQ(taps, 1);

    // The item's later changes show after the next layout pass.
    edit_->setTitle("完成编辑");
    bar_->setNeedsLayout();
    bar_->layoutIfNeeded();
    // The button fetched earlier shows the new title, so layout updates it in place. Four
    // characters need 60 points, and its left edge moves to 320 - 5 - 60 = 255.
    EXPECT_EQ(edit->currentTitle(), "完成编辑");
    EXPECT_EQ(edit->frame(), Rect(255, 0, 60, 44));
    // The back item's own button item takes precedence over its title. Setting it marks the bar
    // for layout, with no setNeedsLayout call here.
    back_->setBackBarButtonItem(ui::BarButtonItem::create("返回"));
    bar_->layoutIfNeeded();
    EXPECT_EQ(bar_->backButton()->currentTitle(), "返回");
}

TEST_F(NavigationBarTest, ImageItemsShowTheirImageOnAButton) {
    auto image = ui::Image::create(zqtest::solidBitmap(20, 20, 0xFF0000FF));
    top_->setRightBarButtonItems({ui::BarButtonItem::createWithImage(image)});
    bar_->layoutIfNeeded();
    auto button = rightButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentImage(), image);
    // An image item has no title at all, which is not the same as an empty one.
    EXPECT_EQ(button->currentTitle(), std::nullopt);
    EXPECT_EQ(button->frame(), Rect(271, 0, 44, 44));
}

TEST_F(NavigationBarTest, TitleKeepsToTheRoomTheButtonsLeave) {
    struct Case {
        const char* name;
        std::string title;
        double leftItemWidth;  // beside the back button; 0 for none
        double titleViewWidth; // 0 for none
        Rect expected;
    };
    // The back button ends at 49 and the right button starts at 271, each
    // with 5 points of margin: the title has 54 to 266.
    const Case kCases[] = {
        {"centred in the bar", "标题", 0, 0, Rect(143, 13.5, 34, 17)},
        {"moved right of a wide left item", "标题", 150, 0, Rect(209, 13.5, 34, 17)},
        {"shortened to the room", "一二三四五六七八九十一二三四五六", 0, 0, Rect(54, 13.5, 212, 17)},
        {"a title view in its place", "标题", 0, 100, Rect(110, 7, 100, 30)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        top_->setTitle(c.title);
        // Passing null clears what the previous case set, since the cases share one item.
        top_->setLeftBarButtonItem(c.leftItemWidth > 0 ? ui::BarButtonItem::createWithCustomView(
                                                             ui::View::create(Rect(0, 0, c.leftItemWidth, 30)))
                                                       : nullptr);
        // Keeps the back button in the bar next to the left item, as the expected frames assume.
        top_->setLeftItemsSupplementBackButton(true);
        top_->setTitleView(c.titleViewWidth > 0 ? ui::View::create(Rect(0, 0, c.titleViewWidth, 30)) : nullptr);
        bar_->layoutIfNeeded();
        EXPECT_EQ(bar_->titleLabel()->isHidden(), c.titleViewWidth > 0);
        // The label is converted to a plain view pointer so that both branches have the same type.
        auto shown = c.titleViewWidth > 0 ? top_->titleView() : std::shared_ptr<ui::View>(bar_->titleLabel());
        EXPECT_EQ(shown->superview(), bar_);
        EXPECT_EQ(shown->frame(), c.expected);
    }
}

} // namespace
