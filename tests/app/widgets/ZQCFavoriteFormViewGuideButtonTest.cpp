/*
 * Checks where the guide's picture, text and button land on a 768 point wide view, and that a
 * repeated layout adds no second set.
 */
#include "app/widgets/ZQCFavoriteFormViewGuideButton.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using ZQCFavoriteFormViewGuideButtonTest = zqtest::ScreenTest;

TEST_F(ZQCFavoriteFormViewGuideButtonTest, LaysOutOnceAcrossTheScreen) {
    auto guide = ZQCFavoriteFormViewGuideButton::create({0, 0, 768, 400});
    guide->layoutUI();
    guide->layoutIfNeeded();
    EXPECT_EQ(guide->subviews().size(), 3u) << "laid out twice, one of each";
    // 768 points wide: the picture and the button at (768 - 230) / 2 = 269.
    EXPECT_EQ(guide->exploreImageView()->frame(), ui::Rect(269, 10, 230, 230));
    auto text = guide->textLabel()->frame();
    EXPECT_EQ(guide->textLabel()->text(), ZQCFavoriteFormViewGuideButton::kText);
    // The picture ends at 10 + 230 = 240 and the text starts 4 points below it.
    EXPECT_EQ(text.y(), 244);
    EXPECT_DOUBLE_EQ(text.midX(), 384);
    // The button hangs from the text's bottom edge, so its y follows the text height.
    EXPECT_EQ(guide->exploreButton()->frame(), ui::Rect(269, text.maxY() + 10, 230, 40));
    EXPECT_EQ(guide->exploreButton()->titleForState(ui::ControlState::Normal), ZQCFavoriteFormViewGuideButton::kButtonTitle);
}

} // namespace
