// Pulled messages: the background sort into the watched chats, and the merge
// into the shown lists on the main thread, as tables of before / pulled /
// after.
#include "ChatTestSupport.h"

#include "app/items/ZQCIMGroupItem.h"

#include "app/items/ZQRichTextVO.h"

#include "platform/base/DispatchQueue.h"
#include "support/MainLoopWait.h"

#include <atomic>

namespace {

using zqtest::chatMsg;
using zqtest::kChatMe;
using zqtest::kChatPeer;

// One message of a table: a label naming the copy, and its fields.
struct MergeMsg {
    // Stored in sendText and read back by mergeLabels, so two copies with equal ids can still be
    // told apart after a merge.
    const char* label;
    // A null id here or in recordId becomes an absent value in the item, not an empty string.
    const char* msgId;
    const char* recordId;
    const char* sender = kChatPeer;
    // The defaults describe a delivered message of type "1" from the peer, so a row spells out
    // only what differs.
    int32_t state = ZQCIMMsgItem::kStatusDelivered;
    const char* msgType = "1";
};

std::shared_ptr<ZQCIMMsgItem> makeMergeMsg(const MergeMsg& m) {
    auto item = chatMsg(m.msgId ? std::optional<std::string>(m.msgId) : std::nullopt,
                        m.recordId ? std::optional<std::string>(m.recordId) : std::nullopt, std::string(m.sender),
                        R"([{"type":"0","text":"hi"}])", m.msgType);
    item->groupId = "11";
    item->sendingStatus = m.state;
    item->sendText = m.label;
    return item;
}

// Reduces a list to its labels in list order, which checks in one comparison both which copy
// survived and where it stands. An item without a label shows as "?".
std::vector<std::string> mergeLabels(const ZQCIMMsgList& list) {
    std::vector<std::string> seen;
    for (const auto& item : list)
        seen.push_back(item->sendText.value_or("?"));
    return seen;
}

std::shared_ptr<base::Array> pullBlocks(std::initializer_list<std::shared_ptr<ZQCIMGroupItem>> blocks) {
    auto array = base::Array::create();
    for (const auto& pullBlock : blocks)
        array->add(pullBlock);
    return array;
}

// Adds the messages in the given order and as the same objects, so tests can compare pointers
// after the sort. Passing nullopt for groupType gives a block whose kind is unknown.
std::shared_ptr<ZQCIMGroupItem> pullBlock(std::optional<std::string> groupId, std::optional<std::string> groupType,
                                          const std::vector<std::shared_ptr<ZQCIMMsgItem>>& messages) {
    auto item = std::make_shared<ZQCIMGroupItem>();
    item->groupId = std::move(groupId);
    item->groupType = std::move(groupType);
    item->msgList = base::Array::create();
    for (const auto& message : messages)
        item->msgList->add(message);
    return item;
}

// The system block names the group at the top of the content as well.
std::string pullSystemEvent(int eventId, const char* groupId = "11") {
    // For event 3 and group "11" this yields
    // {"eventId":3,"groupId":"11","eventParam":{"groupId":"11"},"userMsg":"event 3"}.
    return std::string(R"({"eventId":)") + std::to_string(eventId) + R"(,"groupId":")" + groupId +
           R"(","eventParam":{"groupId":")" + groupId + R"("},"userMsg":"event )" + std::to_string(eventId) + "\"}";
}

// Pulled messages take two steps. handleAsyncNewNotifyChatMessages sorts blocks into a result
// keyed by chat id and type, such as "11_1", with the read receipts beside it.
// mergeNewNotifyChatMessages then brings that result into the shown lists, and
// mergeNewNotifyChatMessagesItem does so for a single chat. The tests cover each step alone and
// both in a row.
class ZQCIMGroupMsgMergeTest : public zqtest::ChatTest {
protected:
    std::shared_ptr<ZQCIMChatInfo> group_ = ZQCIMChatInfo::chatInfo(std::string("11"), 1);
};

