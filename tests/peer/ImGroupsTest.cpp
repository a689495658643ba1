// The peer's groups and rooms as the service keeps them: its own rights
// checks and the rooms' clock, answered in protobuf's JSON form.
#include "peer/im/ImGroups.h"

#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace imgroupspeertest {

using peer::ImGroups;

// Wraps `data`, the text of a JSON object, as a request and parses the answer. A command the
// groups do not answer gives an empty value, which fieldOf passes on as an empty field instead of
// failing.
base::Value answerOf(ImGroups& groups, uint32_t cmd, const std::string& uid, const std::string& data) {
    auto answer = groups.answer(cmd, uid, R"({"data": )" + data + "}");
    return answer ? base::Json::parse(*answer) : base::Value();
}

// The value at `record`/`key` of an answer; nothing when it is not there.
base::Value fieldOf(const base::Value& answer, const char* record, const char* key) {
    const auto* outer = answer.dictionaryView();
    const auto* inner = outer ? outer->lookup(record).dictionaryView() : nullptr;
    return inner ? inner->lookup(key) : base::Value();
}

// Reads the error number by way of fieldOf, so it can be called on any answer, including the empty
// value of an unanswered command.
int64_t errorOf(const base::Value& answer) {
    return fieldOf(answer, "error", "errorno").int64Value();
}

