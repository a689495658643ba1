// The chat model manager over the real IM store: pages into the open chat,
// pulled messages merged in order, deletes, and notifications that act only
// on the chat they name.
#include "IMChatStoreFixture.h"

#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imchat/ZQCIMViewValue.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/media/ZQChatNetImageView.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/NotificationCenter.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace chatmodelmanagertest {

using Manager = ZQCIMChatModelManager;

// Drives the chat model manager through its load calls and through posted notifications, then
// reads the outcome from the shown list, the recorded notifications and the database rows.
// Database work is queued on time_, so a test runs it with runUntilIdle() before checking what
// depends on it; a check made without that step requires the manager to have acted inside the
// call. The manager and the group message model are shared instances that outlive a test, so both
// are reset before and after each one.
class ZQCIMChatModelManagerTest : public imchattest::IMChatStoreFixture {
protected:
    void SetUp() override {
        IMChatStoreFixture::SetUp();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        manager().resetForTesting();
    }
    void TearDown() override {
        manager().resetForTesting();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        IMChatStoreFixture::TearDown();
    }
    static Manager& manager() { return *Manager::sharedInstance(); }

    // The record ids of the current chat's shown list, oldest first.
    static std::vector<std::string> shown() {
        // A missing list and an empty list both come out as an empty vector, so a test that must
        // tell them apart asks messageDataSource() itself. An item without a record id appears as
        // "?" and fails the comparison instead of vanishing from it.
        std::vector<std::string> ids;
        if (auto list = manager().messageDataSource()) {
            for (const auto& item : *list)
                ids.push_back(item->recordId.value_or("?"));
        }
        return ids;
    }
    // Both ends are included and the step is 100, matching the ids the tests insert: range(600,
    // 800) gives 600, 700 and 800.
    static std::vector<std::string> range(int64_t from, int64_t to) {
        std::vector<std::string> ids;
        for (int64_t id = from; id <= to; id += 100)
            ids.push_back(std::to_string(id));
        return ids;
    }
    // The content entries of the last "ZQCIMChatMsgChangedNotification".
    const base::Dictionary* lastChange() const {
        // Later posts overwrite earlier ones in this scan, so the newest wins and null means none
        // was recorded. The raw pointer is kept alive by the recorded post, so it must not be used
        // after recorder_.clear().
        const base::Dictionary* found = nullptr;
        for (const auto& note : recorder_.posts()) {
            if (note.name() == Manager::kMsgChangedNotification)
                found = note.objectAs<base::Dictionary>().get();
        }
        return found;
    }
    static void postFor(const char* name, const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                        std::initializer_list<base::Dictionary::Entry> extra = {}) {
        auto object = chatInfo->formatToDictionary();
        for (const auto& [key, value] : extra)
            object->set(key, value);
        base::NotificationCenter::defaultCenter().post(name, object);
    }
    // A pull answer of one group block, as the pull responder posts it.
    static void pull(const std::string& groupId, std::vector<int64_t> ids, int64_t createTime = 1418001000) {
        auto block = std::make_shared<ZQCIMGroupItem>();
        block->groupId = groupId;
        // Chat groups are of type 3 in pulls; type 1 carries system events.
        block->groupType = "3";
        block->msgList = base::Array::create();
        for (int64_t id : ids) {
            auto item = std::make_shared<ZQCIMMsgItem>();
            item->msgId = item->recordId = std::to_string(id);
            item->groupId = groupId;
            item->msgType = "1";
            item->userId = "70";
            item->content = R"([{"type":"0","text":"pulled"}])";
            // The time grows with the id, whatever order the ids are passed in: 400 gets
            // 1418001004 and 500 gets 1418001005.
            item->createTime = std::to_string(createTime + id / 100);
            block->msgList->add(item);
        }
        // The block is nested as message, rspItem, groupMsg, group block, msgList. One call
        // carries one group, so a test with two chats posts two answers.
        auto answer = std::make_shared<ZQCGroupMsgIDL>();
        answer->groupMsg = base::Array::create({base::Value(block)});
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = 202003;
        message->rspItem = answer;
        base::NotificationCenter::defaultCenter().post(ZQCHeartbeatModel::kGetGroupNewMessageNotification, message);
    }

