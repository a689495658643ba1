/*
 * Checks the group picker and the routing around it: which target kind opens which picker, how a
 * delivered share opens a chat, and how the picker shows stored, fresh and missing group lists.
 * Chat openings are caught by a message task registered in SetUp(), which collects their configs
 * in chats_. pushPicker() opens the picker for a group card through the same static call that the
 * routing test uses. Login and stored groups must be in place before that call, since the picker
 * reads them as it opens.
 */
#include "app/sharescreens/ZQCForumShareViewController.h"

#include "app/sharescreens/ShareTestHost.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/groups/GroupsTestSupport.h"
#include "app/items/ZQCGroupListIDL.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/sharescreens/ZQCForumShareCell.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/ZQCTableView.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZQCForumShareViewControllerTest : public sharetest::ShareScreenTest {
protected:
    void SetUp() override {
        ShareScreenTest::SetUp();
        // Clears tasks left in the shared message manager, so the chat command reaches the handler
        // registered below.
        MXPMessageManager::sharedInstance()->resetForTesting();
        auto chat = std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCIMChatMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                // Keeps the config for the test to inspect and answers with no response, so no
                // chat screen is opened.
                chats_.push_back(message->dataConfig.objectAs<ZQCIMChatMessageDataConfig>());
                return nullptr;
            });
        // The delivery test reads chats_ straight after sending, without advancing time, so the
        // handler has to run within the send.
        chat->isSynchronized = true;
        MXPMessageManager::sharedInstance()->registerTaskConfig(chat);
    }
    void TearDown() override {
        // The registered handler captures this fixture, so it must be removed before the fixture
        // is destroyed.
        MXPMessageManager::sharedInstance()->resetForTesting();
        ShareScreenTest::TearDown();
    }

    // A card with a theme but no target: groupID stays empty until a test or a picked row fills
    // it.
    static ZQCForumShareContent record(int type) {
        ZQCForumShareContent content;
        content.theType = type;
        content.themeID = "900";
        return content;
    }

    std::shared_ptr<ZQCForumShareViewController> pushPicker() {
        ZQCForumShareViewController::pushZQCForumShareViewController(host_, record(1));
        time_.advance(1);
        window_->layoutIfNeeded();
        // Null when the top screen is not the picker, so callers assert the result before using
        // it.
        return std::dynamic_pointer_cast<ZQCForumShareViewController>(navigation_->topViewController());
    }

    std::vector<std::shared_ptr<ZQCIMChatMessageDataConfig>> chats_;
};

TEST_F(ZQCForumShareViewControllerTest, RoutingByTargetKind) {
    // The host's navigation stack and its holder are the two places a route can show up, so both
    // are checked for kind 2.
    ZQCForumShareViewController::pushZQCForumShareViewController(host_, record(2));
    time_.advance(1);
    EXPECT_EQ(navigation_->topViewController(), host_) << "kind 2 routes nowhere";
    EXPECT_FALSE(host_->holder);

    ZQCForumShareViewController::pushZQCForumShareViewController(host_, record(0));
    ASSERT_TRUE(host_->holder) << "a person: the friend picker's holder, kept by the host";
    EXPECT_EQ(host_->holder->delegate(), host_);
    EXPECT_EQ(host_->holder->shareContent().themeID, "900");
}

TEST_F(ZQCForumShareViewControllerTest, DeliveryOpensTheTargetsChatOnlyWithATarget) {
    auto content = record(1);
    // The kind is valid here but groupID is empty, and that alone must stop the delivery.
    ZQCForumShareViewController::sendForumShare(navigation_, content);
    EXPECT_TRUE(chats_.empty()) << "no target, no chat";
    content.groupID = "501";
    content.groupName = "风光交流群";
    ZQCForumShareViewController::sendForumShare(navigation_, content);
    content.theType = 0;
    // For kind 0 the same groupID field carries the person's ID.
    content.groupID = "7001";
    ZQCForumShareViewController::sendForumShare(navigation_, content);
    // Kind 3 has a target ID and still opens no chat. Of the four sends, just the group and the
    // person one count, hence two chats below.
    content.theType = 3;
    ZQCForumShareViewController::sendForumShare(navigation_, content);
    ASSERT_EQ(chats_.size(), 2u);
    // The numbers differ between the two sides: card type 1, a group, becomes chat type 1, while
    // card type 0, a person, becomes chat type 2.
    EXPECT_EQ(chats_[0]->chatMsgType, 1);
    EXPECT_EQ(chats_[0]->chatObjId, "501");
    EXPECT_EQ(chats_[0]->chatObjName, "风光交流群");
    EXPECT_EQ(chats_[0]->enterIMChatType, -1);
    EXPECT_EQ(chats_[1]->chatMsgType, 2) << "a person: the private chat";
    // The config holds the navigation controller weakly, so it has to be locked before it can be
    // compared.
    EXPECT_EQ(chats_[0]->navigationController.lock(), navigation_);
}

