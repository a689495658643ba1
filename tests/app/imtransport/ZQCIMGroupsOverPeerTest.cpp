// The group, activity and chat-room commands over the long connection to the
// peer's IM service, which checks every right itself.
#include "IMGroupsPeerFixture.h"

#include "app/database/ZQCDBService.h"
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCIMGroupCommandModels.h"
#include "app/imtransport/ZQCIMGroupUserListModel.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCIMSysGroupMsgManageModel.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCRSAEncryModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgCipher.h"

#include "peer/im/ImGroups.h"
#include "peer/im/ImService.h"

#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"

#include "../request/ModelTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace imgroupspeertest {

using peer::ImGroups;
using zqtest::runUntil;

// Receives answers for a single command and checks that each arrives on the main thread. The
// message centre is given only a weak reference, so the fixture has to keep this object alive
// while an answer is awaited.
struct Asker {
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
        EXPECT_TRUE(base::RunLoop::isMainThread());
        answers.push_back(message);
    }
    std::vector<std::shared_ptr<ZQCMessageData>> answers;
};

// Logs list events with their command number, so a page (103005) and a removal (103112), which
// both report a refresh, stay distinguishable.
class MemberListener : public ZQCIMGroupUserListModelDelegate {
public:
    void handleRefreshSuccess(int32_t command) override {
        EXPECT_TRUE(base::RunLoop::isMainThread());
        heard.push_back("refresh " + std::to_string(command));
    }
    void handleLoadMoreSuccess(int32_t command) override { heard.push_back("more " + std::to_string(command)); }
    void handleFailed(const std::optional<std::string>& text, int32_t command) override {
        heard.push_back("failed " + std::to_string(command) + " " + text.value_or("(none)"));
    }
    std::vector<std::string> heard;
};

// Logs the outcome of each deletion in order; the test waits on the length of this log.
class DeletionListener : public ZQCIMSysGroupMsgDelModelDelegate {
public:
    void handleDelSuccess() override { heard.push_back("deleted"); }
    void handleDelFailed(const std::optional<std::string>& text) override {
        heard.push_back("failed " + text.value_or("(none)"));
    }
    std::vector<std::string> heard;
};

// Runs the client's message centre and its queue against the peer in one process. ask turns the
// asynchronous exchange into a call, while the two tests with listeners use the shared models
// directly. A test calls goOnline before sending, and signIn before that when the commands need a
// user.
class ZQCIMGroupsOverPeerTest : public imtest::GroupsPeerFixture {
protected:
    // `cmd` with the asker, model id `modelID`; its answer or failure.
    std::shared_ptr<ZQCMessageData> ask(int64_t cmd, const std::shared_ptr<base::Dictionary>& input,
                                        int64_t modelID = 0) {
        // The count is taken before sending, so an answer to an earlier command cannot be taken
        // for this one. Null means that the centre refused the message or that no answer came
        // while waiting.
        const size_t before = asker_->answers.size();
        if (!ZQCMessageCenter::sharedInstance()->sendMessage(cmd, modelID, base::Value(input),
                                                             std::weak_ptr<Asker>(asker_)))
            return nullptr;
        if (!runUntil([&] { return asker_->answers.size() > before; }))
            return nullptr;
        return asker_->answers.back();
    }
    // Gives 0 both for a success and for a null message, so a caller that expects 0 has to check
    // separately that an answer came.
    static int64_t codeOf(const std::shared_ptr<ZQCMessageData>& message) {
        return message && message->error ? message->error->code() : 0;
    }
    // Reads (none) when there is no message, no error or no text, so a failed comparison prints
    // something readable.
    static std::string userMessageOf(const std::shared_ptr<ZQCMessageData>& message) {
        if (!message || !message->error || !message->error->userInfo())
            return "(none)";
        return message->error->userInfoValue("usermsg").stringOr("(none)");
    }

    std::shared_ptr<Asker> asker_ = std::make_shared<Asker>();
};

