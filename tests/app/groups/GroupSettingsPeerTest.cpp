// The group settings page against the peer, which keeps each member's
// reminder switch and checks who may quit, report and dissolve.
#include "GroupMemberScreensFixture.h"

#include "app/groups/ZQCGroupDetailCustomCell.h"
#include "app/groups/ZQCGroupDetailSettingsViewController.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupLeaveRecord.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/widgets/ZQC7StyleSwitch.h"
#include "mxp/mvc/MXPExtensionJSON.h"

#include "peer/im/ImGroups.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using peer::ImGroups;
using Page = ZQCGroupDetailSettingsViewController;
using zqtest::runUntil;

// Drives the settings page as a user does, through its switches, rows, button and alerts, and
// compares what the peer read with what the page and the store show afterwards.
class GroupSettingsPeerTest : public zqtest::GroupMemberScreensFixture {
protected:
    // `manager` only chooses which page is built; the peer decides by its own records. The push is
    // animated, so the helper waits for it to end and lays the view out, which makes frames
    // readable. It uses EXPECT because an ASSERT cannot stand in a function that returns a value.
    std::shared_ptr<Page> open(int32_t groupId, bool manager, long flag = 0) {
        auto page = Page::pushNavigationController(navigation_, std::to_string(groupId), manager, std::nullopt, flag,
                                                   std::to_string(ImGroups::kForumId));
        EXPECT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
        page->view()->layoutIfNeeded();
        return page;
    }
    // Sets the value first and then sends the event, so the page's handler already finds the
    // switch in its new position.
    static void flip(ZQC7StyleSwitch& control, bool on) {
        control.iOS7Switch()->setOn(on);
        control.iOS7Switch()->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    }
    // Calls the table's selection handler directly. Each section has its entry in row 0: 0 is the
    // reminder, 1 the report or application row, 2 clearing the messages.
    static void select(Page& page, long section) { page.didSelectRow(*page.tableView(), {section, 0}); }
    // Button 1 is the confirming one in the page's alerts. A missing alert ends only this helper,
    // and the checks after the call still run.
    void confirmTopAlert() {
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        alert->tapButton(1);
    }
};

// Sections 0 and 2 are the same for both roles. Section 1 is the application switch for a manager
// and the report row for a member, who has no such switch at all.
TEST_F(GroupSettingsPeerTest, RowsAndButtonFollowTheRole) {
    struct Case {
        bool manager;
        std::vector<std::string> titles;
        bool applySwitch;
        std::string button;
        double buttonY;
    };
    for (const Case& c : {Case{true, {"群消息提醒", "允许申请加入", "清空群聊消息"}, true, "解散群组", 200},
                          Case{false, {"群消息提醒", "举报该群组", "清空群聊消息"}, false, "退出此群组", 190}}) {
        // Names the role's button in each failure, since both cases run through the same checks.
        SCOPED_TRACE(c.button);
        auto page = open(ImGroups::kOtherGroupId, c.manager, 5);
        EXPECT_EQ(zqtest::barTitle(*page), "群组设置");
        for (long section = 0; section < 3; ++section)
            EXPECT_EQ(page->rowCell(section)->titleLabel()->text(), c.titles[static_cast<size_t>(section)]);
        EXPECT_EQ(page->applySwitch() != nullptr, c.applySwitch);
        // Flag 5 leaves bit value 2 clear: applications are open.
        if (page->applySwitch()) {
            EXPECT_TRUE(page->applySwitch()->isOn());
        }
        EXPECT_EQ(page->actionButton()->currentTitle().value_or(""), c.button);
        EXPECT_EQ(page->actionButton()->frame().y(), c.buttonY);
        EXPECT_EQ(page->heightForFooter(*page->tableView(), 1), c.manager ? 25 : 1);
        // Takes the page off again, so the next case opens from the same stack.
        navigation_->popViewController(false);
    }
}