    zqtest::NotificationRecorder recorder_{{Manager::kMsgChangedNotification, Manager::kCreateMsgNotification,
                                            Manager::kDeleteMsgNotification, Manager::kInterestSystemMsgNotification}};
};

TEST_F(ZQCIMChatModelManagerTest, PagesBackThroughAGroupsHistory) {
    for (int64_t i = 1; i <= 45; ++i)
        ASSERT_TRUE(db_.insertMessage("group", "810001", messageRow(i * 100)));
    auto group = chat("810001", 1);
    // A step of -1 leaves the page size to the manager, which is 20 here: of 100 to 4500 the
    // newest 20 are 2600 to 4500.
    manager().loadChatMsgs(group, -1);
    time_.runUntilIdle();
    EXPECT_EQ(shown(), range(2600, 4500));
    const auto* change = lastChange();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->lookup(Manager::kInfoKey).stringOr(), "loadMsgsInfo");
    EXPECT_EQ(change->lookup("msgId").stringOr(), "4500");
    EXPECT_FALSE(change->lookup("quitGroup").boolValue());
    EXPECT_EQ(change->lookup(ZQCIMChatInfo::kChatObjIdKey).stringOr(), "810001");
    EXPECT_EQ(manager().lastMsgId(), "4500");

    // count is the number of rows a request adds, and first holds the three oldest ids shown
    // afterwards. From 2600 the next 20 reach down to 600, the next 5 to 100, and an empty page
    // leaves the list as it was but is still announced with a count of 0.
    struct Page {
        int64_t count;
        std::vector<std::string> first;
    };
    for (const Page& page : {Page{20, range(600, 800)}, Page{5, range(100, 300)}, Page{0, range(100, 300)}}) {
        SCOPED_TRACE(page.count);
        // The oldest shown id is the cursor and is itself excluded from the next page; if it were
        // read again, the total of 45 below would not hold.
        manager().loadMoreChatMsgs(shown().front(), -1);
        time_.runUntilIdle();
        change = lastChange();
        ASSERT_TRUE(change);
        EXPECT_EQ(change->lookup(Manager::kInfoKey).stringOr(), "loadMoreMsgsInfo");
        EXPECT_EQ(change->lookup("loadMoreCount").int64Value(), page.count);
        auto ids = shown();
        EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 3), page.first);
    }
    EXPECT_EQ(shown().size(), 45u);
}

TEST_F(ZQCIMChatModelManagerTest, AChatsPicturesOpenOutOfTheTappedPicture) {
    const auto picture = [](const char* name) {
        return std::string(R"([{"type":"3","src":"http://img.example.com/s/)") + name +
               R"(.jpg","big_src":"http://img.example.com/b/)" + name + R"(.jpg","bsize":"10,10","big_size":"40,40"}])";
    };
    for (const auto& [id, name] : {std::pair<int64_t, const char*>{100, "a"}, {200, "b"}}) {
        auto row = messageRow(id, picture(name));
        row->set("msgtype", "2");
        ASSERT_TRUE(db_.insertMessage("group", "810001", row));
    }
    auto group = chat("810001", 1);
    manager().loadChatMsgs(group, -1);
    time_.runUntilIdle();
    auto list = manager().messageDataSource();
    ASSERT_TRUE(list && list->size() == 2);
    auto tapped = list->front();
    // The picture's bubble names its view as the person taps it.
    auto view = ZQChatNetImageView::create({0, 0, 40, 40});
    tapped->imageViewForAnimation = view;
    // Loading the chat has already posted a change; clearing it makes sure the one read next comes
    // from findBigImgList. No queue is run in between, so the post has to happen inside the call.
    recorder_.clear();
    manager().findBigImgList(tapped, group, true);
    const auto* change = lastChange();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->lookup(Manager::kInfoKey).stringOr(), "imageURL");
    EXPECT_EQ(change->lookup("imageURL").stringOr(), "http://img.example.com/b/a.jpg");
    ASSERT_TRUE(change->lookup("imageURLArray").array());
    EXPECT_EQ(change->lookup("imageURLArray").array()->count(), 2u);
    EXPECT_EQ(ZQCIMViewValue::viewOf(change->lookup("imageView")), view);
    // A picture found without a tap opens without a view to start from.
    list->back()->imageViewForAnimation = nullptr;
    // The recorder is not cleared here. Had this call posted nothing, lastChange() would return
    // the earlier change, which contains imageView, and the last check would fail.
    manager().findBigImgList(list->back(), group, true);
    ASSERT_TRUE(lastChange());
    EXPECT_FALSE(lastChange()->contains("imageView"));
}