// Sends each command once with valid input and checks the type of its result item. Most cases use
// model id 0; 1002, 1006 and 1007 are the ids of the shared group models, which pass the answer
// on, so the asker hears it either way.
TEST_F(ZQCIMGroupsOverPeerTest, EachCommandsAnswerReachesItsAskerOrItsModelOnTheMainThread) {
    signIn("30001");
    goOnline();
    struct Case {
        int64_t cmd;
        int64_t modelID;
        const char* input;
        const char* item; // the answer's result item; null for none
    };
    // The order matters. Entering a room with 106101 has to come before the three other room
    // commands, which need the room it returns, and the group made by 103101 is dissolved after
    // the loop.
    const Case kCases[] = {
        {103002, 0, R"({"forumId": "2000000017", "type": "1", "offset": "0", "rn": "50", "height": "140",
                        "width": "140"})",
         "ZQCGroupListIDL"},
        {103003, 0, R"({"height": "140", "width": "140"})", "ZQCGroupListIDL"},
        {103004, 0, R"({"groupId": "810001", "smallWidth": "100", "bigWidth": "640"})", "ZQCIMGroupDetailIDL"},
        {103006, 1007, R"({"groupId": "810001"})", "ZQCIMGroupGradeIDL"},
        {103007, 0, R"({"groupId": "810003"})", "ZQCSearchGroupIDL"},
        {103009, 0, R"({"lat": "39.990000", "lng": "116.470000", "offset": "0", "rn": "30", "width": "140",
                        "height": "140"})",
         "ZQCNearbyGroupListIDL"},
        {103010, 0, R"({"groupId": "810001", "lng": "116.470000", "lat": "39.990000"})", "ZQCQueryGroupPlaceItem"},
        {103011, 0, R"({"lng": "116.470000", "lat": "39.990000"})", "ZQCQueryGroupCountItemIDL"},
        {103012, 0, R"({"offset": "0", "rn": "20", "height": "140", "width": "140"})", "ZQCHotGroupListIDL"},
        {103013, 0, R"({"groupId": "810001"})", "ZQCIMQueryPrizeIDL"},
        {103015, 0, R"({"activityId": "5001"})", "ZQCGroupActiVitiesDetailItem"},
        {103101, 1002, R"({"forumId": "2000000017", "name": "夜拍小分队", "groupType": "2", "flag": "0"})",
         "ZQCIMGroupCreateIDL"},
        {103102, 1006, R"({"groupId": "810001", "name": "风光交流群二"})", nullptr},
        {103103, 0, R"({"groupId": "810003", "reportType": "1"})", nullptr},
        {103110, 0, R"({"groupId": "810003", "userMsg": "你好", "joinType": "0"})", nullptr},
        {103111, 0, R"({"groupId": "810001", "userIds": "40300", "decision": "1"})", nullptr},
        {103120, 0, R"({"groupId": "810001", "gActivityTitle": "晨拍", "gActivityTime": "1419300000",
                        "commitType": "0"})",
         "ZQCAddGActivitiesIDL"},
        {103121, 0, R"({"groupId": "810001", "activityId": "5001"})", nullptr},
        {106101, 0, R"({"lastGroupId": "0"})", "ZQCEnterChatRoomIDL"},
        {106001, 0, R"({"groupId": "960001"})", "ZQCQueryChatRoomInfoIDL"},
        {106103, 0, R"({"groupId": "960001", "title": "器材", "content": ""})", nullptr},
        {106102, 0, R"({"groupId": "960001", "needFreeze": "0"})", nullptr},
    };
    // Filled from the answer to 106101 and put in place of the 960001 written in the table, since
    // the peer may assign another room.
    std::string room;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cmd);
        auto input = zqtest::jsonDictionary(c.input);
        // Null would mean that the JSON in the table does not parse, a mistake in the test and not
        // in the command.
        ASSERT_TRUE(input);
        // The room commands name the room entered, whichever the draw gave.
        if (c.cmd == 106001 || c.cmd == 106102 || c.cmd == 106103)
            input->set("groupId", room);
        auto answer = ask(c.cmd, input, c.modelID);
        ASSERT_TRUE(answer);
        EXPECT_EQ(codeOf(answer), 0) << userMessageOf(answer);
        if (c.item) {
            ASSERT_TRUE(answer->rspItem);
            EXPECT_EQ(answer->rspItem->classInfo().name(), c.item);
        } else {
            // These commands answer with success alone, so an item here would mean that the answer
            // was read as the wrong type.
            EXPECT_FALSE(answer->rspItem);
        }
        // The cast gives null for the other items, so only the answer to entering a room sets the
        // id.
        if (auto entered = std::dynamic_pointer_cast<ZQCEnterChatRoomIDL>(answer->rspItem))
            room = entered->groupID.value_or("");
    }
    EXPECT_FALSE(room.empty());
    // 820001 is the id the peer gave to the group created in the loop. Looking at the peer's own
    // state shows that the command took effect there and was not merely answered.
    EXPECT_TRUE(im_->groups().hasGroup(820001));
    // The new group's owner dissolves it.
    auto dissolved = ask(103104, zqtest::dict({{"groupId", "820001"}}));
    EXPECT_EQ(codeOf(dissolved), 0);
    // codeOf alone would also read 0 if no answer had come, so the group's absence at the peer is
    // the real proof.
    EXPECT_FALSE(im_->groups().hasGroup(820001));
    // User 40300 was accepted into this group by the 103111 case, whose answer carries no item to
    // check.
    const auto members = im_->groups().membersOf(ImGroups::kBigGroupId);
    EXPECT_NE(std::find(members.begin(), members.end(), 40300), members.end());
}