// Each change is sent, even when a second one follows at once, and the last one has to win on the
// peer, in the local settings and on the switch.
TEST_F(GroupSettingsPeerTest, TheReminderEndsAsTheServerHasIt) {
    auto& messages = *ZQCNewMessageManager::getInstance();
    const std::string group = std::to_string(ImGroups::kOtherGroupId);
    auto page = open(ImGroups::kOtherGroupId, false);
    ASSERT_TRUE(page->reminderSwitch()->isOn());
    // Two quick changes: off, then on again before the first answer.
    flip(*page->reminderSwitch(), false);
    flip(*page->reminderSwitch(), true);
    // Two requests read are not enough: the indicator must also be gone, which means the page has
    // finished with the answers.
    ASSERT_TRUE(runUntil([&] { return sentData(Page::kReminderCommand).size() == 2 && !ZQCProgressHUD::isVisible(); }))
        << sentData(Page::kReminderCommand).size() << " " << hudText() << " " << im_->received().size();
    const auto sent = sentData(Page::kReminderCommand);
    ASSERT_TRUE(sent[0] && sent[1]);
    EXPECT_EQ(sent[0]->lookup("gids").stringOr(""), group);
    // `isAdd` runs against the switch: turning the reminder off sends 1, turning it on sends 0.
    // The two changes therefore arrive as 1 and then 0.
    EXPECT_EQ(sent[0]->lookup("isAdd").int64Value(), 1);
    EXPECT_EQ(sent[1]->lookup("isAdd").int64Value(), 0);
    EXPECT_EQ(sent[0]->lookup("maskRemind").int64Value(), 0);
    ASSERT_TRUE(runUntil([&] { return messages.isGroupReminderOpen(group); }));
    EXPECT_FALSE(im_->groups().isReminderOff(ImGroups::kOtherGroupId, ImGroups::kOwnerUid));

    // Off alone: stored off, the server has it off.
    flip(*page->reminderSwitch(), false);
    // Waits for the local value and then reads the peer without a further wait, so the local value
    // may not run ahead of the server's.
    ASSERT_TRUE(runUntil([&] { return !messages.isGroupReminderOpen(group); }));
    EXPECT_TRUE(im_->groups().isReminderOff(ImGroups::kOtherGroupId, ImGroups::kOwnerUid));
    EXPECT_FALSE(page->reminderSwitch()->isOn());
}

// The switch has already moved to off when the refusal comes, so the page must move it back to the
// stored value, which is still on.
TEST_F(GroupSettingsPeerTest, ARefusedReminderChangeShowsWhatIsStored) {
    // 810003 is a group the sample account only visits: the peer refuses.
    const int32_t visited = 810003;
    auto page = open(visited, false);
    flip(*page->reminderSwitch(), false);
    ASSERT_TRUE(runUntil([&] { return hudText() == "你不是该群成员"; })) << hudText();
    EXPECT_TRUE(page->reminderSwitch()->isOn());
    EXPECT_TRUE(ZQCNewMessageManager::getInstance()->isGroupReminderOpen(std::to_string(visited)));
}

// The switch for all conversations overrules the group's own. The page shows the group as off, and
// turning it on only raises a hint, puts the switch back and sends nothing.
TEST_F(GroupSettingsPeerTest, WithTheGlobalReminderOffNothingIsSent) {
    ZQCIMSettings::sharedInstance()->setGroupId(ZQCNewMessageManager::kAllConversationsId, false);
    auto page = open(ImGroups::kOtherGroupId, false);
    EXPECT_FALSE(page->reminderSwitch()->isOn());
    flip(*page->reminderSwitch(), true);
    ASSERT_TRUE(runUntil([&] { return topAlert() != nullptr; }));
    // Only the alert view type has a message, so the cast is checked before the next line reads
    // through it.
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::AlertView>(topAlert()));
    EXPECT_EQ(std::dynamic_pointer_cast<ui::AlertView>(topAlert())->message(),
              "请先在设置->消息提醒中开启群消息通知才能开启本群消息提醒");
    EXPECT_FALSE(page->reminderSwitch()->isOn());
    EXPECT_TRUE(sentData(Page::kReminderCommand).empty());
}

