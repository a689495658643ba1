// Pictures of the group chat's prize egg and card with real fonts, written
// beside the test programs (build/<preset>/snapshots/chat) for people to
// look at: the egg over the conversation, the card of a prize to claim and
// the festival greeting.
#include "ChatScreenFixture.h"

#include "app/chat/ZQCIMGroupChatViewController.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/richtext/RichTextTestSupport.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/themes/ZQCSpringFestivalView.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/image/ImageView.h"

namespace {

using chatscreentest::ChatScreenFixture;
constexpr const char* kEggGroup = chatscreentest::kGroup;

class ZQCIMGroupChatSnapshotTest : public zqtest::SnapshotTest<ChatScreenFixture> {
protected:
    ZQCIMGroupChatSnapshotTest() : SnapshotTest("chat") {}
    void SetUp() override {
        SnapshotTest::SetUp();
        zqtest::resetRichTextState();
        ZQCNavigationBarSkin::applyTo(*navigation_->navigationBar());
    }
    void TearDown() override {
        SnapshotTest::TearDown();
        zqtest::resetRichTextState();
    }
    std::shared_ptr<ZQCIMGroupChatViewController> openEggGroup() {
        ZQCIMSettings::sharedInstance()->setAllowEggs(true);
        storeGroupMessages(4);
        return std::dynamic_pointer_cast<ZQCIMGroupChatViewController>(open(1, kEggGroup, "读书会", -1));
    }
};

TEST_F(ZQCIMGroupChatSnapshotTest, TheEggAndThePrizeCard) {
    auto screen = openEggGroup();
    ASSERT_TRUE(screen && screen->eggImageView());
    shoot("chat-group-egg");

    auto prize = std::make_shared<ZQCPrizeItem>();
    prize->type = "1";
    prize->subType = "1";
    prize->name = "摄影吧纪念徽章";
    prize->abstract = "恭喜你砸中彩蛋!你获得了%";
    screen->springFestivalView()->setPrizeItem(prize);
    screen->eggImageView()->setHidden(true);
    screen->showPrize();
    shoot("chat-group-prize-card");

    screen->springFestivalView()->setPrizeItem(nullptr);
    screen->showPrize();
    shoot("chat-group-prize-greeting");
}

} // namespace
