/*
 * Checks how ZQCDBManager queues database tasks, runs them by priority and reports them. Each test
 * attaches a SchedulerTestDB, queues tasks tagged with a name, and lets virtual time run until
 * idle. The recorder collects the finish notifications, and finished() turns them into short texts
 * such as "low=4", so one comparison covers order and results. Tasks that are refused must leave
 * no notification, whereas tasks that fail must leave one.
 */
#include "app/database/ZQCDBManager.h"

#include "support/NotificationRecorder.h"
#include "support/TestFiles.h"
#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

// A task database with one fixed table "items" and message tables
// "chat_<id>" per conversation.
class SchedulerTestDB final : public ZQCTaskDB {
public:
    using ZQCTaskDB::ZQCTaskDB;
    // The name is tested first, so no SQL is built for a type or id that names no table. The name
    // is joined into the statement as text and cannot be bound, which is why it must come from
    // dynamicTableNameWithType.
    bool dynamicCreateTableWithType(const std::string& type, const std::string& id) override {
        auto name = dynamicTableNameWithType(type, id);
        return name && exec("CREATE TABLE IF NOT EXISTS " + *name + " (id INTEGER PRIMARY KEY, v TEXT)").ok();
    }
    std::optional<std::string> dynamicTableNameWithType(const std::string& type, const std::string& id) override {
        return type == "user" ? ZQCDBTaskConfig::dynamicTableName("chat_", id) : std::nullopt;
    }
    // The counter shows that the manager calls this once for each database it takes on.
    void createDefaultTables() override {
        ++tablesCreated;
        (void)exec("CREATE TABLE IF NOT EXISTS items (id INTEGER PRIMARY KEY, v TEXT)");
    }
    int tablesCreated = 0;
};

class ZQCDBManagerTest : public testing::Test {
protected:
    // Gives a new object on every call, even for a name used before, so a test can offer the
    // manager a second object for the same file.
    std::shared_ptr<SchedulerTestDB> makeDB(const char* name) {
        return std::make_shared<SchedulerTestDB>(folder_.path() / name);
    }

    static std::shared_ptr<base::Dictionary> tag(const char* name) { return zqtest::dict({{"name", name}}); }

    // The task's result is 1 whichever id is inserted, so it must not be read as the row's id.
    static ZQCDBTaskConfig::Config insertItem(int id) {
        return ZQCDBTaskConfig::insertConfigTableName("items", zqtest::dict({{"id", id}, {"v", "x"}}));
    }

    static ZQCDBTaskConfig::Config countItems() {
        return ZQCDBTaskConfig::queryConfigTableName("items", ZQCDBTaskConfig::Count, std::nullopt, 0, std::nullopt, 0,
                                                     base::Value(), nullptr);
    }

    // Writes a batch's list of results in brackets, for example "[1,2]". A size above 1 means an
    // item already follows the bracket, so a comma is due.
    static std::string brief(const base::Value& value) {
        if (auto list = value.array()) {
            std::string out = "[";
            for (const auto& item : *list)
                out += (out.size() > 1 ? "," : "") + brief(item);
            return out + "]";
        }
        return std::to_string(value.int64Value());
    }

    // The names of the finished tasks in order, with their results.
    std::vector<std::string> finished() const {
        std::vector<std::string> names;
        for (const auto& post : recorder_.posts()) {
            auto context = post.objectAs<ZQCDBTaskResultContext>();
            std::string name = context && context->userInfo ? context->userInfo->get("name").stringOr("?") : "?";
            // A task without a result value adds only its name, which is how a failed task looks
            // in the lists below.
            if (context && context->taskResult && context->taskResult->dbResult)
                name += "=" + brief(context->taskResult->dbResult);
            names.push_back(name);
        }
        return names;
    }

    // Comes first so that the manager and recorder are created under virtual time and destroyed
    // before it goes.
    zqtest::VirtualTime time_;
    zqtest::TempFolder folder_;
    zqtest::NotificationRecorder recorder_{{kZQCDBTaskDidFinisheNotification}};
    std::shared_ptr<ZQCDBManager> manager_ = ZQCDBManager::create();
};

TEST_F(ZQCDBManagerTest, TasksRunOneAtATimeByPriority) {
    auto db = makeDB("a.sqlite");
    manager_->setNewDBInstance(db);
    EXPECT_EQ(db->tablesCreated, 1);
    // Starts at once because the manager is idle, so its priority of 2 does not hold it back
    // behind the more urgent tasks queued next.
    manager_->executeTask(insertItem(1), 2, {}, tag("first"));
    manager_->executeTask(countItems(), 3, {}, tag("low"));
    manager_->executeTask(insertItem(2), 1, {}, tag("high"));
    manager_->executeTask(insertItem(3), 1, {}, tag("high2"));
    manager_->batchExecute(std::vector{insertItem(4), countItems()}, {}, 0, tag("batch"), true);
    time_.runUntilIdle();
    // A lower number runs earlier and equal numbers keep their order of arrival. The batch at 0
    // inserts row 4 and counts rows 1 and 4, giving [1,2]. The count at 3 runs last and sees all
    // four rows.
    EXPECT_EQ(finished(), (std::vector<std::string>{"first=1", "batch=[1,2]", "high=1", "high2=1", "low=4"}));
    EXPECT_FALSE(manager_->currentTask());
}

