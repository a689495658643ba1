// The official forum account's chat against the peer: it opens on the
// account's two-level menu in place of the input bar, an entry's message
// arrives in the chat (its arrival logged), typed text goes out on the
// account's message group, and a share into the chat is refused.
#include "ChatScreenOverPeer.h"

#include "app/chat/ZQCForumMenuItemView.h"
#include "app/chat/ZQCIMForumUserChatViewController.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/services/ZQCStatiLogSenger.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/im/ImChatCommands.h"
#include "peer/im/ImConversations.h"
#include "peer/im/ImService.h"

#include "platform/base/Json.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"

#include "support/MainLoopWait.h"
#include "support/TestValues.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Manager = ZQCIMChatModelManager;
using zqtest::runUntil;

const std::string kPeerForum = std::to_string(peer::ImChatCommands::kMenuForumId);
const std::string kPeerAccountGroup = std::to_string(peer::ImConversations::kOfficialAccountGroupId);

class ZQCIMForumUserChatOverPeerTest : public chattest::ChatScreenOverPeerFixture {
protected:
    // The online answer lists the account's message group into the store.
    ZQCIMForumUserChatOverPeerTest() : ChatScreenOverPeerFixture(true) {}
    void SetUp() override {
        ChatScreenOverPeerFixture::SetUp();
        screen_ = ZQCIMForumUserChatViewController::initWithChatObjId(kPeerForum, 4);
        screen_->setChatObjName(std::string("摄影"));
        navigation_->pushViewController(screen_, false);
        ASSERT_TRUE(runUntil([&] { return screen_->isViewLoaded() && !navigation_->isTransitioning(); }));
    }
    void TearDown() override {
        screen_.reset();
        ChatScreenOverPeerFixture::TearDown();
    }

    // The "data" of every request of `cmd` the peer read, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sent(uint32_t cmd) const { return imtest::requestsData(*im_, cmd); }
    // A finger on the view's middle, then the switch's animation.
    void tap(const ui::View& view) {
        const auto frame = view.convertRectToView(view.bounds(), nullptr);
        auto touch = touches_.touchDown({frame.midX(), frame.midY()});
        ASSERT_TRUE(touch);
        touches_.touchUp(touch);
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    }
    // The account an arrival log names.
    static std::string arrivalAccount(const std::shared_ptr<base::Dictionary>& data) {
        const base::Value ext = base::Json::parse(data ? data->lookup("stExt").stringOr() : std::string());
        return ext.dictionaryView() ? ext.dictionaryView()->lookup("st_param").stringOr() : std::string();
    }
    size_t loggedArrivals(const std::string& account = kPeerForum) const {
        size_t count = 0;
        for (const auto& data : sent(104001))
            count += arrivalAccount(data) == account ? 1 : 0;
        return count;
    }
    static bool chatHolds(const std::string& text) {
        auto list = ZQCIMChatModelManager::sharedInstance()->messageDataSource();
        for (size_t i = 0; list && i < list->size(); ++i)
            if ((*list)[i]->content.value_or("").find(text) != std::string::npos)
                return true;
        return false;
    }
    bool menuShown() const {
        const auto& menu = screen_->forumMenu();
        return menu && menu->menuView() && !menu->menuView()->isHidden() && menu->menuItemViews().size() == 3;
    }

    std::shared_ptr<ZQCIMForumUserChatViewController> screen_;
    ui::TouchInjector touches_;
};

TEST_F(ZQCIMForumUserChatOverPeerTest, OpensOnItsMenuAndAnEntrysMessageArrivesInTheChat) {
    ASSERT_TRUE(runUntil([&] { return menuShown(); }));
    EXPECT_TRUE(screen_->containerView()->isHidden()) << "the menu takes the input bar's place";
    EXPECT_EQ(sent(303006).back()->lookup("forum_id").description(), kPeerForum);

    // The bar and the input bar trade places.
    tap(*screen_->forumMenu()->showKeyboardButton());
    EXPECT_FALSE(screen_->containerView()->isHidden());
    EXPECT_TRUE(screen_->forumMenu()->menuView()->isHidden());
    ASSERT_TRUE(screen_->forumMenu()->showMenuButton());
    EXPECT_EQ(screen_->forumMenu()->showMenuButton()->superview(), screen_->containerView());
    EXPECT_EQ(screen_->textView()->frame().x(), 82) << "the input makes room for the menu button";
    tap(*screen_->forumMenu()->showMenuButton());
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(screen_->containerView()->isHidden());

    // "今日推荐" asks the account, which answers in the chat.
    tap(*screen_->forumMenu()->menuItemViews()[1]);
    ASSERT_TRUE(runUntil([&] { return !sent(208003).empty(); }));
    EXPECT_EQ(sent(208003).back()->lookup("rid").int64Value(), peer::ImChatCommands::kDailyEntryId);
    // The account answers with a message of its chat, which a pull brings
    // into the open chat; the spinner goes with the answer.
    EXPECT_TRUE(runUntil([&] { return chatHolds("晨雾里的西湖"); }));
    EXPECT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Hidden; }));
    // The pull that brought it logged the official message's arrival.
    EXPECT_TRUE(runUntil([&] { return loggedArrivals() > 0; }));

    // A tap on the messages closes an open list.
    tap(*screen_->forumMenu()->menuItemViews()[0]);
    ASSERT_TRUE(screen_->forumMenu()->openSubMenu());
    screen_->handleTableViewTap();
    EXPECT_FALSE(screen_->forumMenu()->openSubMenu());
}

