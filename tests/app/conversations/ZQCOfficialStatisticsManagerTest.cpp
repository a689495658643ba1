// How an official forum's news messages are counted: once per message when
// first drawn, per tapped entry, and written to the forum account's message
// table when the application goes to the background or the chat closes.
#include "app/conversations/ZQCOfficialForumItemView.h"
#include "app/conversations/ZQCOfficialStatisticsManager.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"
#include "app/support/TestLogin.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StatEvent = ZQCNewStatisticLogService::Event;
// The id is also the suffix of the account's message table, so the last test reads its counts back
// from zq_forumusermsg_2000000017.
constexpr const char* kStatsForum = "2000000017";

// The manager and the log service are process-wide singletons, so counts left by one test would
// show up in the next. Both are cleared before and after each test. The constructor body runs
// after the members below are built and the destructor body before they are destroyed, so every
// reset happens while the home, database and login still exist.
class ZQCOfficialStatisticsManagerTest : public ::testing::Test {
protected:
    ZQCOfficialStatisticsManagerTest() {
        ZQCIMService::sharedInstance()->resetForTesting();
        manager().resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }
    ~ZQCOfficialStatisticsManagerTest() override {
        manager().resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }
    static ZQCOfficialStatisticsManager& manager() { return *ZQCOfficialStatisticsManager::sharedInstance(); }
    static const std::deque<StatEvent>& events() { return ZQCNewStatisticLogService::sharedInstance()->events(); }

    // A news message of the forum account with its entries.
    static std::shared_ptr<ZQCIMMsgItem> news(const std::string& recordId, const char* entries) {
        auto item = std::make_shared<ZQCIMMsgItem>();
        // One id fills both keys, matching the rows the write test inserts with equal msgid and
        // recordId.
        item->recordId = recordId;
        item->msgId = recordId;
        item->userId = kStatsForum;
        item->toUid = "1001";
        item->mediaType = ZQCIMMsgItem::kMediaOfficialForumCard;
        item->officialForumMsgType = 7;
        const base::Value parsed = base::Json::parse(entries);
        item->contentArr = parsed.array();
        return item;
    }
    // Posts the notification instead of calling the manager, so a tap is logged only if the
    // manager is observing. The message travels as the notification's object, the entry index and
    // the origin in its info.
    static void tap(const std::shared_ptr<ZQCIMMsgItem>& item, std::shared_ptr<base::Dictionary> info) {
        base::NotificationCenter::defaultCenter().post(ZQCOfficialForumItemView::kEnterOfficialForumMsgNotification,
                                                       item, std::move(info));
    }

    // Members are built in this order and destroyed in reverse, so the home is there before the
    // database and the login and outlasts both. The bool exists to run its initializer between
    // home and database.
    zqtest::AppTestHome home_;
    bool quiet_ = zqtest::quietIMDBListener();
    zqtest::IMStoreTestDB db_;
    zqtest::TestLogin login_{"1001"};
};

TEST_F(ZQCOfficialStatisticsManagerTest, AMessageCountsOnceWhenFirstDrawn) {
    struct Case {
        const char* source;
        std::vector<std::pair<std::string, std::string>> logged; // empty: nothing
    };
    // The source is split at underscores: 2_1024 gives type 2 and id 1024, a third part such as
    // the 9 is dropped, and 21024, having no underscore, yields no event at all.
    const Case cases[] = {
        {"2_1024", {{"task_type", "2"}, {"task_id", "1024"}}},
        {"2_1024_9", {{"task_type", "2"}, {"task_id", "1024"}}},
        {"21024", {}},
    };
    int record = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        // Pending counts are dropped along with the events, so the check for an empty cache in the
        // last case can't see what the first two left behind.
        manager().resetForTesting();
        auto item = news(std::to_string(record++), (std::string(R"([{"msg_src":")") + c.source + R"("}])").c_str());
        manager().viewedStatistics(item);
        // The second call stands for the same message being drawn again. It must change neither
        // the message's own count nor the number of events.
        manager().viewedStatistics(item);
        EXPECT_EQ(item->officalViewedCount, 1) << "viewed once, whatever its source";
        if (c.logged.empty()) {
            EXPECT_TRUE(events().empty());
            EXPECT_TRUE(manager().viewedCache()->empty()) << "nothing pending without a source";
        } else {
            ASSERT_EQ(events().size(), 1u);
            EXPECT_EQ(events()[0], (StatEvent{"message_open", 100, c.logged}));
            // Pending views are grouped under the forum account's id, which is what lets one write
            // serve several messages of that forum.
            EXPECT_FALSE(manager().viewedCache()->lookup(kStatsForum).isNull());
        }
    }
    // A message the store already counted counts no more.
    auto counted = news("9", R"([{"msg_src":"2_1024"}])");
    // Record 9 has not been seen before in this test, so the count already on the item is the one
    // thing that can keep this view from being logged.
    counted->officalViewedCount = 1;
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    manager().viewedStatistics(counted);
    EXPECT_TRUE(events().empty());
}