TEST_F(ZQCIMGroupMsgMergeTest, MergeIntoTheShownList) {
    struct Case {
        const char* name;
        std::vector<MergeMsg> before;
        std::vector<MergeMsg> pulled;
        std::vector<std::string> after;
        // The merge's return value. It is not simply "something was added": plain insertions give
        // false, while a first fill gives true even when nothing was pulled. A replacement gives
        // true if the state differs, the old copy was a picture, or the copy moves.
        bool changed;
    };
    // Two rows show the matching. The sending copy has ids 105/105 and the pulled one 20000/105,
    // so only the record id links them. In the last row the message id 300 links both copies, but
    // the new record id 600 sorts behind 500, so the copy changes places with its neighbour.
    const Case kCases[] = {
        {"first fill sorts ascending",
         {},
         {{"c", "900", "900"}, {"a", "300", "300"}, {"b", "500", "500"}},
         {"a", "b", "c"},
         true},
        {"first fill of nothing", {}, {}, {}, true},
        {"nothing pulled", {{"a", "300", "300"}}, {}, {"a"}, false},
        {"new messages are inserted only",
         {{"a", "300", "300"}, {"c", "900", "900"}},
         {{"b", "500", "500"}},
         {"a", "b", "c"},
         false},
        {"own pulled copy replaces the sending copy by record id",
         {{"a", "100", "100"}, {"sending", "105", "105", kChatMe, ZQCIMMsgItem::kStatusSending}},
         {{"pulled", "20000", "105", kChatMe}},
         {"a", "pulled"},
         true},
        {"duplicate message id in the same state", {{"old", "300", "300"}}, {{"new", "300", "300"}}, {"new"}, false},
        {"duplicate message id in another state",
         {{"old", "300", "300", kChatPeer, ZQCIMMsgItem::kStatusRead}, {"b", "500", "500"}},
         {{"new", "300", "300"}},
         {"new", "b"},
         true},
        {"duplicate of a picture always redraws",
         {{"old", "300", "300", kChatPeer, ZQCIMMsgItem::kStatusDelivered, "2"}, {"b", "500", "500"}},
         {{"new", "300", "300"}},
         {"new", "b"},
         true},
        {"an equal record id goes before",
         {{"a", "300", "300"}, {"b", "500", "500"}},
         {{"n", "501", "500"}},
         {"a", "n", "b"},
         false},
        {"a copy moving past its neighbour",
         {{"old", "300", "300"}, {"b", "500", "500"}},
         {{"new", "300", "600"}},
         {"b", "new"},
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // All rows share one chat, so the list and ids of the previous row have to go first.
        model().clearChatMsg(group_);
        // Asking for the list also creates it. That matters for the rows with nothing before,
        // since a merge into a chat without a list returns false.
        auto list = model().getChatMessages(group_);
        for (const MergeMsg& m : c.before) {
            list->push_back(makeMergeMsg(m));
            // Appending to the list does not record the id, so the seeding does both, as the model
            // would for a message it took in itself.
            model().saveId(list->back(), group_);
        }
        ZQCIMMsgList pulled;
        for (const MergeMsg& m : c.pulled)
            pulled.push_back(makeMergeMsg(m));
        EXPECT_EQ(model().mergeNewNotifyChatMessagesItem(pulled, std::string("11"), 1), c.changed);
        // The list is fetched from the model again, so the check sees what the model now holds for
        // the chat.
        EXPECT_EQ(mergeLabels(*model().getChatMessages(group_)), c.after);
    }
}

TEST_F(ZQCIMGroupMsgMergeTest, MergeKeepsIdsAndTimeLabels) {
    auto list = model().getChatMessages(group_);
    auto sending = makeMergeMsg({"sending", "105", "105", kChatMe, ZQCIMMsgItem::kStatusSending});
    list->push_back(sending);
    model().saveId(sending, group_);
    auto pulled = makeMergeMsg({"pulled", "20000", "105", kChatMe});
    pulled->createTime = "1700000500";
    ASSERT_TRUE(model().mergeNewNotifyChatMessagesItem({pulled}, std::string("11"), 1));
    const auto& ids = model().getDataSourceByTye(1)->ids;
    EXPECT_FALSE(ids.contains("105")) << "the sending copy's id goes with it";
    ASSERT_TRUE(ids.contains("20000"));
    EXPECT_EQ(ids.at("20000"), "11");
    // After the replacement it is the only message in the list, and with none before it the time
    // label is shown.
    EXPECT_TRUE(pulled->canDisplayTime);

    auto close = makeMergeMsg({"close", "20100", "20100"});
    // 1700000600 is 100 s after the previous message, too close for a second time label.
    close->createTime = "1700000600";
    model().mergeNewNotifyChatMessagesItem({close}, std::string("11"), 1);
    EXPECT_FALSE(close->canDisplayTime) << "100 s after the one before";
    // No one has asked for the list of chat "12", so the merge has nothing to fill and reports no
    // change.
    EXPECT_FALSE(model().mergeNewNotifyChatMessagesItem({close}, std::string("12"), 1)) << "a chat without a list";
}

// One pull with a block for each route: group, room, system, private, unwatched and untyped. The
// expected maps list every surviving message, so anything wrongly kept shows up as well as
// anything lost.
TEST_F(ZQCIMGroupMsgMergeTest, SortPulledBlocksIntoWatchedChats) {
    const auto room = ZQCIMChatInfo::chatInfo(std::string("70"), 3);
    const auto peer = ZQCIMChatInfo::chatInfo(std::string(kChatPeer), 2);
    const auto forum = ZQCIMChatInfo::chatInfo(std::string("3003"), 4);
    // Only these four chats get results. Group "12" is not among them, so message 600 is dropped,
    // as is the removal notice 502 that names group "12".
    const std::vector<std::shared_ptr<ZQCIMChatInfo>> watched = {group_, room, peer, forum};

    // User type "2" leads this sender to chat type 4, key "3003_4", while type "0" below leads to
    // a private chat of type 2.
    auto fromForum = chatMsg("800", "800", std::string("3003"));
    fromForum->userInfo = std::make_shared<ZQCIMMsgUserItem>();
    fromForum->userInfo->userId = "3003";
    fromForum->userInfo->userType = "2";
    auto fromPeer = chatMsg("810", "810");
    fromPeer->userInfo = std::make_shared<ZQCIMMsgUserItem>();
    fromPeer->userInfo->userId = kChatPeer;
    fromPeer->userInfo->userType = "0";
    // Has a user id but no user type, so the kind of chat stays undecided and message 820 appears
    // in no result.
    auto peerWithoutType = chatMsg("820", "820");
    peerWithoutType->userInfo = std::make_shared<ZQCIMMsgUserItem>();
    peerWithoutType->userInfo->userId = kChatPeer;
    // Sent by the user to the user, so there is no peer whose chat it could join; 830 is left out.
    auto toMyself = chatMsg("830", "830", std::string(kChatMe));
    toMyself->toUid = kChatMe;
    // Read receipts go to msgRead instead of a chat list. The block below holds the one for 700
    // before the one for 500, so the expected 700 shows that the larger id wins and not the last
    // one seen.
    auto receiptOld = chatMsg("840", "840", std::string(kChatPeer), R"({"eventId":22001})", "22");
    receiptOld->lastReadMsgId = "500";
    auto receiptNew = chatMsg("850", "850", std::string(kChatPeer), R"({"eventId":22001})", "22");
    receiptNew->lastReadMsgId = "700";

    const auto blocks = pullBlocks({
        pullBlock("11", "3",
                  {chatMsg("300", "300"), chatMsg("301", "777", std::string(kChatMe)),
                   chatMsg("302", "302", std::string(kChatPeer), pullSystemEvent(201), "11"),
                   chatMsg("303", "303", std::string(kChatPeer), "")}),
        pullBlock("70", "7",
                  {chatMsg("400", "400"), chatMsg("401", "401", std::string(kChatPeer), pullSystemEvent(201), "11"),
                   chatMsg("402", "402", std::string(kChatPeer), pullSystemEvent(203), "11"),
                   chatMsg("403", "403", std::string(kChatPeer), pullSystemEvent(205), "11"),
                   chatMsg("404", "404", std::string(kChatPeer), pullSystemEvent(105), "11")}),
        pullBlock("1", "1",
                  {chatMsg("500", "1", std::string(kChatPeer), pullSystemEvent(3), "11"),
                   chatMsg("501", "1", std::string(kChatPeer), pullSystemEvent(2), "11"),
                   chatMsg("502", "1", std::string(kChatPeer), pullSystemEvent(3, "12"), "11")}),
        pullBlock("6001", "6", {fromForum, fromPeer, peerWithoutType, toMyself, receiptNew, receiptOld}),
        pullBlock("12", "3", {chatMsg("600", "600")}),
        pullBlock("11", std::nullopt, {chatMsg("610", "610")}),
    });
    // Chat "11_1" draws on two blocks. From its own it keeps 300, 302 and the own message with
    // record id 777, and drops 303 for its empty content. From the system block it takes removal
    // notice 500, whose record id "1" gives way to its message id, while event 2 is dropped. The
    // block for "11" without a type adds nothing.
    const ZQCIMPullResult result = model().handleAsyncNewNotifyChatMessages(*blocks, watched);

    std::map<std::string, std::vector<std::string>> sorted;
    for (const auto& [key, items] : result.chats)
        sorted[key] = zqtest::recordIds(items);
    const std::map<std::string, std::vector<std::string>> expected = {
        // Newest first; the own message keeps its record id.
        {"11_1", {"777", "500", "302", "300"}},
        // Rooms drop events 201, 203 and 205; group chats keep them.
        {"70_3", {"404", "400"}},
        {std::string(kChatPeer) + "_2", {"810"}},
        {"3003_4", {"800"}},
    };
    EXPECT_EQ(sorted, expected);
    const std::map<std::string, std::string> read = {{kChatPeer, "700"}};
    EXPECT_EQ(result.msgRead, read);
    // Index 1 is the removal notice, in the order 777, 500, 302, 300. It arrived in system block
    // "1", so its group can only come from its content.
    EXPECT_EQ(result.chats.at("11_1")[1]->groupId, "11") << "the removal notice names its group";
    EXPECT_EQ(result.chats.at("11_1")[1]->content, "你已被管理员移出本群");
    // The chat is keyed by the peer, but the message keeps the id of the block it came in.
    EXPECT_EQ(result.chats.at("3003_4").front()->groupId, "6001");
    EXPECT_EQ(result.chats.at("70_3").front()->sendingStatus, ZQCIMMsgItem::kStatusDelivered);
}

// Both messages have record id 300, although the own one has message id 310. With equal keys the
// order of arrival decides, and reversing the list puts the later one first.
TEST_F(ZQCIMGroupMsgMergeTest, EqualRecordIdsFollowInTheSort) {
    auto first = chatMsg("300", "300");
    auto own = chatMsg("310", "300", std::string(kChatMe));
    const auto blocks = pullBlocks({pullBlock("11", "3", {first, own})});
    const auto result = model().handleAsyncNewNotifyChatMessages(*blocks, {group_});
    // Has to stop the test on a mismatch, because the lines below index both entries.
    ASSERT_EQ(result.chats.at("11_1").size(), 2u);
    // Newest first: the later of the equal ones leads.
    EXPECT_EQ(result.chats.at("11_1")[0], own);
    EXPECT_EQ(result.chats.at("11_1")[1], first);
}

// The peer's receipt reaches up to 300. Own message 100 becomes read; 200 stays failed, 250 is the
// peer's, and 500 lies beyond the receipt.
TEST_F(ZQCIMGroupMsgMergeTest, ReadReceiptsMarkOnlyOwnDeliveredMessagesOfTheCurrentChat) {
    const auto peer = ZQCIMChatInfo::chatInfo(std::string(kChatPeer), 2);
    const auto other = ZQCIMChatInfo::chatInfo(std::string("3004"), 2);
    auto list = model().getChatMessages(peer);
    for (const MergeMsg& m : std::vector<MergeMsg>{{"mine", "100", "100", kChatMe},
                                                   {"failed", "200", "200", kChatMe, ZQCIMMsgItem::kStatusFailed},
                                                   {"theirs", "250", "250"},
                                                   {"later", "500", "500", kChatMe}}) {
        list->push_back(makeMergeMsg(m));
        // Style 1 marks an own message. The sort normally sets it, but these items skip the sort,
        // so it is set by hand.
        list->back()->style = std::string(m.sender) == kChatMe ? 1 : 0;
    }
    auto otherList = model().getChatMessages(other);
    otherList->push_back(makeMergeMsg({"elsewhere", "100", "100", kChatMe}));
    otherList->back()->style = 1;

    ZQCIMPullResult result;
    // The receipt of 3004 covers message 100 in the other chat too, yet that message must stay
    // delivered because only the current chat is marked.
    result.msgRead = {{kChatPeer, "300"}, {"3004", "900"}};
    ZQCIMMsgList interest;
    EXPECT_TRUE(model().mergeNewNotifyChatMessages(result, peer, interest));
    std::vector<int32_t> states;
    for (const auto& item : *list)
        states.push_back(item->sendingStatus);
    EXPECT_EQ(states, (std::vector<int32_t>{ZQCIMMsgItem::kStatusRead, ZQCIMMsgItem::kStatusFailed,
                                            ZQCIMMsgItem::kStatusDelivered, ZQCIMMsgItem::kStatusDelivered}));
    EXPECT_EQ(otherList->back()->sendingStatus, ZQCIMMsgItem::kStatusDelivered) << "another peer's chat";
    // The receipt still applies but no message changes state, so the second run has nothing to
    // report.
    EXPECT_FALSE(model().mergeNewNotifyChatMessages(result, peer, interest)) << "already read";
}

// Takes one pull through both steps. The group gets a copy of a message it already shows, while
// the room is the current chat and receives an event of the kind collected separately.
TEST_F(ZQCIMGroupMsgMergeTest, MergeReportsTheCurrentChatAndCollectsRoomInterestEvents) {
    const auto room = ZQCIMChatInfo::chatInfo(std::string("70"), 3);
    model().getChatMessages(group_)->push_back(makeMergeMsg({"a", "300", "300"}));
    model().saveId(model().getChatMessages(group_)->back(), group_);
    // Called only for its effect of creating the room's empty list; without one the merge would
    // not treat the event as a first fill.
    model().getChatMessages(room);
    // Event 202 passes the room's filter, unlike 201, 203 and 205, and the merge also hands it out
    // through the interest list.
    auto interestEvent = chatMsg("410", "410", std::string(kChatPeer),
                                 R"({"eventId":202,"eventParam":{"userId":"7"},"userMsg":"likes"})", "11");
    const auto blocks =
        pullBlocks({pullBlock("11", "3", {chatMsg("300", "300")}), pullBlock("70", "7", {interestEvent})});
    const auto result = model().handleAsyncNewNotifyChatMessages(*blocks, {group_, room});

    ZQCIMMsgList interest;
    EXPECT_TRUE(model().mergeNewNotifyChatMessages(result, room, interest)) << "the room's first fill";
    ASSERT_EQ(interest.size(), 1u);
    EXPECT_EQ(interest[0], interestEvent);
    EXPECT_EQ(model().getChatMessages(group_)->size(), 1u) << "the group's copy was replaced, not added";
    // Counts the sorted messages for one chat. A chat the result has no entry for gives 0.
    EXPECT_EQ(ZQCIMGroupMsgModel::getNewMsgsCountInChatMessages(result, room), 1u);
    EXPECT_EQ(ZQCIMGroupMsgModel::getNewMsgsCountInChatMessages(result, ZQCIMChatInfo::chatInfo(std::string("9"), 1)),
              0u);
}

TEST_F(ZQCIMGroupMsgMergeTest, SortOnTheSerialQueueDrainedOnTheMainThread) {
    // The sort's hops to the main queue run directly while the main thread
    // drains the queue's work.
    auto queue = base::DispatchQueue::createSerial("modelQuene");
    const auto blocks = pullBlocks({pullBlock("11", "3", {chatMsg("300", "300")})});
    std::optional<ZQCIMPullResult> result;
    // The work captures locals by reference, which holds because runUntilIdle drains the queue
    // before they go out of scope.
    queue->async([&] { result = model().handleAsyncNewNotifyChatMessages(*blocks, {group_}); });
    time_.runUntilIdle();
    // The optional stays empty if the queued work never ran, so this guards the accesses below.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->chats.at("11_1").size(), 1u);
    EXPECT_EQ(result->chats.at("11_1")[0]->style, 0);
}

// Of the two messages only the plain one remains; system event 2 is dropped just as in the sort.
// Without a chat there is no key to file messages under, and the result is empty.
TEST_F(ZQCIMGroupMsgMergeTest, FormatMergeDictionaryKeepsWhatHasContent) {
    const auto room = ZQCIMChatInfo::chatInfo(std::string("70"), 3);
    const auto result = model().formatMergeDictionary(
        {chatMsg("1", "1"), chatMsg("2", "2", std::string(kChatPeer), pullSystemEvent(2), "11")}, room);
    ASSERT_TRUE(result);
    EXPECT_EQ(zqtest::recordIds(result->chats.at("70_3")), std::vector<std::string>{"1"});
    EXPECT_FALSE(model().formatMergeDictionary({chatMsg("1", "1")}, nullptr));
}

// On real threads: the sort runs on a worker and waits for the main loop
// only for the user id and the text measure.
TEST(ZQCIMGroupMsgThreadsTest, SortOnAWorkerHopsToTheRunningMainLoop) {
    zqtest::AppTestHome home;
    // The sort compares each sender with the logged-in user, so this login is what makes the
    // message count as the user's own.
    zqtest::TestLogin login{kChatMe};
    const auto group = ZQCIMChatInfo::chatInfo(std::string("11"), 1);
    const auto blocks = pullBlocks({pullBlock("11", "3", {chatMsg("300", "300", std::string(kChatMe))})});
    auto queue = base::DispatchQueue::createSerial("modelQuene");
    // Set only after result has been written, so once the main thread reads true it can also read
    // result. A plain bool would be a data race between the two threads.
    std::atomic<bool> done = false;
    std::optional<ZQCIMPullResult> result;
    queue->async([&] {
        result = ZQCIMGroupMsgModel::sharedInstance()->handleAsyncNewNotifyChatMessages(*blocks, {group});
        done = true;
    });
    // The main loop must keep running during the wait, because the worker waits for answers from
    // it. Blocking the main thread here would leave both waiting on each other.
    ASSERT_TRUE(zqtest::runUntil([&] { return done.load(); }));
    ASSERT_EQ(result->chats.at("11_1").size(), 1u);
    EXPECT_EQ(result->chats.at("11_1")[0]->style, 1) << "the user id came from the main thread";
    // A height above zero shows that the text measure reached the item as well.
    EXPECT_GT(result->chats.at("11_1")[0]->iRichTextVO->richTextHight, 0);
}

} // namespace
