// The group page on virtual time, fed with details as the server sends them.
#include "app/groups/GroupDetailTestSupport.h"
#include "app/groups/ZQCGroupDetailBottomButton.h"
#include "app/groups/ZQCGroupDetailCustomCell.h"
#include "app/groups/ZQCGroupDetailMemberCell.h"
#include "app/groups/ZQCGroupDetailPhotoWall.h"
#include "app/groups/ZQCGroupDetailViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/UserAccountData.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace groupdetailtest {

using Sections = std::vector<std::vector<std::string>>;

// Drives the page without any server: a test opens it, hands it a detail through answer() and
// reads the result from its views. Animations and delays run on the virtual clock of the base
// class.
class GroupDetailPageTest : public zqtest::ScreenTest {
protected:
    GroupDetailPageTest() {
        ZQCIMSettings::sharedInstance()->resetForTesting();
        // The tip is shown until this default is written, and defaults outlast a single page, so
        // it is cleared before each test.
        base::UserDefaults::standard().removeObject(ZQCGroupDetailViewController::kTipDefaultsKey);
    }
    ~GroupDetailPageTest() override { ZQCIMSettings::sharedInstance()->resetForTesting(); }

    // Creates the page directly and so passes by the id check and the search for an open page that
    // pushNavigationController does; the test of those two does not use this helper.
    std::shared_ptr<ZQCGroupDetailViewController> open(const std::string& id, int from = 0) {
        auto page = ZQCGroupDetailViewController::create(3, id, std::string("群"), from);
        push(page);
        return page;
    }
    // Delivers the detail the way a finished request would and then lets a second pass, so that
    // what the page starts on an answer can settle. It may be called again on the same page, which
    // is how tests change the viewer's role midway.
    void answer(ZQCGroupDetailViewController& page, const std::shared_ptr<ZQCIMGroupDetailIDL>& detail) {
        page.handleMessage(zqtest::detailAnswer(detail));
        time_.advance(1);
    }
    // Each row's title, section by section.
    static Sections titles(ZQCGroupDetailViewController& page) {
        // A section yields an entry even if none of its rows is of the two known kinds; such a row
        // is left out of the list. A section too many therefore still shows up in the comparison.
        Sections shown;
        for (const auto& rows : page.groupSections()) {
            shown.emplace_back();
            for (const auto& cell : rows) {
                if (auto custom = std::dynamic_pointer_cast<ZQCGroupDetailCustomCell>(cell))
                    shown.back().push_back(custom->titleLabel()->text());
                else if (auto members = std::dynamic_pointer_cast<ZQCGroupDetailMemberCell>(cell))
                    shown.back().push_back(members->titleLabel()->text());
            }
        }
        return shown;
    }
    // The assertion ends this helper and not the calling test, but its failure is recorded all the
    // same.
    static void logIn() {
        auto account = std::make_shared<UserAccountData>();
        account->uID = "30001";
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
    }

    ui::TouchInjector touches_;
};