// The peer receives the whole flag, not just the changed bit, so the page must build it from the
// one it was opened with.
TEST_F(GroupSettingsPeerTest, TheApplicationSwitchKeepsTheOtherBit) {
    struct Case {
        long flag;
        bool on;
        int64_t sent;
    };
    // Bit value 2 means applications are closed, and of the rest only bit value 1 is kept. Flag 5
    // is 4 + 1: switched off it gives 1 + 2 = 3, switched on 1, and the 4 is dropped both times.
    // Flag 2 switched on gives 0, and 0 switched off gives 2.
    for (const Case& c : {Case{5, false, 3}, Case{5, true, 1}, Case{2, true, 0}, Case{0, false, 2}}) {
        SCOPED_TRACE(c.sent);
        // The peer's list grows over all cases, so each waits for exactly one request more than
        // before and reads the last.
        const size_t before = sentData(Page::kUpdateCommand).size();
        auto page = open(ImGroups::kManagedGroupId, true, c.flag);
        flip(*page->applySwitch(), c.on);
        ASSERT_TRUE(runUntil([&] { return sentData(Page::kUpdateCommand).size() == before + 1; }));
        EXPECT_EQ(sentData(Page::kUpdateCommand).back()->lookup("flag").int64Value(), c.sent);
        navigation_->popViewController(false);
    }
}

// The position of the tapped button in the sheet is the type that is sent: button 1 gives
// `reportType` 1.
TEST_F(GroupSettingsPeerTest, ReportingSendsTheChosenType) {
    auto page = open(ImGroups::kOtherGroupId, false);
    select(*page, 1);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), "请选择举报类型");
    sheets[0]->tapButton(1);
    ASSERT_TRUE(runUntil([&] { return hudText() == "举报成功"; }));
    const auto sent = sentData(Page::kReportCommand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->lookup("reportType").int64Value(), 1);
}