TEST_F(ZQCIMForumUserChatOverPeerTest, TextGoesOutOnTheAccountsGroupAndAShareIsRefused) {
    ASSERT_TRUE(runUntil([&] { return screen_->privateMsgGroupId() == kPeerAccountGroup; }));
    ASSERT_TRUE(runUntil([&] { return !screen_->isSending(); }));
    screen_->sendPressed(nullptr, "你好");
    ASSERT_TRUE(runUntil([&] { return sent(205001).size() == 1; }));
    const auto data = sent(205001).front();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->lookup("groupId").description(), kPeerAccountGroup);
    EXPECT_EQ(data->lookup("toUid").description(), kPeerForum);
    EXPECT_EQ(data->lookup("toUserType").description(), "1");
    EXPECT_EQ(data->lookup("msgType").description(), "1");
    EXPECT_NE(data->lookup("content").stringOr().find("你好"), std::string::npos);

    // A share is refused before any message exists, so none is left sending.
    zqtest::NotificationRecorder created{{Manager::kCreateMsgNotification}};
    auto share = std::make_shared<ZQCForumShareContent>();
    share->themeID = "8800001";
    share->themeTitle = "周末去爬山";
    share->commonShareContent = "分享了帖子 周末去爬山";
    screen_->shareToMe(share);
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    EXPECT_EQ(created.count(Manager::kCreateMsgNotification), 0u);
    EXPECT_EQ(sent(205001).size(), 1u);
}

// The arrival log names its account in the JSON text of "stExt"; an empty
// id logs nothing.
TEST_F(ZQCIMForumUserChatOverPeerTest, AnOfficialMessagesArrivalIsLogged) {
    constexpr const char* kOther = "2000000099";
    ZQCStatiLogSenger::sharedInstance()->sendOfficalForumArriveLogWithUserID("");
    ZQCStatiLogSenger::sharedInstance()->sendOfficalForumArriveLogWithUserID(kOther);
    ASSERT_TRUE(runUntil([&] { return loggedArrivals(kOther) == 1; }));
    for (const auto& data : sent(104001)) {
        EXPECT_EQ(data->lookup("stType").stringOr(), "v_mpush");
        EXPECT_FALSE(arrivalAccount(data).empty()) << "nothing for an empty id";
    }
}

// Shown to a person: the account's chat with its news cards, the menu's
// first list open.
TEST_F(ZQCIMForumUserChatOverPeerTest, TheChatWithItsMenuOpenAsShownToAPerson) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    struct Row {
        int64_t id;
        const char* msgType;
        const char* content;
    };
    const Row rows[] = {
        {100, "7",
         R"([{"title":"秋日摄影大赛开始报名","text":"本周六起接受投稿，主题“城市里的秋天”，一等奖送镜头一支。",)"
         R"("url":"https://forum.example.com/p/3005","pv":"1280","pv_pre":"阅读 ","pv_suf":"","zan":"96"}])"},
        {200, "1", R"([{"type":"0","text":"欢迎关注摄影吧！点下方菜单看看吧务服务和精彩活动。"}])"},
        {300, "7",
         R"([{"title":"本周精选：晨雾里的西湖","url":"https://forum.example.com/p/3001"},)"
         R"({"title":"新手入门：怎样拍好逆光人像","url":"https://forum.example.com/p/3002"},)"
         R"({"title":"器材讨论：定焦还是变焦？","url":"https://forum.example.com/p/3003"}])"},
    };
    for (const auto& row : rows)
        ASSERT_TRUE(db_->insertMessage("forum", kPeerForum,
                                       zqtest::dict({{"msgid", std::to_string(row.id)},
                                                     {"recordId", std::to_string(row.id)},
                                                     {"uid", kPeerForum},
                                                     {"msgtype", row.msgType},
                                                     {"content", row.content},
                                                     {"create_time", std::to_string(1419000000 + row.id)},
                                                     {"msg_state", 1}})));
    navigation_->popToRootViewController(false);
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    // The bar as the application skins it, so the white title shows.
    ZQCNavigationBarSkin::applyTo(*navigation_->navigationBar());
    screen_ = ZQCIMForumUserChatViewController::initWithChatObjId(kPeerForum, 4);
    screen_->setChatObjName(std::string("摄影"));
    navigation_->pushViewController(screen_, false);
    ASSERT_TRUE(runUntil([&] { return menuShown() && screen_->tableView()->numberOfRows(0) >= 3; }));
    tap(*screen_->forumMenu()->menuItemViews()[0]);
    ASSERT_TRUE(screen_->forumMenu()->openSubMenu());
    screen_->tableView()->reloadData();
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("chat", "chat-forum-account");
}

} // namespace
