/*
 * Checks the empty-state prompt on its own: where the numbered styles put the picture, title and
 * button, how texts change the layout, and how taps and theme changes arrive. A style changes just
 * some of the parts, so the result can depend on the style set before it. Positions are therefore
 * compared between neighbouring parts where possible.
 */
#include "app/uifoundation/ZQCEmotionPromptView.h"

#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class PromptButtonCounter : public ZQCEmotionPromptViewDelegate {
public:
    void handleHintButtonClicked() override { ++taps; }
    int taps = 0;
};

class EmotionPromptTest : public zqtest::ScreenTest {
protected:
    static double top(const std::shared_ptr<ui::View>& view) { return view->frame().origin.y; }
    static double bottom(const std::shared_ptr<ui::View>& view) {
        return view->frame().origin.y + view->frame().size.height;
    }
};

TEST_F(EmotionPromptTest, StylesStackThePartsAtTheirHeights) {
    struct Case {
        unsigned style;
        double viewTop, pictureTop, pictureHeight;
        double titleGap, buttonGap;
        bool buttonShown;
    };
    // The picture's top counts from the prompt's own top. Styles 1, 2 and 3 thus put it at the
    // same height, 0 + 100 and 40 + 60, while style 4 gives 115 + 60 = 175 and style 5 gives 250 +
    // 20 = 270.
    const Case kCases[] = {
        {1, 0, 100, 121, 30, 21, true},   {2, 0, 100, 121, 30, 21, false},     {3, 40, 60, 121, 30, 21, false},
        {4, 115, 60, 121, 30, 21, false}, {5, 250, 20, 140, 12.5, 11.5, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.style);
        // A new prompt for each style, because leftovers of an earlier style would spoil the
        // numbers.
        auto prompt = ZQCEmotionPromptView::create();
        EXPECT_EQ(prompt->frame().size, ui::Size(768, 1024));
        prompt->setEmotionPromptStyle(c.style);
        EXPECT_EQ(top(prompt), c.viewTop);
        EXPECT_EQ(top(prompt->hintImageView()), c.pictureTop);
        EXPECT_EQ(prompt->hintImageView()->frame().size.height, c.pictureHeight);
        EXPECT_EQ(top(prompt->hintTitle()), bottom(prompt->hintImageView()) + c.titleGap);
        EXPECT_EQ(top(prompt->hintButton()), bottom(prompt->hintTitle()) + c.buttonGap);
        EXPECT_EQ(!prompt->hintButton()->isHidden(), c.buttonShown);
    }
}

TEST_F(EmotionPromptTest, StylesThatLeaveTheButtonAndUnknownStylesChangeNothingElse) {
    auto prompt = ZQCEmotionPromptView::create();
    prompt->setEmotionPromptStyle(5);
    prompt->setEmotionPromptStyle(2);
    EXPECT_EQ(prompt->hintImageView()->frame().size.height, 140) << "style 5's height stays";
    EXPECT_FALSE(prompt->hintButton()->isHidden()) << "style 2 leaves the button as style 5 showed it";
    auto frame = prompt->frame();
    // Styles 0 and 9 have no arrangement of their own, so the frame from style 2 must stay.
    prompt->setEmotionPromptStyle(0);
    prompt->setEmotionPromptStyle(9);
    EXPECT_EQ(prompt->frame(), frame);

    // An empty button text hides the button, even though style 5 had shown it.
    prompt->setHintButtonTitleText(std::string());
    EXPECT_TRUE(prompt->hintButton()->isHidden());
}

TEST_F(EmotionPromptTest, LongTitlesWrapInAColumnAndEmptyOnesKeepThePrevious) {
    auto prompt = ZQCEmotionPromptView::create();
    prompt->setHintTitleText("这是一个很长的提示文字");
    // The text has 11 characters at 16 points each, which gives the 176.
    EXPECT_EQ(prompt->hintTitle()->numberOfLines(), 1u) << "176 points of text fit in 768";
    prompt->setHintTitleText(std::string(49, 'x') + "这个提示比屏幕还要宽的文字四十九个字符以后还有更多的字");
    // Zero means no limit on lines, so the title may wrap as far as it needs.
    EXPECT_EQ(prompt->hintTitle()->numberOfLines(), 0u);
    EXPECT_EQ(prompt->hintTitle()->textAlignment(), ui::TextAlignment::Left);
    // The button moves down with the taller title and keeps its gap of 21.
    EXPECT_EQ(top(prompt->hintButton()), bottom(prompt->hintTitle()) + 21);
    prompt->setHintTitleText(std::string());
    prompt->setHintTitleText(std::nullopt);
    // Neither an empty nor a missing title clears the text that is already there.
    EXPECT_NE(prompt->hintTitle()->text(), "");
}

TEST_F(EmotionPromptTest, TheButtonReachesADelegateThatListens) {
    auto prompt = ZQCEmotionPromptView::create();
    // Without a delegate the tap is simply lost, so the count below is 1 and not 2.
    prompt->hintButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto counter = std::make_shared<PromptButtonCounter>();
    prompt->setDelegate(counter);
    prompt->hintButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(counter->taps, 1);

    prompt->setHintTitleColor(ui::Color::black());
    // The theme notice makes the title take its colour from the theme again, replacing the black
    // set by hand.
    base::NotificationCenter::defaultCenter().post(ZQCResColor::kResSwitchNotification);
    EXPECT_EQ(prompt->hintTitle()->textColor(), ZQCResColor::contColorForKey("B"));
}

} // namespace