TEST_F(ZQCIMGroupsOverPeerTest, MemberPagesOf160AreListedOnceAndRemovalsFollowTheServersRights) {
    signIn("30001");
    goOnline();
    // The test uses the shared model, so the group id and the delegate are set before the first
    // request instead of relying on what the model held.
    auto& model = *ZQCIMGroupUserListModel::sharedInstance();
    auto listener = std::make_shared<MemberListener>();
    // The model holds its delegate weakly; the local listener has to live until the last wait is
    // over.
    model.delegate = listener;
    model.currentReqData->groupId = std::to_string(ImGroups::kBigGroupId);
    // Order 2 puts the latest to join first, which is what makes the newcomer below shift the
    // pages.
    ASSERT_TRUE(model.requestFirst(2));
    ASSERT_TRUE(runUntil([&] { return listener->heard.size() == 1; }));
    ASSERT_EQ(model.currentData()->size(), 100u);
    // Someone joins: by joining time the later pages shift by one and repeat
    // the last member of the page before.
    im_->groups().join(ImGroups::kBigGroupId, 45000);
    // The newcomer sits in front, so offset 100 now starts at the member who ended the first page.
    // Of the 50 that come, 49 are new and the repeat is not listed again.
    ASSERT_TRUE(model.requestLoadMore());
    ASSERT_TRUE(runUntil([&] { return listener->heard.size() == 2; }));
    // Offset 150 brings the last 11 of 161. Nobody joined between these two pages, so none of them
    // repeats: 100 + 49 + 11 = 160 listed.
    ASSERT_TRUE(model.requestLoadMore());
    ASSERT_TRUE(runUntil([&] { return listener->heard.size() == 3; }));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"refresh 103005", "more 103005", "more 103005"}));
    // Comparing the number of distinct ids with the length of the list shows both that nobody is
    // missing and that nobody appears twice.
    std::set<std::string> distinct;
    for (const auto& member : *model.currentData())
        distinct.insert(*member->userId);
    EXPECT_EQ(distinct.size(), 160u);
    EXPECT_EQ(model.currentData()->size(), 160u);
    EXPECT_EQ(model.totalCount(), 161);
    // The count is 161 because the peer includes the newcomer, who was placed ahead of the pages
    // already read. With 160 listed the model does not consider itself at the end.
    EXPECT_FALSE(model.isReachedEnd());
    // The offset follows the sizes asked for, 100 + 50 + 50, and not the 160 members listed.
    EXPECT_EQ(model.currentReqData->offset, "200");

    // Two plain members leave the list and the group.
    model.addDelUser("40005");
    model.addDelUser("40006");
    ASSERT_TRUE(model.requestDelUser());
    ASSERT_TRUE(runUntil([&] { return listener->heard.size() == 4; }));
    EXPECT_EQ(listener->heard.back(), "refresh 103112");
    // The list is shortened on the spot, 160 - 2 = 158, without asking for a page again; no
    // further 103005 refresh is heard.
    EXPECT_EQ(model.currentData()->size(), 158u);
    auto members = im_->groups().membersOf(ImGroups::kBigGroupId);
    EXPECT_EQ(std::find(members.begin(), members.end(), 40005), members.end());
    // A successful removal leaves the marks in place. Without this call the next request would
    // name 40005 and 40006 again along with the manager.
    model.clearDelUsers();

    // The manager is not removed; the server's text reaches the screen and
    // the marks are gone.
    model.addDelUser(std::to_string(ImGroups::kManagerUid));
    ASSERT_TRUE(model.requestDelUser());
    ASSERT_TRUE(runUntil([&] { return listener->heard.size() == 5; }));
    EXPECT_EQ(listener->heard.back(), "failed 103112 不能移除群主或管理员");
    // After a refusal the model clears the marks itself, unlike after a success.
    EXPECT_EQ(model.getDelUserCount(), 0u);
    // The peer had 161 members and lost the two plain ones; 159 shows that the refused removal
    // took nobody out.
    EXPECT_EQ(im_->groups().membersOf(ImGroups::kBigGroupId).size(), 159u);
}

