// A user's group list against the peer's IM service: the own list with its
// action rows, manager badges and lock, another user's list with its two
// tabs and hints, which appearances ask the server, and where a tap goes.
#include "app/groups/GroupScreenPeerFixture.h"

#include "app/groups/GroupDetailTestSupport.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCIMGroupListCell.h"
#include "app/groups/ZQCUserGroupListViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCTableViewCell.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/messageconfig/ZQCUserGroupListMessageDataConfig.h"
#include "app/services/ZQCPermissionManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "peer/im/ImGroups.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace usergrouplisttest {

using peer::ImGroups;

// Opens group lists through the message bus and checks them by the requests that reach the peer,
// the cells the screen returns and the chats it asks for. The bus, the permission and the log are
// shared objects, so what a test changes there is put back or reset.
class UserGroupListTest : public imtest::GroupScreenPeerFixture {
protected:
    void SetUp() override {
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        GroupScreenPeerFixture::SetUp();
        // Cleared for each test, because the tests count exactly how often the shared tab was
        // logged.
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        // The chat screens stand above the groups: record what the bus is
        // asked to open.
        auto chat = std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCIMChatMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                // A payload of another type is passed over, so the chats list holds no null
                // entries.
                if (auto config = message->dataConfig.objectAs<ZQCIMChatMessageDataConfig>())
                    chats_.push_back(config);
                return nullptr;
            });
        // Being synchronous, the handler has recorded the chat by the time a row's selection
        // returns. The tests can therefore check it without waiting.
        chat->isSynchronized = true;
        MXPMessageManager::sharedInstance()->registerTaskConfig(chat);
        // This makes the screen's own open command known to the bus. The open helper depends on
        // it.
        ZQCUserGroupListViewController::registerTasks(*MXPMessageManager::sharedInstance());
    }
    // The chat handler captures this fixture while the manager lives on, so it has to be
    // unregistered before the fixture goes away. The group permission returns to 0 because the
    // lock test changes it.
    void TearDown() override {
        MXPMessageManager::sharedInstance()->unregisterTaskConfigByCmd(ZQCIMChatMessageDataConfig::kOpenCommand);
        MXPMessageManager::sharedInstance()->unregisterTaskConfigByCmd(ZQCUserGroupListMessageDataConfig::kOpenCommand);
        ZQCPermissionManager::sharedInstance()->setPermissionForOperation("group", 0);
        GroupScreenPeerFixture::TearDown();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    }

    // Opens the list through screen command 3000015, as the personal page does.
    std::shared_ptr<ZQCUserGroupListViewController> open(const std::string& uid, const std::string& sex = "1",
                                                         bool common = false, bool contacts = false) {
        MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCUserGroupListMessageDataConfig::kOpenCommand,
            base::Value(ZQCUserGroupListMessageDataConfig::buildWithNavigationController(navigation_, uid, sex, common,
                                                                                         contacts))));
        // The new screen is expected on top as soon as the command returns. If nothing was pushed,
        // the helper reports a failure and gives back null, so callers check the result before
        // using it.
        auto screen = std::dynamic_pointer_cast<ZQCUserGroupListViewController>(navigation_->topViewController());
        EXPECT_TRUE(screen);
        return screen;
    }
    bool loaded(ZQCUserGroupListViewController& screen) {
        // Both conditions are needed. Before the request starts the model is not loading either,
        // and only the first-load flag shows that an answer has been taken in.
        return zqtest::runUntil([&] { return !screen.isFirstLoadData() && !screen.userGroupListModel()->isLoading(); });
    }
    // Lets the main loop run a while: what an appearance sends has been sent.
    static void settle() {
        (void)zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(500));
    }
    // Asks the screen for each cell itself, so rows outside the visible part are read too. Action
    // rows give their title and group rows their name. A cell of another kind is left out, which
    // would make the result shorter than the section.
    static std::vector<std::string> rowNames(ZQCUserGroupListViewController& screen, long section) {
        std::vector<std::string> names;
        auto& table = *screen.groupListTable();
        for (long row = 0; row < table.numberOfRows(section); ++row) {
            auto cell = screen.cellForRow(table, ui::IndexPath::forRow(row, section));
            if (auto group = std::dynamic_pointer_cast<ZQCIMGroupListCell>(cell))
                names.push_back(group->groupNameLable()->text());
            else if (auto action = std::dynamic_pointer_cast<ZQCTableViewCell>(cell))
                names.push_back(action->cellTitle()->text());
        }
        return names;
    }
    // The titles include the count when there is one, as in "全部群组 2个". A button without a title
    // gives an empty string.
    static std::vector<std::string> tabTitles(ZQCUserGroupListViewController& screen) {
        std::vector<std::string> titles;
        for (const auto& button : screen.segmentController()->buttons())
            titles.push_back(button->currentTitle().value_or(""));
        return titles;
    }
    // Counts by the text of the record, so other entries in the log do not matter.
    static size_t commonGroupStats() {
        size_t count = 0;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            count += record.text == ZQCUserGroupListViewController::kCommonGroupStat ? 1 : 0;
        return count;
    }

    // The chats asked for, in order. Nothing really opens, so the list screen stays on top after a
    // chat was chosen.
    std::vector<std::shared_ptr<ZQCIMChatMessageDataConfig>> chats_;
};