// A positive step replaces the default page size: of the 15 rows 100 to 1500, a step of 10 shows
// 600 to 1500. The quit state comes from the active flag in ZQCIMSettings, which is set before the
// load because the load's notification reports it.
TEST_F(ZQCIMChatModelManagerTest, AStepReadsThatManyAndAQuitGroupSaysSo) {
    for (int64_t i = 1; i <= 15; ++i)
        ASSERT_TRUE(db_.insertMessage("group", "810001", messageRow(i * 100)));
    ZQCIMSettings::sharedInstance()->setActive("810001", false);
    manager().loadChatMsgs(chat("810001", 1), 10);
    time_.runUntilIdle();
    EXPECT_EQ(shown(), range(600, 1500));
    ASSERT_TRUE(lastChange());
    EXPECT_TRUE(lastChange()->lookup("quitGroup").boolValue());
}

TEST_F(ZQCIMChatModelManagerTest, APulledMessageJoinsTheOpenChatInOrder) {
    for (int64_t id : {100, 200, 300})
        ASSERT_TRUE(db_.insertMessage("group", "810001", messageRow(id)));
    auto group = chat("810001", 1);
    // The count starts at 2 so that the 0 at the end is a visible change. Loading a chat does not
    // reset it, as the 5 in NotificationsActOnlyOnTheChatTheyName shows, so the merge of the pull
    // does.
    ASSERT_TRUE(db_.insert("zq_group_list", zqtest::dict({{"gid", "810001"}, {"gtype", 1}, {"unread_count", 2}})));
    manager().loadChatMsgs(group, -1);
    time_.runUntilIdle();
    recorder_.clear();

    pull("810001", {500, 400});
    // This pull names another chat. It must neither enter the shown list nor post a change, which
    // is why one post in total is expected.
    pull("810002", {700});
    time_.runUntilIdle();
    EXPECT_EQ(shown(), (std::vector<std::string>{"100", "200", "300", "400", "500"}));
    ASSERT_EQ(recorder_.count(Manager::kMsgChangedNotification), 1u);
    const auto* change = lastChange();
    EXPECT_EQ(change->lookup(Manager::kInfoKey).stringOr(), "newMsgNotifyInfo");
    // The index of the first new message in the merged list: three were shown, at 0 to 2, so the
    // new ones start at 3.
    EXPECT_EQ(change->lookup("saveStartIndex").int64Value(), 3);
    EXPECT_EQ(change->lookup(ZQCIMChatInfo::kChatObjIdKey).stringOr(), "810001");
    EXPECT_EQ(db_.text("zq_group_list", zqtest::dict({{"gid", "810001"}}), "unread_count"), "0");
    EXPECT_EQ(manager().lastMsgId(), "500");
}

TEST_F(ZQCIMChatModelManagerTest, APullWhileNoChatIsOpenPostsNothing) {
    struct Case {
        const char* name;
        bool leaveFirst;
    };
    for (const Case c : {Case{"never opened", false}, Case{"left before the pull", true}}) {
        SCOPED_TRACE(c.name);
        recorder_.clear();
        if (c.leaveFirst) {
            ASSERT_TRUE(db_.insertMessage("group", "810001", messageRow(100)));
            manager().loadChatMsgs(chat("810001", 1), -1);
            time_.runUntilIdle();
            postFor(Manager::kLeaveNotification, chat("810001", 1));
            recorder_.clear();
        }
        pull("810001", {900});
        time_.runUntilIdle();
        EXPECT_TRUE(recorder_.posts().empty());
        EXPECT_FALSE(manager().messageDataSource());
    }
}