// The role decides the order as well as the content: a visitor reads the group's facts first and
// its members after, a member the other way round. Members see the activity section even when the
// group has no activity, visitors do not. A hidden place is dropped for the visitor, while the
// manager in the last case still sees it.
TEST_F(GroupDetailPageTest, SectionsFollowTheViewersRole) {
    const std::vector<std::string> info{"群组号", "来自", "地点", "简介"};
    const std::vector<std::string> owner{"群主", "群等级"};
    struct Case {
        const char* name;
        bool member;
        bool manager;
        bool activity;
        bool hiddenPlace;
        Sections expected;
    };
    const Case kCases[] = {
        {"a visitor", false, false, false, false, {info, {"群成员"}, owner}},
        {"a visitor of a group with an activity", false, false, true, false, {{"群活动"}, info, {"群成员"}, owner}},
        {"a visitor of a hidden place", false, false, false, true, {{"群组号", "来自", "简介"}, {"群成员"}, owner}},
        {"a member", true, false, false, false, {{"群活动"}, {"群成员", "分享群二维码", "邀请好友"}, info, owner}},
        {"a manager",
         true,
         true,
         false,
         true,
         {{"群活动"}, {"群名称", "群成员", "分享群二维码", "邀请好友"}, info, owner}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto page = open("810001");
        // Before the first answer the role is not known, so the page must show neither rows nor a
        // button.
        EXPECT_TRUE(page->groupSections().empty());
        EXPECT_TRUE(page->bottomButton()->isHidden());
        auto detail = zqtest::groupDetail("810001", c.member, c.manager);
        // The field is a text flag, "1" for hidden, as the server sends it.
        detail->group->isHidePosition = c.hiddenPlace ? "1" : "0";
        if (c.activity) {
            // The pointer is left as the sample detail has it in the other cases; for a visitor
            // the presence of a titled activity is what adds the section.
            detail->groupActivities = std::make_shared<ZQCIMGroupActivitiesItem>();
            detail->groupActivities->activityTitle = "奥森晨拍";
        }
        answer(*page, detail);
        EXPECT_EQ(titles(*page), c.expected);
        EXPECT_EQ(zqtest::barTitle(*page), "风光交流群");
        // Managing goes before membership: manager is 2, a plain member 1 and a visitor 0.
        EXPECT_EQ(page->type(), c.manager ? 2 : (c.member ? 1 : 0));
        // The page is popped and the clock run dry, so that nothing still pending from one case
        // acts during the next.
        navigation_->popViewController(false);
        time_.runUntilIdle();
    }
}

// The button's tag tells what a tap will do: 1 opens the chat, 2 asks to join and 0 stands for the
// closed group, flag "2". The last case keeps two rights apart: a manager outside the member list
// is offered to join, yet still has the settings item.
TEST_F(GroupDetailPageTest, BottomButtonByMembershipClosedGroupsAndARecentApplication) {
    struct Case {
        const char* name;
        bool member;
        bool manager;
        const char* flag;
        bool applied;
        const char* title;
        long tag;
        bool masked;
        bool settings;
    };
    const Case kCases[] = {
        {"a member chats", true, false, "0", false, "进入聊天", 1, false, true},
        {"a visitor joins", false, false, "0", false, "我要加入", 2, false, false},
        {"a visitor who just applied", false, false, "0", true, "我要加入", 2, true, false},
        {"a closed group", false, false, "2", false, "本群暂不接受加入申请", 0, false, false},
        {"a manager who left the members", false, true, "0", false, "我要加入", 2, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The mark of an application is kept per group in shared settings and all cases use the
        // same id. Without the removal the third case's mark would mask the button in the two
        // after it.
        ZQCIMSettings::sharedInstance()->removeApply("810003");
        if (c.applied)
            ZQCIMSettings::sharedInstance()->setApply("810003");
        auto page = open("810003");
        auto detail = zqtest::groupDetail("810003", c.member, c.manager);
        detail->group->flag = c.flag;
        answer(*page, detail);
        const auto& button = page->bottomButton();
        EXPECT_FALSE(button->isHidden());
        EXPECT_EQ(button->titleForState(ui::ControlState::Normal), c.title);
        EXPECT_EQ(button->tag(), c.tag);
        // A recent application covers the button with a mask but leaves its title and tag alone,
        // so these have to be checked separately.
        EXPECT_EQ(button->isMaskShown(), c.masked);
        EXPECT_EQ(zqtest::rightBarTitle(*page), c.settings ? "设置" : "");
        navigation_->popViewController(false);
        time_.runUntilIdle();
    }
}

// One page is first answered for a visitor and then for a member, so the same button goes from
// joining to chatting between the two taps.
TEST_F(GroupDetailPageTest, JoiningAtTheGroupLimitSaysSoAndTheChatOpensThroughTheBus) {
    logIn();
    auto page = open("810003");
    auto detail = zqtest::groupDetail("810003", false, false);
    // The number of groups the account may still join, as text. With "0" the tap must end in the
    // notice that the limit is reached.
    detail->canJoinGroupNum = "0";
    answer(*page, detail);
    zqtest::tapView(touches_, *page->bottomButton());
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Attention);
    EXPECT_EQ(ZQCProgressHUD::current().text, "你的加群总数已达上限");

    std::shared_ptr<ZQCIMChatMessageDataConfig> opened;
    // Takes the place of the chat screen on the message bus: it keeps the configuration it is sent
    // and returns no response, so no chat has to be built.
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCIMChatMessageDataConfig::kOpenCommand,
        [&](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            opened = message->dataConfig.objectAs<ZQCIMChatMessageDataConfig>();
            return nullptr;
        });
    // Synchronized, so the handler runs within the tap itself and the captured configuration can
    // be checked without moving the clock.
    task->isSynchronized = true;
    MXPMessageManager::sharedInstance()->registerTaskConfig(task);
    answer(*page, zqtest::groupDetail("810003", true, false));
    zqtest::tapView(touches_, *page->bottomButton());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->chatMsgType, 1);
    EXPECT_EQ(opened->chatObjId, "810003");
    // The chat takes the name from the detail. The page was created with "群", so that text here
    // would mean the opening name had been passed on.
    EXPECT_EQ(opened->chatObjName, "风光交流群");
    EXPECT_EQ(opened->enterIMChatType, 1);
}