TEST_F(ZQCOfficialStatisticsManagerTest, AnEntryTapCountsOnlyFromTheChatAndWithALink) {
    // Entry 0 has a source and a link, entry 1 has no link, and entry 2 has a link but no source
    // of its own.
    auto item = news("1", R"([{"msg_src":"2_1024","url":"https://www.example.com/1"},{"title":"无链接"},
                             {"url":"https://www.example.com/3"}])");
    // Indexes start at 0, so this is the third entry. The event carries loc 2, while its type 2
    // and id 1024 come from the source on the first entry.
    tap(item, base::Dictionary::create({{"itemIndex", "2"}, {"isFromChatVC", true}}));
    // The second entry has a title but no url, so nothing opens and nothing is logged.
    tap(item, base::Dictionary::create({{"itemIndex", "1"}, {"isFromChatVC", true}}));
    // Same entry as the counted tap but without the chat flag; a missing flag is treated as a tap
    // from elsewhere.
    tap(item, base::Dictionary::create({{"itemIndex", "2"}}));
    // A notification without any info must be ignored rather than dereferenced.
    tap(item, nullptr);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0],
              (StatEvent{"message_open_detail", 100, {{"task_type", "2"}, {"task_id", "1024"}, {"loc", "2"}}}));
}

TEST_F(ZQCOfficialStatisticsManagerTest, CountsOfOneForumReachItsTableInOneWrite) {
    // The rows are inserted without a viewed count, so a 1 read later can only come from the
    // manager's write.
    for (const char* id : {"100", "200", "300"})
        ASSERT_TRUE(db_.insertMessage("forum", kStatsForum,
                                      zqtest::dict({{"msgid", id},
                                                    {"recordId", id},
                                                    {"uid", kStatsForum},
                                                    {"msgtype", "7"},
                                                    {"content", "[]"},
                                                    {"create_time", "1419000000"}})));
    manager().viewedStatistics(news("100", R"([{"msg_src":"2_1"}])"));
    manager().viewedStatistics(news("200", R"([{"msg_src":"2_2"}])"));
    base::NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification);
    // The cache is emptied as soon as the notification is handled, although the rows may change
    // later. Views that arrive meanwhile therefore start a new batch.
    EXPECT_TRUE(manager().viewedCache()->empty());
    const std::string table = "zq_forumusermsg_" + std::string(kStatsForum);
    // A missing row gives -1, which keeps it apart from a row whose count is still 0.
    auto viewed = [&](const char* id) {
        auto rows = db_.rows(table, zqtest::dict({{"recordId", id}}));
        return rows.empty() ? -1 : rows.front()->lookup("viewedcount").int64Value();
    };
    // The table write may finish after the post returns, so the main loop is run until both rows
    // show their count.
    ASSERT_TRUE(zqtest::runUntil([&] { return viewed("100") == 1 && viewed("200") == 1; }));
    // The row of a message that was never viewed must stay untouched by the write for its
    // neighbours.
    EXPECT_EQ(viewed("300"), 0);

    // Leaving a chat with a forum account hands the counts over too.
    manager().viewedStatistics(news("300", R"([{"msg_src":"2_3"}])"));
    // Both leave notifications carry the same id and differ only in the chat type: 1 must keep the
    // counts pending, 4 hands them over. Matching by id alone would fail here.
    base::NotificationCenter::defaultCenter().post(ZQCIMChatModelManager::kLeaveNotification,
                                                   zqtest::dict({{"chatObjIdKey", kStatsForum}, {"chatTypeKey", "1"}}));
    EXPECT_FALSE(manager().viewedCache()->empty()) << "a group chat's leave is not the forum's";
    base::NotificationCenter::defaultCenter().post(ZQCIMChatModelManager::kLeaveNotification,
                                                   zqtest::dict({{"chatObjIdKey", kStatsForum}, {"chatTypeKey", "4"}}));
    EXPECT_TRUE(manager().viewedCache()->empty());
    EXPECT_TRUE(zqtest::runUntil([&] { return viewed("300") == 1; }));
}

} // namespace