TEST_F(ZQCIMChatModelManagerTest, AChatClosedWhileItsPullIsPreparedGetsNothing) {
    ASSERT_TRUE(db_.insertMessage("group", "810001", messageRow(100)));
    manager().loadChatMsgs(chat("810001", 1), -1);
    time_.runUntilIdle();
    recorder_.clear();
    pull("810001", {200});
    // The preparation is queued; the screen goes before it is merged.
    postFor(Manager::kLeaveNotification, chat("810001", 1));
    time_.runUntilIdle();
    EXPECT_TRUE(recorder_.posts().empty());
    EXPECT_TRUE(ZQCIMGroupMsgModel::sharedInstance()->getDataSourceByTye(1)->messages.empty() ||
                ZQCIMGroupMsgModel::sharedInstance()->getChatMessages(chat("810001", 1))->empty());
}

TEST_F(ZQCIMChatModelManagerTest, DeletingAMessageMovesItsTimeLabelAndKeepsTheListRowTrue) {
    // 100 and 400 begin a new time span; 200 and 300 follow 100 closely.
    const std::pair<int64_t, int64_t> kRows[] = {
        {100, 1418000000}, {200, 1418000010}, {300, 1418000020}, {400, 1418009000}};
    for (const auto& [id, time] : kRows) {
        auto row = messageRow(id);
        row->set("create_time", std::to_string(time));
        ASSERT_TRUE(db_.insertMessage("group", "810001", row));
    }
    ASSERT_TRUE(db_.insert("zq_group_list", zqtest::dict({{"gid", "810001"}, {"gtype", 1}, {"gstatus", "0"}})));
    auto group = chat("810001", 1);
    manager().loadChatMsgs(group, -1);
    time_.runUntilIdle();
    auto list = manager().messageDataSource();
    ASSERT_EQ(list->size(), 4u);
    EXPECT_TRUE((*list)[0]->canDisplayTime);
    EXPECT_FALSE((*list)[1]->canDisplayTime);

    // index counts in the list that the case before has left, so the cases depend on their order:
    // index 0 removes 100, index 2 then removes 400, index 1 removes 300 and index 0 removes 200.
    struct Case {
        const char* name;
        size_t index;
        std::vector<std::string> after;
        std::vector<bool> labels;
        const char* gstatus;
    };
    const Case kCases[] = {
        {"the first: its label moves to the next", 0, {"200", "300", "400"}, {true, false, true}, "0"},
        {"the newest: the row is rewritten from the next newest", 2, {"200", "300"}, {true, false}, "0"},
        {"the newest of two: the row is rewritten from the other", 1, {"200"}, {true}, "0"},
        {"the only one: the chat is hidden", 0, {}, {}, "1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        recorder_.clear();
        auto item = (*manager().messageDataSource())[c.index];
        manager().deleteItem(item, group);
        time_.runUntilIdle();
        EXPECT_EQ(shown(), c.after);
        std::vector<bool> labels;
        for (const auto& shownItem : *manager().messageDataSource())
            labels.push_back(shownItem->canDisplayTime);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(recorder_.count(Manager::kDeleteMsgNotification), 1u);
        auto table = db_.onQueue([](ZQCIMDB& db) { return db.dynamicTableNameWithType("group", "810001"); });
        EXPECT_EQ(db_.rows(*table).size(), c.after.size());
        EXPECT_EQ(db_.text("zq_group_list", zqtest::dict({{"gid", "810001"}}), "gstatus"), c.gstatus);
    }
    // This is the time of message 200, written when 300 was deleted. Deleting 200 itself hid the
    // row without touching its last content time.
    EXPECT_EQ(db_.text("zq_group_list", zqtest::dict({{"gid", "810001"}}), "last_content_time"), "1418000010");
}

TEST_F(ZQCIMChatModelManagerTest, NotificationsActOnlyOnTheChatTheyName) {
    ASSERT_TRUE(db_.insert("zq_group_list", zqtest::dict({{"gid", "810001"}, {"gtype", 1}, {"unread_count", 5}})));
    auto group = chat("810001", 1);
    auto other = chat("810002", 1);
    manager().loadChatMsgs(group, -1);
    time_.runUntilIdle();
    recorder_.clear();

    // A send answer for a chat that is not current is not relayed.
    postFor(ZQCIMGroupMsgModel::kResponseNotification.data(), other, {{"lastMsgId", "900"}});
    EXPECT_EQ(recorder_.count(Manager::kMsgChangedNotification), 0u);
    postFor(ZQCIMGroupMsgModel::kResponseNotification.data(), group, {{"lastMsgId", "900"}});
    ASSERT_EQ(recorder_.count(Manager::kMsgChangedNotification), 1u);
    EXPECT_EQ(lastChange()->lookup(Manager::kInfoKey).stringOr(), "ackInfo");
    EXPECT_EQ(lastChange()->lookup("lastMsgId").stringOr(), "900");

    // Showing the current chat again resets nothing; leaving always resets.
    postFor(Manager::kAppearNotification, group);
    time_.runUntilIdle();
    EXPECT_EQ(db_.text("zq_group_list", zqtest::dict({{"gid", "810001"}}), "unread_count"), "5");
    // The extra entry is kept as information of the named chat, so the half typed text can be read
    // back for this chat while the other one has none.
    postFor(Manager::kDisappearNotification, group, {{"kInputTextFieldStatus", "half typed"}});
    time_.runUntilIdle();
    EXPECT_EQ(db_.text("zq_group_list", zqtest::dict({{"gid", "810001"}}), "unread_count"), "0");
    EXPECT_EQ(manager().getInformation(group, "kInputTextFieldStatus").stringOr(), "half typed");
    EXPECT_FALSE(manager().getInformation(other, "kInputTextFieldStatus").hasValue());

    // An identity without its type names no chat.
    base::NotificationCenter::defaultCenter().post(
        Manager::kLeaveNotification, base::Dictionary::create({{ZQCIMChatInfo::kChatObjIdKey, "810001"}}));
    // The chat has disappeared but is still current, and the incomplete leave must not end it.
    EXPECT_TRUE(manager().chatInfoManager().currentChatInfo());
}

// The end message arrives without any id, and pushing it to the cache fills in its ids and group.
// The number is the last message's id plus one, 500 giving 501, and 1 when the room is empty.
TEST_F(ZQCIMChatModelManagerTest, ARoomEndMessageIsNumberedAfterTheRoomsLastMessage) {
    struct Case {
        const char* name;
        std::vector<int64_t> before;
        const char* expected;
    };
    const Case kCases[] = {{"after message 500", {400, 500}, "501"}, {"in an empty room", {}, "1"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The cases use the same room, so messages 400 and 500 must be dropped or the second case
        // would not find it empty.
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        auto room = chat("3301", 3);
        manager().loadChatMsgs(room, -1);
        time_.runUntilIdle();
        if (!c.before.empty()) {
            auto items = base::Array::create();
            for (int64_t id : c.before) {
                auto item = std::make_shared<ZQCIMMsgItem>();
                item->msgId = item->recordId = std::to_string(id);
                item->msgType = "1";
                item->userId = "70";
                item->createTime = "1418000000";
                item->content = R"([{"type":"0","text":"room"}])";
                items->add(item);
            }
            // Rooms have no stored messages to load, so the earlier ones are merged in by
            // notification. The next post follows without a queue run, so the merge must be
            // finished when this one returns.
            postFor(Manager::kMergeMsgNotification, room, {{Manager::kMergeMsgKey, items}});
        }
        auto end = std::make_shared<ZQCIMMsgItem>();
        end->msgType = "1";
        end->content = R"([{"type":"0","text":"the room ended"}])";
        postFor(Manager::kPushMsgToCacheNotification, room,
                {{Manager::kMergeMsgKey, base::Array::create({base::Value(end)})}});
        EXPECT_EQ(end->msgId.value_or(""), c.expected);
        EXPECT_EQ(end->recordId.value_or(""), c.expected);
        EXPECT_EQ(end->groupId.value_or(""), "3301");
        ASSERT_FALSE(shown().empty());
        EXPECT_EQ(shown().back(), c.expected);
    }
}

} // namespace chatmodelmanagertest
