/*
 * Checks the reminder switches the manager offers, both the global ones and those kept for a
 * single conversation. The manager's setters and getters work on the shared ZQCIMSettings, so some
 * checks write through the manager and read from the settings. A conversation reminds only if its
 * own switch and the one for its whole kind are both on. No account is logged in here.
 */
#include "app/services/CountersTestSupport.h"

namespace {

using Manager = ZQCNewMessageManager;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ReminderSwitchesTest : public zqtest::CountersFixture {};

TEST_F(ReminderSwitchesTest, GlobalSwitchesStartWithRemindersOnAndFlagsOff) {
    // Member pointers pair each setter with its getter, so one loop can run the same steps on
    // every switch.
    struct Case {
        const char* name;
        void (Manager::*set)(bool);
        bool (Manager::*isOn)() const;
        bool initially;
    };
    // The five reminders start on because the fixture's SetUp turned them on; it leaves the four
    // flags alone.
    const Case kCases[] = {
        {"master", &Manager::setMasterReminder, &Manager::isMasterReminderOpen, true},
        {"reply-me", &Manager::setReplyMeReminder, &Manager::isReplyMeReminderOpen, true},
        {"at-me", &Manager::setAtMeReminder, &Manager::isAtMeReminderOpen, true},
        {"new fans", &Manager::setNewFansReminder, &Manager::isNewFansReminderOpen, true},
        {"featured pushes", &Manager::setWonderfulPushReminder, &Manager::isWonderfulPushReminderOpen, true},
        {"news hidden", &Manager::setNewsHidden, &Manager::isNewsHidden, false},
        {"official news hidden", &Manager::setOfficalForumNewsHidden, &Manager::isHiddeOfficalForumNews, false},
        {"official entry opened", &Manager::setClickOfficalForum, &Manager::isClickOfficalForum, false},
        {"stranger entry opened", &Manager::setClickStranger, &Manager::isClickStranger, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Earlier rows stay flipped, so this also fails if one of them wrote to this row's switch.
        EXPECT_EQ((manager().*c.isOn)(), c.initially);
        (manager().*c.set)(!c.initially);
        EXPECT_EQ((manager().*c.isOn)(), !c.initially);
    }
    // Each switch is its own entry.
    EXPECT_FALSE(imSettings().isMasterReminderOpen());
    EXPECT_TRUE(imSettings().isNewsHidden());
}

TEST_F(ReminderSwitchesTest, ConversationRemindsOnlyWhenItsKindRemindsToo) {
    struct Case {
        const char* name;
        void (Manager::*set)(const std::string&, bool);
        bool (Manager::*isOn)(const std::string&) const;
    };
    const Case kCases[] = {
        {"group", &Manager::setGroupId, &Manager::isGroupReminderOpen},
        {"private", &Manager::setPrivateLetterId, &Manager::isPrivateLetterReminderOpen},
        {"stranger", &Manager::setStrangerLetterId, &Manager::isStrangerMsgReminderOpen},
        {"official forum", &Manager::setOfficalForumLetterId, &Manager::isOfficalForumLetterReminderOpen},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every kind starts without stored switches, and a conversation that has none reminds.
        imSettings().resetForTesting();
        EXPECT_TRUE((manager().*c.isOn)("42"));
        (manager().*c.set)("42", false);
        EXPECT_FALSE((manager().*c.isOn)("42"));
        EXPECT_TRUE((manager().*c.isOn)("43"));

        (manager().*c.set)("42", true);
        (manager().*c.set)(Manager::kAllConversationsId, false);
        // The switch of "42" itself was just turned on, so the false comes from the switch of its
        // kind.
        EXPECT_FALSE((manager().*c.isOn)("42"));
    }
}

// The same id serves as group, private, stranger and official conversation, and turning off one
// must not silence the others.
TEST_F(ReminderSwitchesTest, ConversationKindsKeepSeparateSwitches) {
    manager().setPrivateLetterId("42", false);
    EXPECT_FALSE(imSettings().isPrivateLetterReminderOpen("42"));
    EXPECT_TRUE(imSettings().isReminderOpen("42"));
    EXPECT_TRUE(imSettings().isStrangerMsgReminderOpen("42"));
    EXPECT_TRUE(imSettings().isOfficalForumLetterReminderOpen("42"));

    manager().setOfficalForumLetterId("42", false);
    ASSERT_FALSE(manager().isOfficalForumLetterReminderOpen("42"));
    // Takes back the official switch alone; the private one for the same id, turned off above,
    // stays off.
    manager().resetOfficalForumLetterReminderOpen("42");
    EXPECT_TRUE(manager().isOfficalForumLetterReminderOpen("42"));
    EXPECT_FALSE(manager().isPrivateLetterReminderOpen("42"));
}

TEST_F(ReminderSwitchesTest, RedPointsNeedAnAccount) {
    // No account is logged in here, so the red point stays off whatever the counts.
    manager().setMessageCounts(base::Value(base::Dictionary::create({{"atme", "0"}, {"gift", "2"}, {"fans", "1"}})));
    // Makes sure the counts were taken over, so that the red point is not off merely for lack of
    // something to show.
    ASSERT_EQ(manager().giftNum(), 2);
    EXPECT_FALSE(manager().checkPersonalCellRedPoint());
    EXPECT_FALSE(Manager::checkNewFriendRedPoint());
}

} // namespace