TEST_F(ZQCIMGroupsOverPeerTest, SystemMessagesAreDeletedOneRequestAtATime) {
    signIn("30001");
    goOnline();
    auto& model = *ZQCIMSysGroupMsgManageModel::sharedInstance();
    auto listener = std::make_shared<DeletionListener>();
    model.delegate = listener;
    // Builds the request data for one message of the big group, so the requests in this test
    // differ only in the message id.
    auto record = [](const char* id) {
        auto made = std::make_shared<ZQCIMSysGroupMsgDelReqData>();
        made->groupId = std::to_string(ImGroups::kBigGroupId);
        made->msgIds = id;
        return made;
    };
    ASSERT_TRUE(model.requestDelMsg(record("500")));
    // Refused by the model itself while 500 is unanswered. That only one 202004 reaches the peer
    // is checked below, which tells this from a refusal by the server.
    EXPECT_FALSE(model.requestDelMsg(record("501")));
    ASSERT_TRUE(runUntil([&] { return !listener->heard.empty(); }));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"deleted"}));
    EXPECT_EQ(requestsOf(202004), 1u);
    EXPECT_EQ(im_->groups().deletedSystemMessages(ImGroups::kBigGroupId), (std::vector<std::string>{"500"}));
    // The answer to 500 has freed the model, so the id refused before is taken now.
    ASSERT_TRUE(model.requestDelMsg(record("501")));
    ASSERT_TRUE(runUntil([&] { return listener->heard.size() == 2; }));
    EXPECT_EQ(requestsOf(202004), 2u);
}

// Each case is a request the client sends without objecting and the peer turns down. The test
// checks that the code and the text both come through unchanged, since the screen shows the
// server's wording.
TEST_F(ZQCIMGroupsOverPeerTest, TheServersRefusalsReachTheSenderWithTheirText) {
    signIn("30001");
    goOnline();
    struct Case {
        const char* name;
        int64_t cmd;
        const char* input;
        int64_t code;
        const char* usermsg;
    };
    // The cases for 810002 use a group that user 30001 belongs to without managing it. Those for
    // 810001 touch an activity that someone else created, or apply to a group the user is already
    // in.
    const Case kCases[] = {
        {"a plain member removes", 103112, R"({"groupId": "810002", "userIds": "41101"})", ImGroups::kNotManagerCode,
         ImGroups::kNotManagerText},
        {"a plain member dissolves", 103104, R"({"groupId": "810002"})", ImGroups::kNotManagerCode,
         ImGroups::kNotManagerText},
        {"a plain member renames", 103102, R"({"groupId": "810002", "name": "x"})", ImGroups::kNotManagerCode,
         ImGroups::kNotManagerText},
        {"a plain member accepts", 103111, R"({"groupId": "810002", "userIds": "40999"})", ImGroups::kNotManagerCode,
         ImGroups::kNotManagerText},
        {"another's activity edited", 103120,
         R"({"groupId": "810001", "activityId": "5002", "gActivityTitle": "t", "commitType": "1"})",
         ImGroups::kNotCreatorCode, ImGroups::kNotCreatorText},
        {"another's activity deleted", 103121, R"({"groupId": "810001", "activityId": "5002"})",
         ImGroups::kNotCreatorCode, ImGroups::kNotCreatorText},
        {"a member applies again", 103110, R"({"groupId": "810001"})", ImGroups::kAlreadyMemberCode,
         "你已经是群成员了"},
    };
    for (const Case& c : kCases) {
        // Names the case in a failure, as several of them share a command number or a code.
        SCOPED_TRACE(c.name);
        auto answer = ask(c.cmd, zqtest::jsonDictionary(c.input));
        ASSERT_TRUE(answer);
        EXPECT_EQ(codeOf(answer), c.code);
        EXPECT_EQ(userMessageOf(answer), c.usermsg);
    }
    // An error answer alone would not show that nothing was changed, so the peer is asked whether
    // the group still stands.
    EXPECT_TRUE(im_->groups().hasGroup(ImGroups::kOtherGroupId));
}