TEST_F(ZQCForumShareViewControllerTest, TheStoredGroupsShowAndAChosenOneGoesBackToTheHost) {
    // The login's ID must match the one the group model is created with below, or the picker would
    // look for another user's list.
    zqtest::TestLogin login("300");
    auto list = zqtest::groupList({}, false);
    // The two names sit on either side of the cut: eleven characters stay whole, while twelve are
    // cut to the first ten plus three dots.
    auto manager = zqtest::groupItem("501", "风光交流群俱乐部一二三");
    manager->isGroupManager = "1";
    manager->groupGrade = "2";
    auto plain = zqtest::groupItem("502", "人像爱好者俱乐部一二三四");
    // The grade is set on purpose, so that the missing stars can be put down to type 4 and not to
    // a missing grade.
    plain->groupGrade = "3";
    plain->groupType = "4";
    list->groupList->add(base::Value(manager));
    list->groupList->add(base::Value(plain));
    // Stored before the picker opens, so its rows come from the store without any network answer.
    ZQCUserGroupListModel::create(std::string("300"))->storeUserGroupListWithIDL(list);

    auto picker = pushPicker();
    ASSERT_TRUE(picker);
    auto title = std::dynamic_pointer_cast<ui::Button>(picker->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->titleForState(ui::ControlState::Normal), "分享到群组");
    auto& table = *picker->tableView();
    ASSERT_EQ(table.numberOfRows(0), 2);
    auto first = std::dynamic_pointer_cast<ZQCForumShareCell>(table.cellForRow(ui::IndexPath::forRow(0, 0)));
    auto second = std::dynamic_pointer_cast<ZQCForumShareCell>(table.cellForRow(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->frame().height(), 82);
    EXPECT_EQ(first->groupNameLable()->text(), "风光交流群俱乐部一二三") << "eleven characters show whole";
    EXPECT_EQ(second->groupNameLable()->text(), "人像爱好者俱乐部一二...");
    EXPECT_EQ(first->shownStars(), 2u);
    EXPECT_EQ(second->shownStars(), 0u) << "type 4 groups show no grade";
    EXPECT_FALSE(first->ownerMark()->isHidden());
    EXPECT_TRUE(second->ownerMark()->isHidden());
    EXPECT_EQ(first->groupMemberNumLable()->text(), "36/200");

    tap(*second);
    time_.advance(1);
    ASSERT_EQ(host_->showed.size(), 1u);
    EXPECT_EQ(host_->showed[0].groupID, "502");
    // The host gets the full twelve-character name; the shortening is for the cell's label alone.
    EXPECT_EQ(host_->showed[0].groupName, "人像爱好者俱乐部一二三四");
    // The theme comes from the card given to pushPicker(), so the choice fills in the target and
    // keeps the rest.
    EXPECT_EQ(host_->showed[0].themeID, "900");
    EXPECT_EQ(navigation_->topViewController(), host_) << "the picker leaves";
}

TEST_F(ZQCForumShareViewControllerTest, AnEmptyFreshListShowsTheTipsAndAnExpiredLoginAsksForALogin) {
    zqtest::TestLogin login("300");
    // One stored group gives the picker a row to lose when the empty answer arrives.
    ZQCUserGroupListModel::create(std::string("300"))->storeUserGroupListWithIDL(zqtest::groupList({"501"}, false));
    auto picker = pushPicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->tableView()->numberOfRows(0), 1) << "the stored list first";

    const auto fresh = std::make_shared<ZQCGroupListIDL>();
    fresh->groupList = base::Array::create();
    auto message = std::make_shared<ZQCMessageData>();
    message->rspItem = fresh;
    // Hands the answer straight to the model, which passes it on to the picker as a finished
    // request would.
    picker->userGroupModel()->handleMessage(message);
    window_->layoutIfNeeded();
    EXPECT_FALSE(picker->tipsView()->isHidden()) << "an empty answer shows the tips";
    EXPECT_EQ(picker->tableView()->numberOfRows(0), 0);

    // Created after the picker has opened, so the count covers just the error passed in next.
    zqtest::NotificationRecorder logins({ZQCAccountSettings::kShowLoginNotification});
    picker->dataReturnFailtureWithError(base::Error("im", ZQCForumShareViewController::kLoginExpired));
    EXPECT_EQ(logins.count(ZQCAccountSettings::kShowLoginNotification), 1u);
}

TEST_F(ZQCForumShareViewControllerTest, AVisitorIsSentToTheLoginPage) {
    // Has to listen before the picker opens, because the login request is posted during
    // pushPicker(). No TestLogin is made here, and that is what makes the user a visitor.
    zqtest::NotificationRecorder logins({ZQCAccountSettings::kShowLoginNotification});
    auto picker = pushPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(logins.count(ZQCAccountSettings::kShowLoginNotification), 1u);
    EXPECT_EQ(picker->tableView()->numberOfRows(0), 0);
}

} // namespace
