/*
 * Drives the thread composer through its real controls and checks where the tool bar, its panels
 * and the sending overlay end up. The fixture opens the composer from forum parameters, then taps,
 * focus changes and a send alter its state, and the tests compare frames, selection flags and the
 * bar's bottom constant. The keyboard and the panels compete for the space under the bar, so a
 * check on one usually comes with a check that the other gave way. Layout is read after the
 * fixture has let it settle, because the frames follow the focus.
 */
#include "ComposerToolBarTestSupport.h"

#include "app/cells/ZQCRichMediaTipView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/reply/ZQCRichMediaPanel.h"
#include "app/widgets/ZQCAutoLayoutScrollView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

namespace {

using Composer = ZQCSendThreadViewController;

class ZQCSendThreadToolBarTest : public composertest::ComposerToolBarFixture {
protected:
    // Listed from left to right, since the line-up test walks this order while it adds up x
    // positions. Swapping two entries here breaks that test even when the composer is unchanged.
    std::vector<std::shared_ptr<ui::Button>> buttons() const {
        return {composer_->photoButton(), composer_->emojiButton(), composer_->aitaButton(),
                composer_->privilegeButton(), composer_->attButton()};
    }
};

TEST_F(ZQCSendThreadToolBarTest, TheButtonsWaitForTheFirstFocusAndLineUpAlongTheBar) {
    // Built by hand instead of through openOnScreen, so that the buttons can be checked after the
    // view has loaded but before any field has the focus.
    auto composer = Composer::create();
    composer->takeParameters(*forumParameters());
    composer->view();
    composer_ = composer;
    for (const auto& button : buttons()) {
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isEnabled()) << "disabled until an input takes the focus";
    }
    // On screen the title takes the focus, and the buttons come on.
    navigation_->pushViewController(composer, false);
    settle();
    EXPECT_TRUE(composer->titleField()->isFirstResponder());
    // Each button is 42 wide with a gap of 11, so the left edges run 10, 63, 116, 169 and 222.
    double left = 10;
    for (const auto& button : buttons()) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->isSelected());
        EXPECT_EQ(button->frame(), (ui::Rect{left, 2.5, 42, 42}));
        left += 42 + 11;
    }
    EXPECT_EQ(composer->toolbar()->frame().height(), Composer::kToolBarHeight);
    EXPECT_EQ(composer->sendButton()->title(), "发贴");
    EXPECT_EQ(composer->titleField()->placeholder(), "标题（可选）");
}

TEST_F(ZQCSendThreadToolBarTest, TheBarAndTheLocationLineRideOnTheKeyboard) {
    openOnScreen(*forumParameters());
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    const double keyboard = ui::Keyboard::shownFrame().height();
    ASSERT_GT(keyboard, 0);
    // The constant is an offset from the bottom of the view and goes negative as the bar rises.
    // With a keyboard 216 high it is -216, and the bar's lower edge lies 216 above the view's.
    EXPECT_EQ(composer_->toolBarBottomConstant(), -keyboard);
    EXPECT_EQ(composer_->toolbar()->frame().maxY(), viewHeight() - keyboard);
    EXPECT_EQ(composer_->locationTip()->frame().maxY(), composer_->toolbar()->frame().y());
    EXPECT_EQ(composer_->toolPanelType(), Composer::kToolPanelKeyboard);
    // The scroll area with the title and text ends on the location line.
    EXPECT_EQ(composer_->contentBgScrollView()->frame().maxY(), composer_->locationTip()->frame().y());

    // With no field focused the keyboard goes away, so the bar drops back to the bottom edge and
    // takes the location line with it.
    composer_->titleField()->resignFirstResponder();
    settle();
    EXPECT_EQ(composer_->toolBarBottomConstant(), 0);
    EXPECT_EQ(composer_->toolbar()->frame().maxY(), viewHeight());
    EXPECT_EQ(composer_->locationTip()->frame().maxY(), composer_->toolbar()->frame().y());
}