TEST_F(ZQCIMGroupsOverPeerTest, LoginNeededSessionLossAndBrokenBodiesReachTheSender) {
    // A visitor's session: the user's groups need a login.
    goOnline();
    // There was no signIn, so the session is online as a visitor. The request still travels to the
    // peer, and it is the answer that carries the demand to log in.
    auto visitor = ask(103003, zqtest::dict({{"height", "140"}, {"width", "140"}}));
    EXPECT_EQ(codeOf(visitor), 110000);
    EXPECT_EQ(userMessageOf(visitor), "请先登录");

    // The server no longer holds the session: the answer still reaches the
    // sender, and a new online request goes out.
    im_->scriptError(103004, 110004, "请重新连接");
    auto lost = ask(103004, zqtest::dict({{"groupId", "810001"}}));
    EXPECT_EQ(codeOf(lost), 110004);
    // goOnline sent the first 1001, so a count of 2 means exactly one new online request. Waiting
    // for isOnline as well keeps the next command from being sent before the session is ready.
    ASSERT_TRUE(runUntil([&] { return requestsOf(1001) == 2 && session().isOnline(); }));
    auto again = ask(103004, zqtest::dict({{"groupId", "810001"}}));
    // The same command succeeds now, so the scripted error was used up by one request and the
    // renewed session serves later ones.
    EXPECT_EQ(codeOf(again), 0);
    ASSERT_TRUE(again->rspItem);

    // A body cut short, and one with a zero tag inside a record.
    for (const char* hex : {"12 05 08 a0 01 12 04", "12 05 0a 02 08 07 00"}) {
        im_->scriptBody(103007, zqtest::bytesFromHex(hex));
        auto broken = ask(103007, zqtest::dict({{"groupId", "810001"}}));
        // The peer reports no error of its own here: the client fails to read the body, and
        // reports that with code 2 and a fixed text. The sender gets an answer instead of waiting
        // for ever.
        EXPECT_EQ(codeOf(broken), 2);
        EXPECT_EQ(userMessageOf(broken), "protobuf data is error");
    }
}

TEST_F(ZQCIMGroupsOverPeerTest, AGroupCommandWithoutAnAnswerFailsAndNeverGoesOverHttp) {
    signIn("30001");
    goOnline();
    // The service reads the request and never answers, as a dead link does.
    im_->setSilent(true);
    // Signing in and going online may have used HTTP already, so only requests after this point
    // are looked at.
    const size_t httpBefore = server_.requests().size();
    ASSERT_TRUE(ZQCMessageCenter::sharedInstance()->sendMessage(
        103005, 0, base::Value(zqtest::dict({{"groupId", "810001"}, {"offset", "0"}, {"rn", "100"}})),
        std::weak_ptr<Asker>(asker_), nullptr, 1));
    ASSERT_TRUE(runUntil([&] { return !asker_->answers.empty(); }));
    // The exact code is left open; what matters is that the sender hears of a failure and is given
    // no item.
    EXPECT_NE(codeOf(asker_->answers[0]), 0);
    EXPECT_FALSE(asker_->answers[0]->rspItem);
    const auto requests = server_.requests();
    for (size_t i = httpBefore; i < requests.size(); ++i) {
        // rfind with position 0 can match only at the start of the path, so this rejects paths
        // that begin with /im/ and lets the string pass elsewhere. The query is searched as well,
        // in case the command number travelled there.
        EXPECT_NE(requests[i].path.rfind("/im/", 0), 0u) << requests[i].path;
        EXPECT_EQ(requests[i].query.find("103005"), std::string::npos) << requests[i].target;
    }
    // Shows that the command did go out over the long connection, so the failure came from the
    // missing answer. The count may be higher if it was sent again.
    EXPECT_GE(requestsOf(103005), 1u);
}

} // namespace imgroupspeertest
