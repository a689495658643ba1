// System events of the pull: the rows each event writes, the settings it
// changes and the notifications of its follow-ups.
#include "app/imstore/IMHandlerTestFixture.h"

#include "app/imstore/ZQCIMDBMessageGroupMsgHandler.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCNewFriendItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/Json.h"

namespace system_events_test {

using zqtest::IMHandlerTest;
using Handler = ZQCIMDBMessageGroupMsgHandler;

// Feeds system events through the 202003 pull handler and checks what each leaves in the store,
// the settings and the notifications. pullEvent wraps the event's JSON in a message, the message
// in a block of group "1" and the block in an answer, then hands that to the handler. Hidden flags
// and some notifications change during that call, while the row writes and the follow-ups chained
// to them need time_ to run. Tests therefore check some effects before draining the clock and the
// others after it, and column reads single values back from the store.
class ZQCIMDBSystemEventsTest : public IMHandlerTest {
protected:
    // One system block with the event; the message id doubles as notice id.
    std::shared_ptr<ZQCIMDBMsgHandlerInfo> pullEvent(const std::string& content, const char* msgId = "9100") {
        // The event travels as the content of a type 11 message. msgId is used unscaled as
        // notice_id, so a second event pulled into the same tables needs its own id to get its own
        // news row.
        auto item = message(msgId, "1", "11", content);
        item->createTime = "1700000000";
        auto block = std::make_shared<ZQCIMGroupItem>();
        block->groupId = "1";
        block->groupType = "1";
        block->msgList = base::Array::create({item});
        auto answer = std::make_shared<ZQCGroupMsgIDL>();
        answer->groupMsg = base::Array::create({block});
        auto info = answerInfo(202003, answer);
        // The handler must take every pull, even one whose event is unknown or incomplete. Those
        // cases differ only in the rows they leave.
        EXPECT_TRUE(ZQCIMDBMessageHandlerFactory::handlerWithMessageType(202003)->handleIMDBMessage(info));
        return info;
    }
    std::string column(const char* table, const char* key, const char* value, const char* name) {
        auto row = store_->row(table, key, value);
        return row ? MXPExtension::stringAtPath(row, name, "<none>") : "<no row>";
    }
};

TEST_F(ZQCIMDBSystemEventsTest, EachEventWritesItsRows) {
    // Every case states the expectation for all three tables, so a row written to a table the
    // event should not touch also fails the test.
    struct Case {
        const char* name;
        const char* content;
        // The group news row of notice 9100 ("<no row>" when not kept) and
        // its "uid"; group 5's list row name, picture and cursor; the
        // new-friend row of user 7 and its unread mark.
        const char* newsType;
        const char* newsUid;
        const char* groupName;
        const char* groupPicture;
        const char* groupCursor;
        const char* friendStatus;
        const char* friendUnread;
    };
    const Case cases[] = {
        {"1 join application", R"({"eventId":1,"eventParam":{"groupId":"5","userId":"7"}})", "1", "7", "<no row>",
         "<no row>", "<no row>", "<no row>", "<no row>"},
        {"2 joined",
         R"({"eventId":2,"eventParam":{"groupId":"5","groupName":"新群","groupImage":"p","lastMsgId":"42"}})",
         "<no row>", "<no row>", "新群", "p", "4200", "<no row>", "<no row>"},
        {"101 renamed", R"({"eventId":101,"eventParam":{"groupId":"5","groupName":"改名"}})", "101", "<none>", "改名",
         "<none>", "<none>", "<no row>", "<no row>"},
        {"108 new picture", R"({"eventId":108,"eventParam":{"groupId":"5","groupImage":"q"}})", "108", "<none>",
         "<none>", "q", "<none>", "<no row>", "<no row>"},
        {"106 other news", R"({"eventId":106,"eventParam":{"groupId":"5"}})", "106", "<none>", "<no row>", "<no row>",
         "<no row>", "<no row>", "<no row>"},
        {"401 asks", R"({"eventId":401,"eventParam":{"user_id":"7","user_name":"七"}})", "<no row>", "<no row>",
         "<no row>", "<no row>", "<no row>", "1", "1"},
        {"402 accepted", R"({"eventId":402,"eventParam":{"user_id":"7"}})", "<no row>", "<no row>", "<no row>",
         "<no row>", "<no row>", "4", "<none>"},
        {"403 reset", R"({"eventId":403,"eventParam":{"user_id":"7"}})", "<no row>", "<no row>", "<no row>", "<no row>",
         "<no row>", "0", "<none>"},
        {"410 waits", R"({"eventId":410,"eventParam":{"user_id":"7"}})", "<no row>", "<no row>", "<no row>", "<no row>",
         "<no row>", "3", "<none>"},
        {"411 friends", R"({"eventId":411,"eventParam":{"user_id":"7"}})", "<no row>", "<no row>", "<no row>",
         "<no row>", "<no row>", "2", "<none>"},
        {"412 of kind 2", R"({"eventId":412,"eventParam":{"user_id":"7","type":"2"}})", "<no row>", "<no row>",
         "<no row>", "<no row>", "<no row>", "1", "1"},
        {"412 of kind 1", R"({"eventId":412,"eventParam":{"user_id":"7","type":1}})", "<no row>", "<no row>",
         "<no row>", "<no row>", "<no row>", "3", "1"},
        {"412 of kind 5", R"({"eventId":412,"eventParam":{"user_id":"7","type":"5"}})", "<no row>", "<no row>",
         "<no row>", "<no row>", "<no row>", "<no row>", "<no row>"},
        {"401 without a user", R"({"eventId":401,"eventParam":{}})", "<no row>", "<no row>", "<no row>", "<no row>",
         "<no row>", "<no row>", "<no row>"},
        {"no event id", R"({"eventParam":{"groupId":"5"}})", "<no row>", "<no row>", "<no row>", "<no row>", "<no row>",
         "<no row>", "<no row>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses notice 9100, group 5 and user 7 again, so rows of the case before would
        // be taken for its own.
        store_->tables.clear();
        pullEvent(c.content);
        time_.runUntilIdle();
        EXPECT_EQ(column("zq_group_news", "notice_id", "9100", "msg_type"), c.newsType);
        EXPECT_EQ(column("zq_group_news", "notice_id", "9100", "uid"), c.newsUid);
        // The group and the state are the same for every kept news row, so they are checked here
        // and not listed in the table.
        if (std::string(c.newsType) != "<no row>") {
            EXPECT_EQ(column("zq_group_news", "notice_id", "9100", "gid"), "5");
            EXPECT_EQ(column("zq_group_news", "notice_id", "9100", "content_state"), "0");
        }
        EXPECT_EQ(column("zq_group_list", "gid", "5", "gname"), c.groupName);
        EXPECT_EQ(column("zq_group_list", "gid", "5", "gportrait"), c.groupPicture);
        EXPECT_EQ(column("zq_group_list", "gid", "5", "last_msgid"), c.groupCursor);
        EXPECT_EQ(column("zq_newfriend_list", "uid", "7", "ustatus"), c.friendStatus);
        EXPECT_EQ(column("zq_newfriend_list", "uid", "7", "unread"), c.friendUnread);
    }
}

TEST_F(ZQCIMDBSystemEventsTest, JoiningShowsTheGroupAndAnnouncesItAfterTheWrite) {
    zqtest::NotificationRecorder posts({Handler::kGroupMemberShipChanged, Handler::kGroupJoinSuccessNotification});
    // The group starts inactive, so finding it active later proves that the join changed it.
    settings().setActive("5", false);
    pullEvent(R"({"eventId":2,"eventParam":{"groupId":"5","groupType":"3","lastMsgId":"42"}})");
    // Nothing may be announced yet: a listener that reloads the group list on the notification
    // would not find the new row.
    EXPECT_TRUE(posts.posts().empty());
    time_.runUntilIdle();
    EXPECT_EQ(posts.names(),
              (std::vector<std::string>{Handler::kGroupMemberShipChanged, Handler::kGroupJoinSuccessNotification}));
    // The membership notification carries the bare group id as its object, not a dictionary.
    EXPECT_EQ(*posts.posts()[0].objectAs<std::string>(), "5");
    EXPECT_TRUE(settings().isActive("5"));
    // The join text is stored in the form of ordinary message content, an array of parts with one
    // text part, so it has to be parsed before the text can be compared.
    const auto parsed = base::Json::parse(column("zq_group_list", "gid", "5", "last_content"));
    auto content = parsed.array();
    ASSERT_TRUE(content && content->count() == 1);
    EXPECT_EQ(MXPExtension::stringAtPath((*content)[0].dictionary(), "text"), "你已加入本群");
    EXPECT_EQ(column("zq_group_list", "gid", "5", "unread_count"), "0");
    EXPECT_EQ(column("zq_group_list", "gid", "5", "gstatus"), "0");
    // No user sent the join text, so the row names "-1" as its user. The time is the createTime
    // that pullEvent sets.
    EXPECT_EQ(column("zq_group_list", "gid", "5", "uid"), "-1");
    EXPECT_EQ(column("zq_group_list", "gid", "5", "last_content_time"), "1700000000");
}

TEST_F(ZQCIMDBSystemEventsTest, LeavingWithATextPutsItInTheChatAndMarksTheGroupInactive) {
    zqtest::NotificationRecorder posts({Handler::kGroupMemberShipChanged});
    // userMsg lies beside eventParam, not in it, and its presence decides whether the chat gets a
    // message.
    const std::string removed = R"({"eventId":3,"eventParam":{"groupId":"5"},"userMsg":"你已被移出本群"})";
    pullEvent(removed);
    time_.runUntilIdle();
    EXPECT_EQ(store_->count("zq_groupmsg_5"), 1u);
    // The cursor becomes "-1", without the scaling by 100 that a real message id gets.
    // last_content holds the whole event JSON as received, unlike the array of parts written on
    // joining.
    EXPECT_EQ(column("zq_group_list", "gid", "5", "last_msgid"), "-1");
    EXPECT_EQ(column("zq_group_list", "gid", "5", "last_content"), removed);
    EXPECT_FALSE(settings().isActive("5"));
    EXPECT_EQ(posts.count(Handler::kGroupMemberShipChanged), 1u);

    // Without a text only the application is forgotten and the change told.
    store_->tables.clear();
    // Group 6 has no row and no text, so nothing may create either its list row or a chat message.
    // The recorder is not cleared, which is why the count below goes from 1 to 2.
    pullEvent(R"({"eventId":3,"eventParam":{"groupId":"6"}})");
    time_.runUntilIdle();
    EXPECT_EQ(store_->count("zq_groupmsg_6"), 0u);
    EXPECT_EQ(column("zq_group_list", "gid", "6", "gid"), "<no row>");
    EXPECT_EQ(posts.count(Handler::kGroupMemberShipChanged), 2u);
}

TEST_F(ZQCIMDBSystemEventsTest, ADismissedGroupLosesItsRowAndEveryNewsRowThenIsAnnounced) {
    zqtest::NotificationRecorder posts({Handler::kGroupDeletedNotification, Handler::kGroupListChangedNotification});
    store_->put("zq_group_list", base::Dictionary::create({{"gid", "5"}}));
    store_->put("zq_group_news", base::Dictionary::create({{"notice_id", "1"}, {"gid", "5"}}));
    // The row of group 6 is there to show that the deletion goes by gid and spares other groups.
    store_->put("zq_group_news", base::Dictionary::create({{"notice_id", "2"}, {"gid", "6"}}));
    pullEvent(R"({"eventId":107,"eventParam":{"groupId":"5"}})");
    time_.runUntilIdle();
    EXPECT_EQ(column("zq_group_list", "gid", "5", "gid"), "<no row>");
    // Only the row of group 6 is left, so the dismissal event has not kept a news row of its own
    // either.
    EXPECT_EQ(store_->count("zq_group_news"), 1u);
    EXPECT_EQ(posts.names(),
              (std::vector<std::string>{Handler::kGroupDeletedNotification, Handler::kGroupListChangedNotification}));

    // A failing store does not stop the chain.
    store_->failing = true;
    posts.clear();
    // Each step of the chain has to go on to the next after a failed write; if one stopped there,
    // the deletion would never be announced.
    pullEvent(R"({"eventId":107,"eventParam":{"groupId":"6"}})", "9200");
    time_.runUntilIdle();
    EXPECT_EQ(posts.count(Handler::kGroupDeletedNotification), 1u);
}

TEST_F(ZQCIMDBSystemEventsTest, ARemovedFriendIsResetHiddenAndAnnounced) {
    zqtest::NotificationRecorder posts({Handler::kGetNewFriendSuccessNotification, Handler::kDeleteFriendNotification});
    store_->put("zq_newfriend_list", base::Dictionary::create({{"uid", "7"}, {"ustatus", "2"}}));
    // The chat starts visible (ustatus 0) with 4 unread. Hiding sets ustatus to 1 and clears the
    // count, so a hidden chat adds nothing to an unread total.
    store_->put("zq_user_list", base::Dictionary::create({{"uid", "7"}, {"unread_count", 4}, {"ustatus", 0}}));
    // This event names the user in friend_id, where the other friend events use user_id.
    pullEvent(R"({"eventId":405,"eventParam":{"friend_id":"7"}})");
    time_.runUntilIdle();
    EXPECT_EQ(column("zq_newfriend_list", "uid", "7", "ustatus"), "0");
    EXPECT_EQ(column("zq_user_list", "uid", "7", "ustatus"), "1");
    EXPECT_EQ(column("zq_user_list", "uid", "7", "unread_count"), "0");
    EXPECT_EQ(posts.names(), (std::vector<std::string>{Handler::kGetNewFriendSuccessNotification,
                                                       Handler::kDeleteFriendNotification}));

    // A user without a new-friend row: nothing further.
    posts.clear();
    // The new-friend row is the condition for the follow-ups: without one for 8, no notification
    // is posted and no chat row is created just to be hidden.
    pullEvent(R"({"eventId":405,"eventParam":{"friend_id":"8"}})", "9200");
    time_.runUntilIdle();
    EXPECT_TRUE(posts.posts().empty());
    EXPECT_EQ(column("zq_user_list", "uid", "8", "ustatus"), "<no row>");
}

TEST_F(ZQCIMDBSystemEventsTest, AnAcceptedRequestIsAnnouncedAtOnceAndItsStatusHalfASecondLater) {
    zqtest::NotificationRecorder posts(
        {Handler::kGetNewFriendSuccessNotification, Handler::kChangeNewFriendStatusNotification});
    pullEvent(R"({"eventId":402,"eventParam":{"user_id":"7"}})");
    // Posted during the pull itself, before the clock has moved.
    EXPECT_EQ(posts.names(), (std::vector<std::string>{Handler::kGetNewFriendSuccessNotification}));
    // The delay is bracketed: nothing at 0.4 seconds, one post at 0.6. The steps must stay on
    // either side of 0.5 for the test to mean anything.
    time_.advance(0.4);
    EXPECT_EQ(posts.count(Handler::kChangeNewFriendStatusNotification), 0u);
    time_.advance(0.2);
    ASSERT_EQ(posts.count(Handler::kChangeNewFriendStatusNotification), 1u);
    // The status post is the second one recorded. It nests uid and the new status under
    // changeStatus and sets is402Message beside it.
    auto change = posts.posts()[1].objectAs<base::Dictionary>();
    EXPECT_EQ(MXPExtension::stringAtPath(change, "changeStatus/uid"), "7");
    EXPECT_EQ(MXPExtension::stringAtPath(change, "changeStatus/ustatus"), "4");
    EXPECT_TRUE(MXPExtension::boolAtPath(change, "is402Message"));
}

TEST_F(ZQCIMDBSystemEventsTest, NewsAndApplicationEventsShowTheirEntriesAgain) {
    struct Case {
        const char* event;
        bool news;
        bool apply;
    };
    // Event 1 brings back only the application entry; 100, 101, 104 and 124 only the news entry.
    // 108 and 105 leave both hidden, although 108 writes a news row, so a kept row does not by
    // itself show the entry.
    const Case cases[] = {{"1", false, true},   {"100", true, false},  {"104", true, false}, {"124", true, false},
                          {"101", true, false}, {"108", false, false}, {"105", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Both flags are hidden again for each case, so an entry shown by the case before cannot
        // pass for this one's effect.
        settings().setNewsHidden(true);
        settings().setApplyHidden(true);
        pullEvent(std::string(R"({"eventId":)") + c.event + R"(,"eventParam":{"groupId":"5"}})");
        // The clock is not run here: the flags change while the pull is handled and do not wait
        // for the rows.
        EXPECT_EQ(settings().isNewsHidden(), !c.news);
        EXPECT_EQ(settings().isApplyHidden(), !c.apply);
    }
}

} // namespace system_events_test