// Each button opens its panel in the keyboard's place: flush with the
// bottom, the bar on top of it, its own button selected and no other.
TEST_F(ZQCSendThreadToolBarTest, EachButtonPutsItsPanelInTheKeyboardsPlace) {
    openOnScreen(*forumParameters());
    auto emoji = [](const Composer& c) -> std::shared_ptr<ui::View> {
        return c.emojiPanel();
    };
    auto member = [](const Composer& c) -> std::shared_ptr<ui::View> {
        return c.memberPanel();
    };
    auto media = [](const Composer& c) -> std::shared_ptr<ui::View> {
        return c.richMediaPanel();
    };
    // The unary plus turns each captureless lambda into a plain function pointer, the type the
    // tuple holds. Emoticons come a second time at the end, to show that the panel can return
    // after others have replaced it.
    const std::vector<
        std::tuple<const char*, std::shared_ptr<ui::Button>, std::shared_ptr<ui::View> (*)(const Composer&)>>
        cases = {{"emoticons", composer_->emojiButton(), +emoji},
                 {"privileges", composer_->privilegeButton(), +member},
                 {"rich media", composer_->attButton(), +media},
                 {"emoticons again", composer_->emojiButton(), +emoji}};
    std::shared_ptr<ui::View> previous;
    for (const auto& [name, button, panelOf] : cases) {
        SCOPED_TRACE(name);
        tap(button);
        const auto panel = panelOf(*composer_);
        ASSERT_TRUE(shown(panel));
        EXPECT_EQ(panel->frame().maxY(), viewHeight());
        EXPECT_EQ(panel->frame().height(), Composer::kPanelHeight);
        EXPECT_EQ(composer_->toolBarBottomConstant(), -Composer::kPanelHeight);
        EXPECT_EQ(composer_->toolbar()->frame().maxY(), panel->frame().y());
        for (const auto& other : buttons()) {
            EXPECT_EQ(other->isSelected(), other == button);
        }
        EXPECT_FALSE(composer_->titleField()->isFirstResponder());
        EXPECT_FALSE(composer_->contentView()->isFirstResponder());
        // On the first pass there is no previous panel. The second condition keeps a panel that
        // was reused from being expected both shown and hidden.
        if (previous && previous != panel) {
            EXPECT_FALSE(shown(previous)) << "one panel at a time";
        }
        previous = panel;
    }
    EXPECT_EQ(composer_->toolPanelType(), Composer::kToolPanelEmoji);
}

TEST_F(ZQCSendThreadToolBarTest, EditingTheTitleKeepsTheEmoticonsEditingTheTextThrowsThemAway) {
    openOnScreen(*forumParameters());
    tap(composer_->emojiButton());
    auto panel = composer_->emojiPanel();
    ASSERT_TRUE(shown(panel));

    // Focus in the title brings the keyboard up and clears the button selection, yet the emoticon
    // panel stays the same object and stays in the view tree.
    tap(composer_->titleField());
    EXPECT_TRUE(composer_->titleField()->isFirstResponder());
    EXPECT_EQ(composer_->emojiPanel(), panel) << "the title leaves the panel where it is";
    EXPECT_TRUE(panel->superview());
    EXPECT_EQ(composer_->toolBarBottomConstant(), -ui::Keyboard::shownFrame().height());
    for (const auto& button : buttons()) {
        EXPECT_FALSE(button->isSelected());
    }

    // Focus in the text releases the panel: the composer's pointer becomes null and the view
    // leaves its parent. The local pointer keeps the old panel alive, so the later comparison with
    // the new one cannot be fooled by a reused address.
    tap(composer_->contentView());
    EXPECT_TRUE(composer_->contentView()->isFirstResponder());
    EXPECT_FALSE(composer_->emojiPanel());
    EXPECT_FALSE(panel->superview());
    // The next press makes a fresh one.
    tap(composer_->emojiButton());
    ASSERT_TRUE(composer_->emojiPanel());
    EXPECT_NE(composer_->emojiPanel(), panel);
}

TEST_F(ZQCSendThreadToolBarTest, TheSendingOverlayDimsTheScreenOverABarWithItsCancel) {
    openOnScreen(*forumParameters());
    composer_->contentView()->setText("发出去");
    composer_->NavigationRightButtHandler();
    const auto& overlay = composer_->sendingWin();
    ASSERT_FALSE(overlay->isHidden());
    EXPECT_EQ(overlay->superview()->subviews().back(), overlay) << "in front of every panel";
    // The label is converted into the overlay's coordinates, because its own frame is relative to
    // its parent. It is centred, so an overlay 320 wide puts it at x = 116, and it ends 11 above
    // the lower edge (33 - 22).
    const double height = overlay->bounds().height();
    const auto label = composer_->sendingLabel()->convertRectToView(composer_->sendingLabel()->bounds(), overlay.get());
    EXPECT_EQ(label, (ui::Rect{(overlay->bounds().width() - 88) / 2, height - 33, 88, 22}));
    EXPECT_EQ(composer_->sendingLabel()->text(), Composer::kSendingText);
    // The send really runs, so the test waits for it to end instead of tearing the fixture down in
    // the middle of it.
    ASSERT_TRUE(runUntil([&] { return overlay->isHidden(); }));
}

TEST_F(ZQCSendThreadToolBarTest, TheFeedbackForumsOfferNoPrivilegesOrAttachments) {
    auto config = forumParameters();
    // Set before opening, so the composer already has this forum when it decides which buttons to
    // hide.
    config->setFid(std::string("7"), std::string("ipad客户端意见反馈"), std::nullopt);
    openOnScreen(*config);
    EXPECT_TRUE(composer_->attButton()->isHidden());
    EXPECT_TRUE(composer_->privilegeButton()->isHidden());
    EXPECT_TRUE(composer_->dotImageViewForBubble()->isHidden());
    EXPECT_TRUE(composer_->dotImageViewForTail()->isHidden());
    EXPECT_FALSE(composer_->emojiButton()->isHidden());
}

} // namespace