TEST_F(ZQCDBManagerTest, RefusedTasksAreNeverNotified) {
    manager_->setNewDBInstance(makeDB("a.sqlite"));
    // Priority 5 is refused, while the tests in this file have tasks accepted from 0 to 4.
    manager_->executeTask(insertItem(1), 5, {}, tag("priority 5"));
    auto noId = ZQCDBTaskConfig::insertConfigDynamicTableType("user", "1", nullptr);
    noId->dynamicTableID.reset();
    manager_->executeTask(noId, 0, {}, tag("no id"));
    auto noKind = ZQCDBTaskConfig::insertConfigTableName("items", nullptr);
    // With the table name gone and only an id set, the task has no table type from which to form a
    // name.
    noKind->tableName.reset();
    noKind->dynamicTableID = "1";
    manager_->executeTask(noKind, 0, {}, tag("no kind"));
    manager_->batchExecute(std::vector{noKind}, {}, 0, tag("empty batch"), true);
    manager_->batchExecute(std::nullopt, {}, 0, tag("nil batch"), true);
    // The unusable task is dropped and the rest of the batch runs, so the result list has one
    // entry instead of two.
    manager_->batchExecute(std::vector{noKind, insertItem(2)}, {}, 0, tag("partial batch"), true);
    // A dynamic id that is not a number names no table: the task fails.
    manager_->executeTask(ZQCDBTaskConfig::insertConfigDynamicTableType("user", "1 OR 1", zqtest::dict({{"v", "x"}})),
                          0, {}, tag("bad id"));
    // Nothing creates chat_42 beforehand; the table is made when the task needs it. The row has no
    // id, so SQLite assigns one to the integer primary key.
    manager_->executeTask(ZQCDBTaskConfig::insertConfigDynamicTableType("user", "42", zqtest::dict({{"v", "x"}})), 0,
                          {}, tag("chat"));
    time_.runUntilIdle();
    EXPECT_EQ(finished(), (std::vector<std::string>{"partial batch=[1]", "bad id", "chat=1"}));
    // Entry 1 is "bad id" in the order above. A failing task still carries a result object, with
    // its error flag set.
    EXPECT_TRUE(recorder_.posts().at(1).objectAs<ZQCDBTaskResultContext>()->taskResult->hasError);
}

TEST_F(ZQCDBManagerTest, WithoutADatabaseEveryTaskIsNotifiedWithoutResult) {
    for (int i = 0; i < 3; ++i)
        manager_->executeTask(insertItem(i), 0, {}, tag("t"));
    time_.runUntilIdle();
    ASSERT_EQ(recorder_.posts().size(), 3u);
    // With no database the result object itself is missing, so a listener has to check for null
    // before looking at the error flag.
    for (const auto& post : recorder_.posts())
        EXPECT_FALSE(post.objectAs<ZQCDBTaskResultContext>()->taskResult);
}

TEST_F(ZQCDBManagerTest, ASwitchFlushesWritesAndLosesNoResult) {
    auto oldDB = makeDB("old.sqlite");
    auto newDB = makeDB("new.sqlite");
    manager_->setNewDBInstance(oldDB);
    manager_->executeTask(insertItem(1), 2, {}, tag("running"));
    manager_->executeTask(insertItem(2), 4, {}, tag("low write"));
    manager_->executeTask(countItems(), 1, {}, tag("query"));
    manager_->executeTask(insertItem(3), 3, {}, tag("write"));
    manager_->batchExecute(std::vector{countItems()}, {}, 2, tag("batch query"), false);

    // The same file changes nothing.
    manager_->setNewDBInstance(makeDB("old.sqlite"));
    // The manager goes by the file and not by the object, so the running task and the queue are
    // left as they were.
    EXPECT_EQ(manager_->currentTask()->userInfo->get("name"), base::Value("running"));

    manager_->setNewDBInstance(newDB);
    EXPECT_EQ(newDB->tablesCreated, 1);
    EXPECT_FALSE(oldDB->inTransaction());
    // Read before virtual time runs on: two rows are in the old file and no transaction is open by
    // the time the switch returns.
    EXPECT_EQ(oldDB->getCountInTable("items", base::Dictionary()), 2);

    // Queued after the switch while the old task's completion is still on
    // its way: both report, and the queue goes on.
    manager_->executeTask(insertItem(7), 0, {}, tag("new"));
    manager_->executeTask(countItems(), 0, {}, tag("after"));
    time_.runUntilIdle();
    // The tasks still waiting at the switch post nothing, neither queries nor writes. The count of
    // 1 comes from the new file, which holds only row 7.
    EXPECT_EQ(finished(), (std::vector<std::string>{"running=1", "new=1", "after=1"}));
    EXPECT_FALSE(manager_->currentTask());

    // Detaching flushes the same way and leaves no database.
    manager_->executeTask(insertItem(8), 3, {}, tag("last"));
    manager_->setNewDBInstance(nullptr);
    EXPECT_FALSE(manager_->asynDB().db());
    // Rows 7 and 8 are there without running the queue again. The test asks through its own
    // pointer, as the manager no longer has a database.
    EXPECT_EQ(newDB->getCountInTable("items", base::Dictionary()), 2);
}

} // namespace