// Rights depend on the group as well as the user: the owner's uid owns 810001 but is a plain
// member of 810002, where removing, accepting and dissolving are all refused. A visitor may read a
// group's detail but cannot list groups of their own.
TEST(ImGroups, RightsAreCheckedByTheServiceForEveryChange) {
    ImGroups groups;
    const std::string owner = std::to_string(ImGroups::kOwnerUid);
    const std::string manager = std::to_string(ImGroups::kManagerUid);
    struct Case {
        const char* name;
        uint32_t cmd;
        std::string uid;
        const char* data;
        int64_t error;
    };
    // The rows run in order on one ImGroups, so a change made by one is seen by the next. The edit
    // of activity 5002 relies on the refused deletion in the row before it having left that
    // activity in place. A new row that succeeds can alter what later rows and the final member
    // count expect.
    const Case kCases[] = {
        {"a visitor lists their groups", 103003, "", "{}", ImGroups::kLoginNeededCode},
        {"a visitor reads a detail", 103004, "", R"({"groupId": 810001})", 0},
        {"a plain member removes", 103112, owner, R"({"groupId": 810002, "userIds": "41101"})",
         ImGroups::kNotManagerCode},
        {"the manager cannot remove the owner", 103112, manager, R"({"groupId": 810001, "userIds": "40002,30001"})",
         ImGroups::kProtectedMemberCode},
        {"a plain member accepts", 103111, owner, R"({"groupId": 810002, "userIds": "1"})", ImGroups::kNotManagerCode},
        {"a plain member dissolves", 103104, owner, R"({"groupId": 810002})", ImGroups::kNotManagerCode},
        {"the manager edits the owner's activity", 103120, manager,
         R"({"groupId": 810001, "activityId": 5001, "commitType": 1})", ImGroups::kNotCreatorCode},
        {"the owner deletes the manager's activity", 103121, owner, R"({"groupId": 810001, "activityId": 5002})",
         ImGroups::kNotCreatorCode},
        {"the creator edits it", 103120, manager, R"({"groupId": 810001, "activityId": 5002, "commitType": 1})", 0},
        {"the manager removes a member", 103112, manager, R"({"groupId": 810001, "userIds": "40002"})", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const base::Value answer = answerOf(groups, c.cmd, c.uid, c.data);
        EXPECT_EQ(errorOf(answer), c.error);
        // Every refusal in the table must also bring a text for the user, not just a number.
        if (c.error != 0) {
            EXPECT_FALSE(fieldOf(answer, "error", "usermsg").stringOr().empty());
        }
    }
    // The refused removal took nobody; the allowed one took one.
    EXPECT_EQ(groups.membersOf(ImGroups::kBigGroupId).size(), 159u);
    // Command 205005 belongs to another part of the service, so the groups give no answer at all
    // instead of an error; a caller can use this to try elsewhere.
    EXPECT_FALSE(groups.answer(205005, owner, "{}"));
}

// Time moves only through setNow, so the test never sleeps. Room 960002 has 600 seconds left at
// the first step; exactly 600 seconds later leftTime is 0 and the status goes from 1 to 2.
TEST(ImGroups, RoomsRunOnTheScriptedClockAndFreezeWhoLeavesWithAFreeze) {
    ImGroups groups;
    groups.setNow(1419000000);
    const base::Value room = answerOf(groups, 106001, "30001", R"({"groupId": 960002})");
    EXPECT_EQ(fieldOf(room, "data", "leftTime").int64Value(), 600);
    EXPECT_EQ(fieldOf(room, "data", "status").int64Value(), 1);
    groups.setNow(1419000000 + 600);
    const base::Value ended = answerOf(groups, 106001, "30001", R"({"groupId": 960002})");
    EXPECT_EQ(fieldOf(ended, "data", "leftTime").int64Value(), 0);
    EXPECT_EQ(fieldOf(ended, "data", "status").int64Value(), 2);
    // A room without a limit says neither.
    const base::Value open =
        answerOf(groups, 106001, "30001", R"({"groupId": )" + std::to_string(ImGroups::kOpenRoomId) + "}");
    EXPECT_FALSE(fieldOf(open, "data", "leftTime").hasValue());
    EXPECT_FALSE(fieldOf(open, "data", "status").hasValue());

    const base::Value entered = answerOf(groups, 106101, "30001", R"({"lastGroupId": 0})");
    const int64_t roomId = fieldOf(entered, "data", "groupId").int64Value();
    // The leave request below is built from this id, so the test stops here if no room was given.
    ASSERT_NE(roomId, 0);
    EXPECT_EQ(errorOf(answerOf(groups, 106102, "30001",
                               R"({"groupId": )" + std::to_string(roomId) + R"(, "needFreeze": 1})")),
              0);
    // The clock has not moved since the user left with needFreeze set, so the freeze is still
    // running and entering again is refused.
    EXPECT_EQ(errorOf(answerOf(groups, 106101, "30001", R"({"lastGroupId": 0})")), ImGroups::kFrozenCode);
    // The user left at 1419000000 + 600, so this is the first second after the whole freeze has
    // passed; the end of the freeze counts as free.
    groups.setNow(1419000000 + 600 + ImGroups::kFreezeSeconds);
    EXPECT_EQ(errorOf(answerOf(groups, 106101, "30001", R"({"lastGroupId": 0})")), 0);
}

// Applying succeeds at once but does not make the user a member. The join happens inside a later
// setNow, which returns the joins that its step brought about.
TEST(ImGroups, TheAcceptingOwnerTakesAnApplicantInOnceTheClockPassesItsWait) {
    ImGroups groups;
    const int32_t group = ImGroups::kAcceptingGroupId;
    const std::string data = R"({"groupId": )" + std::to_string(group) + "}";
    groups.setNow(1419000000);
    EXPECT_EQ(errorOf(answerOf(groups, 103110, "30001", data)), 0);
    // Another group's owner leaves applications to be accepted by hand.
    EXPECT_EQ(errorOf(answerOf(groups, 103110, "30001", R"({"groupId": 810003})")), 0);
    // One second short of the wait: no join is reported and the member list is unchanged, which
    // fixes the lower edge of the wait.
    EXPECT_TRUE(groups.setNow(1419000000 + ImGroups::kAcceptSeconds - 1).empty());
    EXPECT_FALSE(groups.isMember(group, ImGroups::kOwnerUid));

    // The clock jumps 60 seconds past the due time in one step. A join that came due in between is
    // still reported, and exactly once, as the later step to +3600 shows.
    const auto joined = groups.setNow(1419000000 + ImGroups::kAcceptSeconds + 60);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].groupId, group);
    EXPECT_EQ(joined[0].uid, ImGroups::kOwnerUid);
    EXPECT_EQ(joined[0].groupName, "胶片爱好者");
    EXPECT_TRUE(groups.isMember(group, ImGroups::kOwnerUid));
    // The application to 810003 was made at the same moment and is still waiting, so the passing
    // of time alone does not admit anyone there.
    EXPECT_FALSE(groups.isMember(810003, ImGroups::kOwnerUid));
    // Once only; a member's application is refused.
    EXPECT_TRUE(groups.setNow(1419000000 + 3600).empty());
    EXPECT_EQ(errorOf(answerOf(groups, 103110, "30001", data)), ImGroups::kAlreadyMemberCode);
}

} // namespace imgroupspeertest
