// The group chat's prize egg against the peer: a tap asks the peer for the
// festival prize (103013) and the card opens with what it answered.
#include "app/chat/ChatScreenOverPeer.h"

#include "app/chat/ZQCIMGroupChatViewController.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/themes/ZQCSpringFestivalView.h"

#include "peer/im/ImChatCommands.h"
#include "peer/im/ImConversations.h"

#include "platform/base/Json.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zqtest::runUntil;

// Runs the group chat against the test peer in real time, so the prize request and its answer
// travel the whole way instead of being handed to the screen. openGroup switches the eggs on,
// pushes the screen and waits for it to settle; the tests then tap the egg and wait until prizeIDL
// is set, which marks the answer's arrival. What was asked is read back from the messages the peer
// received. The two groups differ in the answer: one draws a prize, the other sends the egg back.
class ZQCIMGroupChatOverPeerTest : public chattest::ChatScreenOverPeerFixture {
protected:
    void TearDown() override {
        // The test's own hold on the screen ends before the base fixture takes down what the
        // screen was using.
        screen_.reset();
        ZQCIMSettings::sharedInstance()->setAllowEggs(false);
        ChatScreenOverPeerFixture::TearDown();
    }
    void openGroup(int32_t groupId) {
        // The switch must be on before the screen loads its view, or there is no egg to tap.
        ZQCIMSettings::sharedInstance()->setAllowEggs(true);
        screen_ = ZQCIMGroupChatViewController::initWithChatObjId(std::to_string(groupId));
        navigation_->pushViewController(screen_, false);
        // A failed assertion here only returns from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(runUntil([&] { return screen_->isViewLoaded() && !navigation_->isTransitioning(); }));
        ASSERT_TRUE(screen_->eggImageView());
    }
    // The group ids of the prize queries the peer read.
    std::vector<std::string> prizeQueries() const {
        std::vector<std::string> groups;
        for (const auto& received : im_->received()) {
            if (received.cmd != ZQCIMGroupChatViewController::kPrizeCommand)
                continue;
            const base::Value body = base::Json::parse(received.json);
            auto request = body.dictionary();
            auto data = request ? request->lookup("data").dictionary() : nullptr;
            // A query without its data still adds an empty string, so a malformed request shows up
            // in the comparison instead of disappearing.
            groups.push_back(data ? data->lookup("groupId").description() : std::string());
        }
        return groups;
    }

    std::shared_ptr<ZQCIMGroupChatViewController> screen_;
};

TEST_F(ZQCIMGroupChatOverPeerTest, TappingTheEggDrawsThePrizeAndOpensItsCard) {
    ASSERT_NO_FATAL_FAILURE(openGroup(peer::ImConversations::kChatGroupId));
    // The tap goes to the button lying over the egg, the image's first subview, not to the image
    // itself.
    auto tap = screen_->eggImageView()->subviews().at(0);
    std::dynamic_pointer_cast<ui::Button>(tap)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return screen_->prizeIDL() != nullptr; }));
    // Comparing the whole list also shows that one tap sent one query.
    EXPECT_EQ(prizeQueries(), std::vector<std::string>{std::to_string(peer::ImConversations::kChatGroupId)});
    ASSERT_TRUE(screen_->prizeIDL()->prize);
    EXPECT_EQ(screen_->prizeIDL()->prize->name, "摄影吧纪念徽章");
    // The ninth tick opens the card with the prize to claim.
    ASSERT_TRUE(runUntil([&] { return !screen_->backgroundView()->isHidden(); }));
    EXPECT_TRUE(screen_->eggImageView()->isHidden());
    const auto& card = *screen_->springFestivalView();
    EXPECT_EQ(card.prizeResultLabel()->text(), "摄影吧纪念徽章");
    EXPECT_EQ(card.gotoButton()->currentTitle(), "点击领取");
    EXPECT_FALSE(card.cancelButton()->isHidden());
}

TEST_F(ZQCIMGroupChatOverPeerTest, AGroupWhereTheUserHasNotSpokenGetsTheEggBack) {
    ASSERT_NO_FATAL_FAILURE(openGroup(peer::ImConversations::kOutingGroupId));
    // Calls the tap's handler directly; the button's wiring is covered by the test above.
    screen_->eggClicked(nullptr);
    ASSERT_TRUE(runUntil([&] { return screen_->prizeIDL() != nullptr; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCIMGroupChatViewController::kNotSpokenToday);
    // The flag is down and the egg whole and tappable, so the user can speak and try again.
    EXPECT_FALSE(screen_->eggClicked());
    EXPECT_EQ(screen_->eggImageView()->tag(), 0);
    EXPECT_TRUE(screen_->eggImageView()->isUserInteractionEnabled());
}

} // namespace
