/*
 * Checks the tab bar's own drawing: where title, picture and badge sit in each tab, and how they
 * follow selection and changes to the items. A text engine with fixed character widths makes the
 * expected frames exact numbers that can be worked out by hand.
 */
#include "../ImageFixtures.h"
#include "support/UiTestFixture.h"

#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/application/TabBar.h"
#include "platform/ui/application/TabBarItem.h"
#include "platform/ui/TextEngineScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using ui::Rect;

namespace {

// A 768 × 56 bar of three tabs, the first selected. With the fixed engine a
// 10-point title is 10 points a CJK character, a 13-point badge digit 6.5.
class TabBarTest : public zqtest::UiTest {
protected:
    TabBarTest() {
        home_->setSelectedImage(selectedPicture_);
        // The three badge states are covered: none on the first tab, a text on the second and an
        // empty text on the third.
        messages_->setBadgeValue("12");
        discover_->setBadgeValue("");
        bar_->setItems({home_, messages_, discover_});
        bar_->setSelectedItem(home_);
        window_->addSubview(bar_);
        bar_->layoutIfNeeded();
    }

    // Declared first, so the engine is in place before the items and the bar are built and is
    // taken down after them.
    zqtest::TextEngineScope scope_{std::make_shared<ui::FixedTextEngine>()};
    std::shared_ptr<const ui::Image> picture_ = ui::Image::create(zqtest::solidBitmap(30, 30, 0xFF808080));
    std::shared_ptr<const ui::Image> selectedPicture_ = ui::Image::create(zqtest::solidBitmap(30, 30, 0xFF0000FF));
    std::shared_ptr<ui::TabBarItem> home_ = ui::TabBarItem::create("首页", picture_);
    std::shared_ptr<ui::TabBarItem> messages_ = ui::TabBarItem::create("消息");
    std::shared_ptr<ui::TabBarItem> discover_ = ui::TabBarItem::create("发现");
    std::shared_ptr<ui::TabBar> bar_ = ui::TabBar::create(Rect(0, 968, 768, 56));
};

TEST_F(TabBarTest, TabsShowPictureTitleAndBadgeInEqualShares) {
    struct Case {
        const char* name;
        size_t index;
        Rect title;
        Rect image;
        bool badgeShown;
        Rect badge;
        Rect badgeText;
    };
    // Each tab is 768 / 3 = 256 wide, with its centre at 128. A two-character title is 20 wide, so
    // x is 128 − 10 = 118 and y is 56 − 3 − 10 = 43. The picture gets x 128 − 15 = 113 and y (43 −
    // 30) / 2 = 6.5; without one an empty frame stays at the middle, 21.5. The badge for "12"
    // starts at 128 + 6 = 134 and is 13 + 2 × 5 = 23 wide. An empty one is as wide as it is high,
    // 18.
    const Case kCases[] = {
        // The title sits 3 above the bottom, the picture centred above it.
        {"picture, no badge", 0, Rect(118, 43, 20, 10), Rect(113, 6.5, 30, 30), false, {}, {}},
        // "12": 13 wide, padded 5 at each end, 6 right of the centre.
        {"badge", 1, Rect(118, 43, 20, 10), Rect(128, 21.5, 0, 0), true, Rect(134, 2, 23, 18), Rect(5, 2.5, 13, 13)},
        {"empty badge is a dot", 2, Rect(118, 43, 20, 10), Rect(128, 21.5, 0, 0), true, Rect(134, 2, 18, 18),
         Rect(9, 9, 0, 0)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto button = bar_->buttonAt(c.index);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->frame(), Rect(256.0 * static_cast<double>(c.index), 0, 256, 56));
        EXPECT_EQ(button->titleLabel()->text(), bar_->items()[c.index]->title());
        EXPECT_EQ(button->titleLabel()->frame(), c.title);
        EXPECT_EQ(button->imageView()->frame(), c.image);
        EXPECT_EQ(!button->badgeView()->isHidden(), c.badgeShown);
        if (c.badgeShown) {
            EXPECT_EQ(button->badgeLabel()->text(), bar_->items()[c.index]->badgeValue());
            EXPECT_EQ(button->badgeView()->frame(), c.badge);
            EXPECT_EQ(button->badgeLabel()->frame(), c.badgeText);
        }
    }
}

// The buttons are fetched once and kept, so the changes must show up in these same objects rather
// than in new ones.
TEST_F(TabBarTest, ShownContentFollowsSelectionAndItemChanges) {
    auto first = bar_->buttonAt(0);
    auto second = bar_->buttonAt(1);
    EXPECT_EQ(first->imageView()->image(), selectedPicture_);
    EXPECT_NE(first->titleLabel()->textColor(), second->titleLabel()->textColor());
    // A copy taken before the tap, because the first tab loses this colour when the second is
    // selected.
    const auto selectedColour = first->titleLabel()->textColor();

    // A tap selects the tab: its title takes the selected colour, the first
    // tab goes back to its plain picture.
    touches_.tap(second->convertPointToView(second->bounds().center(), nullptr));
    EXPECT_EQ(bar_->selectedItem(), messages_);
    EXPECT_EQ(first->imageView()->image(), picture_);
    EXPECT_EQ(second->titleLabel()->textColor(), selectedColour);

    // No value hides the badge, whereas an empty string would still show a dot.
    messages_->setBadgeValue(std::nullopt);
    home_->setTitle("主页");
    EXPECT_TRUE(second->badgeView()->isHidden());
    EXPECT_EQ(first->titleLabel()->text(), "主页");
}

} // namespace