TEST_F(UserGroupListTest, TheOwnListHasItsActionRowsBadgesAndOpensAGroupsChat) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    // The pictures are in the cache before the screen opens, so the snapshot does not depend on
    // fetching them.
    for (int id : {ImGroups::kBigGroupId, ImGroups::kOtherGroupId, ImGroups::kManagedGroupId})
        ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(120, 120, 0x4FA3E0 + id % 7 * 0x1F2F00),
                                                       "http://pic.example.com/group/" + std::to_string(id) + ".jpg",
                                                       false);
    auto screen = open(std::to_string(ImGroups::kOwnerUid));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isOwner());
    EXPECT_EQ(zqtest::barTitle(*screen), "群组");
    ASSERT_TRUE(loaded(*screen));
    // The load takes exactly one request, although the screen is both loaded and shown on the way.
    ASSERT_EQ(requestsOf(103003), 1u);
    const auto request = sent(103003).front();
    ASSERT_TRUE(request);
    // The own list is asked for without a friendId. Another user's list sends one, as a later test
    // checks.
    EXPECT_FALSE(request->contains("friendId"));
    // The action rows have a section of their own, so the groups of the own list begin at row 0 of
    // section 1.
    EXPECT_EQ(rowNames(*screen, 0), (std::vector<std::string>{"查找群组", "创建群组"}));
    EXPECT_EQ(rowNames(*screen, 1), (std::vector<std::string>{"风光交流群", "人像爱好者", "夜景交流群"}));
    // The badge marks the groups the account owns or manages.
    std::vector<bool> badges;
    for (long row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<ZQCIMGroupListCell>(
            screen->cellForRow(*screen->groupListTable(), ui::IndexPath::forRow(row, 1)));
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->portraitButton()->isHidden());
        badges.push_back(!cell->hostBadge()->isHidden());
    }
    // The middle group is one the account has merely joined, so the badge must be missing there
    // and present on both sides.
    EXPECT_EQ(badges, (std::vector<bool>{true, false, true}));
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("groups", "user-groups-own");

    // A group of the own list opens its chat, not its page.
    screen->didSelectRow(*screen->groupListTable(), ui::IndexPath::forRow(1, 1));
    ASSERT_EQ(chats_.size(), 1u);
    EXPECT_EQ(chats_[0]->chatMsgType, 1);
    EXPECT_EQ(chats_[0]->chatObjId, std::to_string(ImGroups::kOtherGroupId));
    EXPECT_EQ(chats_[0]->chatObjName, "人像爱好者");
    // The choice went out over the bus only, so no group page was pushed above the list.
    EXPECT_EQ(navigation_->topViewController(), screen);
}

TEST_F(UserGroupListTest, LaterAppearancesAskAgainOnlyAfterTheGroupsChanged) {
    auto screen = open(std::to_string(ImGroups::kOwnerUid));
    ASSERT_TRUE(screen && loaded(*screen));
    // The finished load has cleared the mark, which is what keeps the next appearance from asking.
    EXPECT_EQ(screen->staleMark(), "0");
    // Called by hand to stand for coming back to the screen. The pause after it leaves time for a
    // request that should not be sent.
    screen->viewDidAppear(false);
    settle();
    EXPECT_EQ(requestsOf(103003), 1u);

    base::NotificationCenter::defaultCenter().post("kZQCIMGroupListChangedNotification");
    // The notice only sets the mark. The list is asked for at the next appearance, not at once, so
    // several changes in between need one request.
    EXPECT_EQ(screen->staleMark(), "1");
    screen->viewDidAppear(false);
    // Waits for the count and the mark together, so it does not matter which of them changes
    // first.
    ASSERT_TRUE(zqtest::runUntil([&] { return requestsOf(103003) == 2 && screen->staleMark() == "0"; }));

    // Another user's list is not asked again for a change of the own groups.
    auto other = open(std::to_string(ImGroups::kManagerUid));
    ASSERT_TRUE(other && loaded(*other));
    base::NotificationCenter::defaultCenter().post("kZQCIMGroupListChangedNotification");
    other->viewDidAppear(false);
    settle();
    // Two requests came from the own list and one from opening the other user's. The change and
    // the appearance after it added none.
    EXPECT_EQ(requestsOf(103003), 3u);
}