// 2147483648 is one more than the largest signed 32-bit number, 2147483647. The page opens with
// such an id, but neither reporting nor quitting may send it, cut short or otherwise.
TEST_F(GroupSettingsPeerTest, AGroupIdBeyondThirtyTwoBitsIsNeverSent) {
    auto page = Page::pushNavigationController(navigation_, "2147483648", false, std::nullopt, 0, std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    select(*page, 1);
    ui::ActionSheet::visibleSheets().back()->tapButton(0);
    // Read without waiting: the page rejects the id itself, so the text is up as soon as the
    // button is tapped.
    EXPECT_EQ(hudText(), "服务器出错了，过几分钟再来看看吧!");
    page->actionButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    confirmTopAlert();
    EXPECT_TRUE(sentData(Page::kReportCommand).empty());
    EXPECT_TRUE(sentData(Page::kQuitCommand).empty());
}

// Clearing is local work on the store. The success text and the notification both depend on its
// result, so the test runs one group that can be cleared and one that cannot.
TEST_F(GroupSettingsPeerTest, ClearingTellsSuccessOnlyAfterTheStoreDeleted) {
    const std::string group = std::to_string(ImGroups::kOtherGroupId);
    // One message gives the group a table with a row in it, so finding it empty afterwards proves
    // something.
    ASSERT_TRUE(store_.insertMessage(
        "group", group,
        base::Dictionary::create(
            {{"msgid", "500"}, {"recordId", "500"}, {"content", "{\"text\":\"早\"}"}, {"msgtype", "1"}})));
    std::shared_ptr<base::Dictionary> cleared;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        "ZQCIMChatClearAllNotification", nullptr,
        [&](const base::Notification& note) { cleared = note.objectAs<base::Dictionary>(); });
    auto page = open(ImGroups::kOtherGroupId, false);
    select(*page, 2);
    confirmTopAlert();
    ASSERT_TRUE(runUntil([&] { return hudText() == "群聊消息已清空"; })) << hudText();
    ASSERT_TRUE(cleared);
    // The notification carries a dictionary naming the conversation, which lets a listener tell
    // whether it is the one concerned.
    EXPECT_EQ(cleared->lookup("chatObjIdKey").stringOr(""), group);
    EXPECT_TRUE(store_.rows("zq_groupmsg_" + group).empty());

    // A group id the store refuses never reads as cleared.
    ZQCProgressHUD::resetForTesting();
    cleared.reset();
    // The letter makes the id no number. The test waits for any text at all and then checks that
    // it is not the success text.
    auto refused = Page::pushNavigationController(navigation_, "81000x", false, std::nullopt, 0, std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    select(*refused, 2);
    confirmTopAlert();
    ASSERT_TRUE(runUntil([&] { return !hudText().empty(); }));
    EXPECT_NE(hudText(), "群聊消息已清空");
    EXPECT_FALSE(cleared);
}

// Quitting continues after the answer: a leave record is written, the group turns inactive, the
// pending application is cleared and listeners are told. None of this may depend on the page,
// which is released in between.
TEST_F(GroupSettingsPeerTest, QuittingWritesTheLeaveRecordEvenAfterThePageWent) {
    const std::string group = std::to_string(ImGroups::kOtherGroupId);
    // Message 4100 is the newest one in the group, so the leave record has to follow it as 4101.
    ASSERT_TRUE(store_.insertMessage(
        "group", group,
        base::Dictionary::create(
            {{"msgid", "4100"}, {"recordId", "4100"}, {"content", "{\"text\":\"早\"}"}, {"msgtype", "1"}})));
    // Marks an application as pending; after quitting, `canApply` must be true again, so the
    // account could ask to join anew.
    ZQCIMSettings::sharedInstance()->setApply(group);
    std::vector<std::string> left;
    auto token = base::NotificationCenter::defaultCenter().addObserver(ZQCGroupLeaveRecord::kLeaveNotification, nullptr,
                                                                       [&](const base::Notification& note) {
                                                                           if (auto id = note.objectAs<std::string>())
                                                                               left.push_back(*id);
                                                                       });
    // Watches the page without keeping it alive. The inner block ends the test's own hold on it,
    // and the pop ends the stack's.
    std::weak_ptr<Page> weak;
    {
        auto page = open(ImGroups::kOtherGroupId, false);
        weak = page;
        page->actionButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(topAlert());
        EXPECT_EQ(topAlert()->title(), "退出该群后，你将无法收到任何群信息，是否退出?");
        confirmTopAlert();
        ASSERT_TRUE(runUntil([&] { return hudText() == "你已成功退出此群组"; }));
        // The page goes at once; the bookkeeping goes on without it.
        navigation_->popViewController(false);
    }
    // Had the remaining work kept a reference to the page, the page would still be alive here.
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(runUntil([&] { return !left.empty(); }));
    // Compared as a whole list: the notification comes once and names this group.
    EXPECT_EQ(left, std::vector<std::string>{group});
    EXPECT_FALSE(ZQCIMSettings::sharedInstance()->isActive(group));
    EXPECT_TRUE(ZQCIMSettings::sharedInstance()->canApply(group));
    const auto members = im_->groups().membersOf(ImGroups::kOtherGroupId);
    EXPECT_EQ(std::count(members.begin(), members.end(), ImGroups::kOwnerUid), 0);
    // The quit request names only the account itself.
    ASSERT_EQ(sentData(Page::kQuitCommand).size(), 1u);
    EXPECT_EQ(sentData(Page::kQuitCommand)[0]->lookup("userIds").stringOr(""), "30001");

    // Filtered by message type, because the ordinary message 4100 is in the same table.
    const auto record = store_.rows("zq_groupmsg_" + group, base::Dictionary::create({{"msgtype", "11"}}));
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(ZQCDBStatement::textOf(*record[0], "recordId").value_or(""), "4101");
    const auto content = MXPExtension::JSONValue(ZQCDBStatement::textOf(*record[0], "content").value_or(""));
    ASSERT_TRUE(content.dictionary());
    EXPECT_EQ(content.dictionary()->lookup("eventId").stringOr(""), "106");
    EXPECT_EQ(content.dictionary()->lookup("userMsg").stringOr(""), "你已退出该群");
    // The group's row in the conversation list stays, with "-1" in place of a last message id.
    EXPECT_EQ(store_.text("zq_group_list", base::Dictionary::create({{"gid", group}}), "last_msgid"), "-1");
}

// Starts the record directly, without a page or a request. With no earlier message to count on
// from, both ids begin at 1.
TEST_F(GroupSettingsPeerTest, ALeaveRecordOfAnEmptyGroupStartsAtOne) {
    const std::string group = "810009";
    ZQCGroupLeaveRecord::start(group);
    // The rows are read right after this wait, so the record must be in the store by the time the
    // group reads as inactive.
    ASSERT_TRUE(runUntil([&] { return !ZQCIMSettings::sharedInstance()->isActive(group); }));
    const auto record = store_.rows("zq_groupmsg_" + group);
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(ZQCDBStatement::textOf(*record[0], "recordId").value_or(""), "1");
    EXPECT_EQ(ZQCDBStatement::textOf(*record[0], "msgid").value_or(""), "1");
}

// Group pages are removed wherever they stand in the stack, even the one of a group that was not
// dissolved. The plain controller between them must survive.
TEST_F(GroupSettingsPeerTest, DissolvingTakesEveryGroupPageOffTheStack) {
    auto other = ui::ViewController::create();
    navigation_->pushViewController(
        ZQCGroupDetailViewController::create(3, std::to_string(ImGroups::kOtherGroupId), std::nullopt, 1), false);
    navigation_->pushViewController(other, false);
    navigation_->pushViewController(
        ZQCGroupDetailViewController::create(3, std::to_string(ImGroups::kManagedGroupId), std::nullopt, 1), false);
    auto page = open(ImGroups::kManagedGroupId, true);
    page->actionButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(topAlert()->title(), "确认解散该群组吗？解散后将不可恢复。");
    confirmTopAlert();
    // The two detail pages and the settings page go, which leaves `other` on top of the controller
    // below it, so 2. The count alone could be right while the animation still runs.
    ASSERT_TRUE(
        runUntil([&] { return navigation_->viewControllers().size() == 2 && !navigation_->isTransitioning(); }));
    EXPECT_EQ(navigation_->topViewController(), other);
    EXPECT_FALSE(im_->groups().hasGroup(ImGroups::kManagedGroupId));
}

// The manager page offers the button, but the right is checked by the peer. A refusal has to leave
// the group, the page and the stack as they were.
TEST_F(GroupSettingsPeerTest, AMemberCannotDissolve) {
    // A page opened as a manager by mistake: the peer refuses, the page stays.
    auto page = open(ImGroups::kOtherGroupId, true);
    page->actionButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    confirmTopAlert();
    ASSERT_TRUE(runUntil([&] { return hudText() == ImGroups::kNotManagerText; }));
    EXPECT_TRUE(im_->groups().hasGroup(ImGroups::kOtherGroupId));
    EXPECT_EQ(navigation_->topViewController(), page);
}

TEST_F(GroupSettingsPeerTest, Pictures) {
    // Lasts until the end of the test, so both pages are laid out and drawn with the same text
    // engine.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    auto member = open(ImGroups::kOtherGroupId, false);
    picture("group-settings-member");
    navigation_->popViewController(false);
    // Flag 2 has the closed bit set, so this picture shows the application switch off.
    auto manager = open(ImGroups::kManagedGroupId, true, 2);
    picture("group-settings-manager");
}

} // namespace