TEST_F(GroupDetailPageTest, OpeningTakesOnlyDecimalIdsAndBringsAnOpenPageForward) {
    // The ids fail in different ways: empty, a letter, a path, a trailing space, one more than the
    // largest 32-bit value 2147483647, and far too many digits. None may push a page, so the stack
    // stays at the root.
    for (const char* id : {"", "81000a", "../810001", "810001 ", "2147483648", "12345678901234567890"}) {
        SCOPED_TRACE(id);
        ZQCGroupDetailViewController::pushNavigationController(navigation_, 3, std::string(id), std::nullopt, 0);
        time_.runUntilIdle();
        EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    }
    ZQCGroupDetailViewController::pushNavigationController(navigation_, 3, std::string("810001"), std::nullopt, 1);
    time_.advance(1);
    auto first = navigation_->topViewController();
    ZQCGroupDetailViewController::pushNavigationController(navigation_, 3, std::string("810002"), std::nullopt, 1);
    time_.advance(1);
    // The root and the two pages. The next push finds 810001 below 810002 and must move it up
    // without adding to the stack.
    ASSERT_EQ(navigation_->viewControllers().size(), 3u);
    // The open page of 810001 comes to the top; it is the same page.
    ZQCGroupDetailViewController::pushNavigationController(navigation_, 3, std::string("810001"), std::nullopt, 1);
    time_.advance(1);
    ASSERT_EQ(navigation_->viewControllers().size(), 3u);
    EXPECT_EQ(navigation_->topViewController(), first);
    ZQCGroupDetailViewController::pushNavigationController(navigation_, 3, std::string("810001"), std::nullopt, 1);
    time_.advance(1);
    // Asking for the page that is already on top changes nothing either.
    EXPECT_EQ(navigation_->viewControllers().size(), 3u);

    // The bus command checks the id in the same way.
    auto& bus = *MXPMessageManager::sharedInstance();
    ZQCGroupDetailViewController::registerTasks(bus);
    // The good id goes first and the bad one second. If the bad one were let through, it would be
    // on top with its own id and the stack would hold five pages; with the check it stays at 3 + 1
    // = 4.
    for (const char* id : {"810004", "810004;drop"}) {
        bus.sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCGroupDetailMessageDataConfig::kOpenCommand,
            base::Value(ZQCGroupDetailMessageDataConfig::buildWithNavigationController(navigation_, 3, std::string(id),
                                                                                       std::nullopt, 7))));
        time_.advance(1);
    }
    auto page = std::dynamic_pointer_cast<ZQCGroupDetailViewController>(navigation_->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->groupId(), "810004");
    // The source number 7 given to the bus command must arrive at the page unchanged.
    EXPECT_EQ(page->detailFrom(), ZQCGroupDetailViewController::kFromScanner);
    EXPECT_EQ(navigation_->viewControllers().size(), 4u);
}

// Of four photos, number 1 loses its big picture's URL and number 2 gets an empty id, so p0 and p3
// are left. A missing field and an empty one count the same.
TEST_F(GroupDetailPageTest, AlbumTakesOnlyPhotosWithAllThreeFieldsAndVisitorsWithoutPhotosSeeNoWall) {
    auto page = open("810001");
    auto detail = zqtest::groupDetail("810001", true, true, 4);
    (*detail->photo)[1].objectAs<ZQCIMGroupDetailPhoto>()->bigurl.reset();
    (*detail->photo)[2].objectAs<ZQCIMGroupDetailPhoto>()->picId = "";
    answer(*page, detail);
    EXPECT_EQ(page->picIds(), (std::vector<std::string>{"810001p0", "810001p3"}));
    EXPECT_EQ(page->images(), (std::vector<std::string>{"http://pic.example.com/640/810001p0.jpg",
                                                        "http://pic.example.com/640/810001p3.jpg"}));
    // Ids, big pictures and wall tiles must drop the same photos, because a slot number is used as
    // the index into all of them.
    EXPECT_EQ(page->photoWall()->photos().size(), 2u);
    EXPECT_EQ(page->tableView()->tableHeaderView(), page->photoWall());

    // A visitor cannot add photos, so an empty album leaves nothing to show and the table gets no
    // header at all.
    auto visitor = open("810005");
    answer(*visitor, zqtest::groupDetail("810005", false, false, 0));
    EXPECT_FALSE(visitor->tableView()->tableHeaderView());
}

// The answer has already moved the clock on by a second when the tip is looked for; three more
// seconds later it has gone by itself.
TEST_F(GroupDetailPageTest, ManagersSeeTheActivitiesTipOnceItsTopAt240AfterThreePhotos) {
    auto page = open("810001");
    answer(*page, zqtest::groupDetail("810001", true, true, 4));
    ASSERT_TRUE(page->groupActivitiesTip());
    EXPECT_EQ(page->groupActivitiesTip()->frame().minY(), 240);
    time_.advance(3);
    EXPECT_FALSE(page->groupActivitiesTip());
    // The default records that the tip was shown. It is what keeps the tip away when the same
    // detail comes in again below.
    EXPECT_EQ(base::UserDefaults::standard().string(ZQCGroupDetailViewController::kTipDefaultsKey), "1");
    answer(*page, zqtest::groupDetail("810001", true, true, 4));
    EXPECT_FALSE(page->groupActivitiesTip());
}

} // namespace groupdetailtest