TEST_F(UserGroupListTest, AnotherUsersTabsCountTheGroupsAndOpenPagesOrChats) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    // The sex decides the pronoun: "2" gives 她 in the title, while the next test gets Ta for "0"
    // and 他 for "1".
    auto screen = open(std::to_string(ImGroups::kManagerUid), "2");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->isOwner());
    EXPECT_EQ(zqtest::barTitle(*screen), "她的群组");
    // Only the lock is ruled out here. A bar item without a custom view would still pass.
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem() &&
                 screen->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(loaded(*screen));
    const auto request = sent(103003).back();
    ASSERT_TRUE(request);
    // The id names whose groups are wanted, and isGuest is sent with it because the account looks
    // at somebody else's list.
    EXPECT_EQ(numberText(request->lookup("friendId")), std::to_string(ImGroups::kManagerUid));
    EXPECT_EQ(numberText(request->lookup("isGuest")), "1");
    EXPECT_EQ(tabTitles(*screen), (std::vector<std::string>{"全部群组 2个", "共同群组 2个"}));
    EXPECT_EQ(rowNames(*screen, 0), (std::vector<std::string>{"风光交流群", "人像爱好者"}));
    EXPECT_TRUE(screen->hintLabel()->isHidden());
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("groups", "user-groups-other");

    // The shared tab opens the chat; the all-groups tab opens the page.
    screen->segmentController()->selectAtIndex(1);
    EXPECT_EQ(commonGroupStats(), 1u);
    screen->didSelectRow(*screen->groupListTable(), ui::IndexPath::forRow(0, 0));
    ASSERT_EQ(chats_.size(), 1u);
    EXPECT_EQ(chats_[0]->chatObjId, std::to_string(ImGroups::kBigGroupId));
    screen->segmentController()->selectAtIndex(0);
    screen->didSelectRow(*screen->groupListTable(), ui::IndexPath::forRow(1, 0));
    auto page = std::dynamic_pointer_cast<ZQCGroupDetailViewController>(navigation_->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->groupId(), std::to_string(ImGroups::kOtherGroupId));
    // The count is still one, which shows that the row on the all-groups tab opened its page and
    // no second chat.
    EXPECT_EQ(chats_.size(), 1u);
}

TEST_F(UserGroupListTest, EmptyTabsShowTheirHintsAndBareTitles) {
    // 41201 is in one group, which the sample account only visits: nothing
    // shared.
    auto screen = open("41201", "0", true);
    ASSERT_TRUE(screen);
    EXPECT_EQ(zqtest::barTitle(*screen), "Ta的群组");
    EXPECT_EQ(screen->selectedTab(), ZQCUserGroupListViewController::kCommonGroupsTab);
    EXPECT_EQ(commonGroupStats(), 1u);
    ASSERT_TRUE(loaded(*screen));
    // A tab with groups shows their count, but at zero the number is left off.
    EXPECT_EQ(tabTitles(*screen), (std::vector<std::string>{"全部群组 1个", "共同群组"}));
    EXPECT_FALSE(screen->hintLabel()->isHidden());
    EXPECT_EQ(screen->hintLabel()->text(), "你们还没有共同群组");
    EXPECT_EQ(screen->groupListTable()->numberOfRows(0), 0);
    // The hint belongs to the chosen tab, so it goes away on the tab that has a row. Going back to
    // all groups must not add to the log.
    screen->segmentController()->selectAtIndex(0);
    EXPECT_TRUE(screen->hintLabel()->isHidden());
    EXPECT_EQ(screen->groupListTable()->numberOfRows(0), 1);
    EXPECT_EQ(commonGroupStats(), 1u);

    // A user in no group at all: the all-groups hint names the user.
    auto nobody = open("49999", "1");
    ASSERT_TRUE(nobody && loaded(*nobody));
    // The all-groups tab is chosen explicitly, as the two tabs have different hints when they are
    // empty.
    nobody->segmentController()->selectAtIndex(0);
    EXPECT_FALSE(nobody->hintLabel()->isHidden());
    EXPECT_EQ(nobody->hintLabel()->text(), "他还没有加入的群组");
}

