/*
 * Checks the card on which the user adds a message before sharing to a chosen target: its two
 * layouts, what it sends, and how it deals with the keyboard, a running navigation push and
 * cancel. showCard() builds a card with a fixed record and host_ as delegate, and typeMessage()
 * goes through a real tap and the shared keyboard. Results are read from the card's views and from
 * the host's sent and log lists.
 */
#include "app/sharescreens/ZQCForumShareUIComponent.h"

#include "app/sharescreens/ShareTestHost.h"

#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/controls/MXPTextField.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZQCForumShareUIComponentTest : public sharetest::ShareScreenTest {
protected:
    void TearDown() override {
        // The card goes first, while the window and host it was shown on still exist, and the
        // keyboard is reset after its text field's owner has been released.
        card_.reset();
        ui::Keyboard::resetForTesting();
        ShareScreenTest::TearDown();
    }

    // Each call replaces card_, so a test can go through several layouts or cases. The default is
    // the page layout; type 0 gives the wide one.
    void showCard(int32_t type = ZQCForumShareUIComponent::kPageLayout) {
        card_ = ZQCForumShareUIComponent::create(host_, type);
        card_->setDelegate(std::static_pointer_cast<ZQCForumShareUIComponentDelegate>(host_));
        ZQCForumShareContent record;
        record.theType = 1;
        record.groupID = "501";
        record.themeTitle = "夜色中的天桥";
        record.themeContent = "三脚架忘带了";
        // The host's own text, which is sent when the user's message is blank.
        record.shareText = "主人的话";
        record.shareSource = "Zequa游戏中心";
        card_->show(record);
        window_->layoutIfNeeded();
    }

    void typeMessage(const std::string& text) {
        // The tap gives the field the focus, which the shared keyboard needs to have somewhere to
        // type.
        tap(*card_->shareTextField());
        // The card rises above the keyboard first.
        time_.advance(1);
        ui::Keyboard::shared().type(text);
    }

    std::shared_ptr<ZQCForumShareUIComponent> card_;
};

TEST_F(ZQCForumShareUIComponentTest, ThePageLayoutCoversTheBarAndStacksTitlePictureFieldAndButtons) {
    showCard();
    EXPECT_EQ(card_->backgroundView()->superview(), navigation_->view()) << "over the navigation bar too";
    const auto panel = card_->shareBackgroundView()->frame();
    // Width is the window's 768 less 90, so 678. With the centre at 384 that leaves 45 on either
    // side.
    EXPECT_EQ(panel.size, ui::Size(768 - 90, 222));
    EXPECT_EQ(panel.midX(), 384);
    const auto title = card_->themeTitleLabel()->frame();
    EXPECT_EQ(title.minY(), 20) << "moved down once filled";
    EXPECT_LE(title.height(), 36);
    const auto picture = card_->themeImageView()->frame();
    // Positions below the title are checked relative to the view above, with gaps of 9, because
    // the title's height depends on its text.
    EXPECT_EQ(picture.minY(), title.maxY() + 9);
    EXPECT_EQ(card_->themeAbstractLabel()->frame().minY(), picture.minY());
    EXPECT_EQ(card_->themeAbstractLabel()->text(), "三脚架忘带了");
    EXPECT_EQ(card_->shareTextField()->frame().minY(), picture.maxY() + 9);
    EXPECT_EQ(card_->sendButton()->titleForState(ui::ControlState::Normal), "分享");
    EXPECT_EQ(card_->cancleButton()->frame().minY(), card_->sendButton()->frame().minY());
    EXPECT_FALSE(card_->tailTitleLabel()) << "no source line in the page layout";

    // The wide layout of web pages has the source line and "发送".
    showCard(0);
    // The wide layout leaves 30 on either side: 768 less 60 is 708.
    EXPECT_EQ(card_->shareBackgroundView()->frame().size, ui::Size(768 - 60, 254));
    EXPECT_EQ(card_->tailTitleLabel()->text(), "Zequa游戏中心");
    EXPECT_EQ(card_->sendButton()->titleForState(ui::ControlState::Normal), "发送");
}

TEST_F(ZQCForumShareUIComponentTest, SendKeepsTheHostsTextForABlankMessageAndAMessageAsTyped) {
    // What the user types and the share text the host must then receive.
    struct Case {
        const char* typed;
        const char* sent;
    };
    // Spaces alone count as blank, yet a message with visible text keeps its outer spaces.
    // Trimming may therefore decide blankness but must not change what is sent.
    const Case kCases[] = {
        {"", "主人的话"},
        {"   ", "主人的话"},
        {"  好看 ", "  好看 "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        // The host lives through the whole loop, so without clearing, the count of one below would
        // fail from the second case on.
        host_->sent.clear();
        showCard();
        // The empty case leaves the field untouched, which also covers sending without ever
        // opening the keyboard.
        if (*c.typed)
            typeMessage(c.typed);
        tap(*card_->sendButton());
        ASSERT_EQ(host_->sent.size(), 1u);
        EXPECT_EQ(host_->sent[0].shareText, c.sent);
        EXPECT_EQ(host_->sent[0].groupID, "501");
        EXPECT_FALSE(card_->isShown());
    }
}

TEST_F(ZQCForumShareUIComponentTest, SendWaitsWhileTheNavigationMovesAndATapBesideThePanelOnlyClosesTheKeyboard) {
    showCard();
    typeMessage("看看");
    EXPECT_LT(card_->backgroundView()->frame().maxY(), 1024) << "lifted above the keyboard";
    // The panel starts at x 45, so x 10 is beside it at whatever height the keyboard has lifted
    // the card to.
    touches_.tap(window_->convertPointToScreen({10, 10}));
    time_.advance(1);
    EXPECT_FALSE(card_->shareTextField()->isFirstResponder());
    EXPECT_TRUE(card_->isShown()) << "the card stays";
    EXPECT_EQ(card_->backgroundView()->frame().maxY(), 1024) << "back down";

    // The push is animated so that the navigation is still moving when send() is called; the
    // ASSERT makes sure of that.
    navigation_->pushViewController(ui::ViewController::create(), true);
    ASSERT_TRUE(navigation_->isTransitioning());
    // Called directly because tap() would also run time_ until idle, and the checks below must see
    // the push still under way.
    card_->send();
    EXPECT_TRUE(host_->sent.empty()) << "a tap during a push does nothing";
    EXPECT_TRUE(card_->isShown());
    // Lets the push finish. The refused send left the card shown, so the same card can send now.
    time_.advance(1);
    card_->send();
    EXPECT_EQ(host_->sent.size(), 1u) << "a later tap sends";
}

TEST_F(ZQCForumShareUIComponentTest, CancelHidesTheCardAndTellsTheHost) {
    showCard();
    tap(*card_->cancleButton());
    EXPECT_FALSE(card_->isShown());
    // The whole log is compared, so a second cancel or any other logged call would fail here too.
    EXPECT_EQ(host_->log, (std::vector<std::string>{"cancel card"}));
    EXPECT_TRUE(host_->sent.empty());
}

} // namespace