TEST_F(UserGroupListTest, TheLockShowsWhoSeesTheGroupsAndIsHiddenFromTheContacts) {
    struct Case {
        int32_t stored;
        const char* image;
        const char* name;
    };
    // Stored values 0 and 1 look the same to the user, both fully public. Values 2 and 3 narrow it
    // to friends and then to nobody, each with its own icon.
    const Case kCases[] = {
        {0, "icon_lock_open_n", "完全公开"},
        {1, "icon_lock_open_n", "完全公开"},
        {2, "icon_lock_close_friend_n", "好友可见"},
        {3, "icon_lock_close_n", "完全隐藏"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stored);
        // The value is set before the screen is made, so each pass checks what a newly loaded view
        // shows.
        ZQCPermissionManager::sharedInstance()->setPermissionForOperation("group", c.stored);
        // The screen is made directly and only its view is loaded. That is enough for the lock,
        // and no list is pushed for each case.
        auto screen = ZQCUserGroupListViewController::create(std::to_string(ImGroups::kOwnerUid), "1", false, false);
        screen->loadViewIfNeeded();
        EXPECT_EQ(screen->getPermissionName(), c.name);
        EXPECT_EQ(screen->permissionButton()->imageForState(ui::ControlState::Normal),
                  ZQCSkinImage::imageForKey(c.image));
        auto item = screen->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->customView(), screen->permissionButton());
    }
    // Opened from the contacts the own list has no lock.
    auto contacts = open(std::to_string(ImGroups::kOwnerUid), "1", false, true);
    ASSERT_TRUE(contacts && loaded(*contacts));
    auto item = contacts->navigationItem()->rightBarButtonItem();
    EXPECT_FALSE(item && item->customView());

    // A tap moves the setting on through the server.
    ZQCPermissionManager::sharedInstance()->setPermissionForOperation("group", 2);
    server_.route("/c/c/friend/setprivate",
                  [](const peer::Request&) { return peer::Response::json(R"({"error_code": "0"})"); });
    auto own = open(std::to_string(ImGroups::kOwnerUid));
    ASSERT_TRUE(own && loaded(*own));
    own->permissionButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The button is off while the setting is on its way, so its return marks the end of the
    // request. Only then are the new value and the message checked.
    ASSERT_TRUE(zqtest::runUntil([&] { return own->permissionButton()->isEnabled(); }));
    EXPECT_EQ(ZQCPermissionManager::sharedInstance()->getGroupPermission(), 3);
    EXPECT_EQ(ZQCProgressHUD::current().text, "完全隐藏");
}

TEST_F(UserGroupListTest, OpenersRefuseIdsThatAreNoUserAndAnInvalidAccountIsSentToLogin) {
    // The cases are an empty id, digits followed by other text, 9223372036854775808, which is one
    // more than a signed 64-bit integer can hold, and a path. None of them may push a list.
    for (const char* id : {"", "30001 OR 1", "9223372036854775808", "../30001"}) {
        SCOPED_TRACE(id);
        ZQCUserGroupListViewController::pushUserGroupListViewController(navigation_, std::string(id), "1", false);
        EXPECT_FALSE(std::dynamic_pointer_cast<ZQCUserGroupListViewController>(navigation_->topViewController()));
    }

    // The number of requests is noted at the first login notice. It must be 0 there, which shows
    // that the login came before any question to the server.
    int logins = 0;
    size_t askedAtLogin = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(ZQCAccountSettings::kShowLoginNotification,
                                                                       nullptr, [&](const base::Notification&) {
                                                                           if (logins++ == 0)
                                                                               askedAtLogin = requestsOf(103003);
                                                                       });
    // Marked invalid before the opening, because the screen looks at the account when it appears.
    ZQCAccountSettings::sharedSettings()->setIsCurrentAccountVaild(false);
    auto screen = open(std::to_string(ImGroups::kOwnerUid));
    ASSERT_TRUE(zqtest::runUntil([&] { return logins > 0; }));
    // The appearance went to the login page instead of asking.
    EXPECT_FALSE(screen->userGroupListModel()->isLoading());
    // The first load still counts as outstanding, so this visit is not mistaken for an empty list.
    EXPECT_TRUE(screen->isFirstLoadData());
    EXPECT_EQ(askedAtLogin, 0u);
    // The settings are shared, so the account is made valid again for whatever runs next.
    ZQCAccountSettings::sharedSettings()->setIsCurrentAccountVaild(true);

    // A load refused while one is outstanding shows nothing.
    ZQCProgressHUD::resetForTesting();
    screen->dataReturnFailtureWithError(std::nullopt);
    EXPECT_FALSE(ZQCProgressHUD::isVisible());
    // With an error the text under usermsg is shown as it came, not the error's number or domain.
    screen->dataReturnFailtureWithError(
        base::Error("ZQCIMErrorDomain", 2230001, base::Dictionary::create({{"usermsg", "服务器忙"}})));
    EXPECT_EQ(ZQCProgressHUD::current().text, "服务器忙");
}

} // namespace usergrouplisttest
