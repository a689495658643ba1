// The IM store beside raw SQLite running the same statements with the same
// commits: a pulled answer of 2,000 messages across 50 groups and 20 private
// chats stored as background saves of 100 messages (each batch committed
// before its answer, as the store answers a pull), and the newest page of 20
// of a 10,000-message conversation, read through the facade (scheduler,
// queue, main-loop answer, row parser) and read raw, also while a pull waits.

#include "BenchFolder.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBManager.h"
#include "app/imstore/ZQCIMDBMessageGroupMsgCacheItem.h"
#include "app/imstore/ZQCIMService.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Must stay a multiple of kBatch: the inner loops run to from + kBatch without a clamp. 2000 / 100
// gives 20 batches a round.
constexpr int kMessages = 2000;
constexpr int kBatch = 100;
constexpr int kGroups = 50;
constexpr int kPeers = 20;
constexpr int kLongChat = 10000;
// Each round adds its messages to the same tables, whose scans grow with
// them: both sides run as many rounds, so they compare at the same sizes.
constexpr int kPullRounds = 10;
// A literal with static lifetime, which lets the raw side bind it as SQLITE_STATIC without a copy.
constexpr const char* kBody = R"([{"type":0,"text":"a message body of some ordinary length"}])";

// Gives a path with no database behind it. Call it before anything opens that name: it deletes the
// file and its rollback journal, since SQLite could otherwise try to roll a leftover journal back
// into the new file. The first call also makes the calling thread the run loop's main thread,
// which Answer::wait relies on.
std::filesystem::path benchFile(const std::string& name) {
    static const zqbench::BenchFolder folder("zequa-imbench");
    static const bool mainThread = [] {
        base::RunLoop::setMainThread();
        return true;
    }();
    (void)mainThread;
    for (const char* suffix : {"", "-journal"})
        std::filesystem::remove(folder.path() / (name + suffix));
    return folder.path() / name;
}

// Turns the service's asynchronous answer into a blocking call for one caller. It can be used
// again and again, as long as each wait is matched by one answer.
class Answer final : public ZQCIMServiceDelegate {
public:
    // The value is stored before the flag is raised, so a finished wait finds result filled.
    void handleIMDBResult(const base::Value& value, const std::shared_ptr<base::Dictionary>&) override {
        result = value;
        answered = true;
    }
    // Runs the main loop in short turns, because the answer is delivered there and simply blocking
    // this thread would hold it back. There is no time limit: a request that gets no answer keeps
    // this looping. Clearing the flag readies the object for the next request; an answer that came
    // before the call makes it return at once.
    void wait() {
        while (!answered)
            base::RunLoop::main().runOnce(0.05);
        answered = false;
    }
    base::Value result;
    bool answered = false;
};

// Message i of the pull: groups take seven in ten, private chats the rest.
struct Pulled {
    bool group;
    std::string chat;
    int64_t id;
};
// Round 1, i 12: 12 % 10 is 2, so it is a group message for chat "1012" with id (2000 + 12 + 1) *
// 100 = 201300. With i 17 it goes to the private chat "2017". Round 0 uses ids 100 to 200000 and
// round 1 starts at 200100, so ids do not repeat and later rounds add rows instead of rewriting
// old ones.
Pulled pulled(int round, int i) {
    const bool group = i % 10 < 7;
    return {group, std::to_string(group ? 1000 + i % kGroups : 2000 + i % kPeers),
            (int64_t{round} * kMessages + i + 1) * 100};
}

// The service calls name no database, so the new store has to be installed in the manager before
// the first of them.
std::shared_ptr<ZQCIMDB> openStore(const std::string& name) {
    auto db = std::make_shared<ZQCIMDB>(benchFile(name));
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(db);
    return db;
}

void BM_StorePull(benchmark::State& state) {
    openStore("store-pull.sqlite");
    auto answer = std::make_shared<Answer>();
    int round = 0;
    using Item = ZQCIMDBMessageGroupMsgCacheItem;
    for (auto _ : state) {
        // Each message becomes two items, its own row and its conversation's list row, so a batch
        // of 100 messages hands over 200 items.
        for (int from = 0; from < kMessages; from += kBatch) {
            std::vector<std::shared_ptr<Item>> items;
            for (int i = from; i < from + kBatch; ++i) {
                const auto message = pulled(round, i);
                auto row = std::make_shared<Item>();
                row->tableType = Item::MessageTable;
                row->cacheType = message.group ? Item::Group : Item::User;
                row->chatObjId = message.chat;
                row->param = base::Dictionary::create({{"msgid", message.id},
                                                       {"recordId", message.id},
                                                       {"content", kBody},
                                                       {"uid", "7"},
                                                       {"msg_state", 1}});
                items.push_back(row);
                auto list = std::make_shared<Item>();
                list->tableType = Item::ListTable;
                list->cacheType = row->cacheType;
                list->chatObjId = message.chat;
                // The plus sign in the key stands for adding to the stored count, the counterpart
                // of unread_count=unread_count+:c2 in the raw benchmark.
                list->param = base::Dictionary::create(
                    {{message.group ? "gid" : "uid", message.chat}, {"last_content", kBody}, {"unread_count+", 1}});
                if (message.group)
                    list->param->set("last_msgid", message.id);
                items.push_back(list);
            }
            ZQCIMService::sharedInstance()->saveMsgInBackGround(items, answer, nullptr);
            // Waiting here keeps one batch in flight at a time, so the time includes each batch's
            // full trip to its answer.
            answer->wait();
        }
        ++round;
    }
    // Takes the store out of the manager, so the next benchmark does not work on this file.
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(nullptr);
    // Counts messages, not rows: the list updates are part of the cost of a message.
    state.SetItemsProcessed(state.iterations() * kMessages);
}
// Wall time is used because the saves run on the store's queue; the CPU time of this thread would
// miss that work. The raw benchmarks use it too, so the figures can be compared.
BENCHMARK(BM_StorePull)->Iterations(kPullRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same statements the store runs for each row (the existence check, then
// the update or the insert), prepared once, with one commit per batch.
struct RawStore {
    // The inner block ends the ZQCIMDB's life before sqlite3_open, so the raw connection does not
    // share the file with it. Tables are made for the whole range of chat ids that pulled can
    // give, 1000 to 1049 and 2000 to 2019, since the raw loop creates none itself.
    explicit RawStore(const std::string& name) {
        const auto file = benchFile(name);
        {
            // The store's own tables, so both sides read and write rows of
            // the same width.
            ZQCIMDB schema(file);
            schema.createDefaultTables();
            for (int i = 0; i < kGroups; ++i)
                schema.createGroupMsgTable(std::to_string(1000 + i));
            for (int i = 0; i < kPeers; ++i)
                schema.createUserMsgTable(std::to_string(2000 + i));
            schema.sync();
        }
        sqlite3_open(file.c_str(), &db);
    }
    // sqlite3_close refuses to close a connection that still has prepared statements, so the user
    // of this struct finalizes everything in statements first.
    ~RawStore() { sqlite3_close(db); }
    void exec(const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    // Compiles a statement the first time its text is seen and returns the same one afterwards.
    // Table names are part of the text, so each chat's table gets its own statements. The
    // reference into the map lets sqlite3_prepare_v2 write the new handle straight into its slot.
    sqlite3_stmt* prepared(const std::string& sql) {
        auto& statement = statements[sql];
        if (!statement)
            sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        return statement;
    }
    // Table and key are pasted into the SQL, so they must be plain identifiers; only the value is
    // bound.
    bool exists(const std::string& table, const char* key, int64_t value) {
        auto* check = prepared("SELECT * FROM \"" + table + "\" WHERE (" + key + "=:1) LIMIT 1");
        sqlite3_bind_int64(check, 1, value);
        const bool found = sqlite3_step(check) == SQLITE_ROW;
        // The reset ends the read and makes the statement ready for its next bind, which SQLite
        // rejects on a statement that is still mid-run.
        sqlite3_reset(check);
        return found;
    }
    // For statements that return no rows: one step runs them to the end. Bindings outlive the
    // reset, so callers bind every parameter again before each use.
    void step(sqlite3_stmt* statement) {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*> statements;
};

void BM_RawPull(benchmark::State& state) {
    RawStore raw("raw-pull.sqlite");
    int round = 0;
    for (auto _ : state) {
        for (int from = 0; from < kMessages; from += kBatch) {
            // One transaction spans the 100 messages, which gives 20 commits a round as on the
            // store's side.
            raw.exec("BEGIN EXCLUSIVE");
            for (int i = from; i < from + kBatch; ++i) {
                const auto message = pulled(round, i);
                const std::string table = (message.group ? "zq_groupmsg_" : "zq_usermsg_") + message.chat;
                // The ids are new in each round and the file starts empty, so this check finds
                // nothing and the insert below runs. The lookup still costs its time, which is
                // what grows with the tables.
                if (raw.exists(table, "recordId", message.id)) {
                    // In SQLite ":1" is a parameter name, not a position. Numbers go by first
                    // appearance, so :c1 to :c5 take 1 to 5 and the :1 in the WHERE takes 6, which
                    // is why the id is bound a third time there.
                    auto* update = raw.prepared("UPDATE \"" + table +
                                                "\" SET msgid=:c1,recordId=:c2,content=:c3,uid=:c4,msg_state=:c5 "
                                                "WHERE (recordId=:1)");
                    sqlite3_bind_int64(update, 1, message.id);
                    sqlite3_bind_int64(update, 2, message.id);
                    // SQLITE_STATIC tells SQLite not to copy the text; it is right only because
                    // kBody and "7" outlive the statement.
                    sqlite3_bind_text(update, 3, kBody, -1, SQLITE_STATIC);
                    sqlite3_bind_text(update, 4, "7", -1, SQLITE_STATIC);
                    sqlite3_bind_int64(update, 5, 1);
                    sqlite3_bind_int64(update, 6, message.id);
                    raw.step(update);
                } else {
                    auto* insert = raw.prepared("INSERT INTO \"" + table +
                                                "\" (msgid,recordId,content,uid,msg_state) VALUES "
                                                "(:msgid,:recordId,:content,:uid,:msg_state)");
                    sqlite3_bind_int64(insert, 1, message.id);
                    sqlite3_bind_int64(insert, 2, message.id);
                    sqlite3_bind_text(insert, 3, kBody, -1, SQLITE_STATIC);
                    sqlite3_bind_text(insert, 4, "7", -1, SQLITE_STATIC);
                    sqlite3_bind_int64(insert, 5, 1);
                    raw.step(insert);
                }
                const char* list = message.group ? "zq_group_list" : "zq_user_list";
                const char* key = message.group ? "gid" : "uid";
                const int64_t chat = std::stoll(message.chat);
                // A chat's first message inserts its list row with a count of 1, and each later
                // one adds 1: three messages for chat 1012 take it through 1, 2 and 3.
                if (raw.exists(list, key, chat)) {
                    auto* update = raw.prepared(std::string("UPDATE ") + list + " SET last_content=:c1," +
                                                "unread_count=unread_count+:c2 WHERE (" + key + "=:1)");
                    sqlite3_bind_text(update, 1, kBody, -1, SQLITE_STATIC);
                    sqlite3_bind_int64(update, 2, 1);
                    // Here :c1 and :c2 come first, so the :1 of the WHERE is parameter 3.
                    sqlite3_bind_int64(update, 3, chat);
                    raw.step(update);
                } else {
                    auto* insert = raw.prepared(std::string("INSERT INTO ") + list + " (" + key +
                                                ",last_content,unread_count) VALUES (:1,:2,:3)");
                    sqlite3_bind_int64(insert, 1, chat);
                    sqlite3_bind_text(insert, 2, kBody, -1, SQLITE_STATIC);
                    sqlite3_bind_int64(insert, 3, 1);
                    raw.step(insert);
                }
            }
            raw.exec("COMMIT");
        }
        ++round;
    }
    // Has to run before raw leaves scope, because its destructor closes the connection.
    for (auto& [sql, statement] : raw.statements)
        sqlite3_finalize(statement);
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_RawPull)->Iterations(kPullRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes the conversation with user "7": record ids 1 to 10000 in order, with msgid at 100 times
// the id. The database object is local, so it is gone when the function returns and callers open
// the finished file themselves.
void fillLongChat(const std::filesystem::path& file) {
    ZQCIMDB db(file);
    db.createDefaultTables();
    db.createUserMsgTable(std::string("7"));
    for (int64_t id = 1; id <= kLongChat; ++id)
        db.insertNewRowInTable(
            "zq_usermsg_7",
            *base::Dictionary::create(
                {{"msgid", id * 100}, {"recordId", id}, {"content", kBody}, {"uid", "7"}, {"msg_state", 1}}));
    db.sync();
}

// range(0) 1: the same newest page each time, served by the query cache
// after the first read; 0: a write between reads empties the cache, so each
// read runs the statement.
void BM_StoreLatest20(benchmark::State& state) {
    const auto file = benchFile("store-latest.sqlite");
    fillLongChat(file);
    auto db = std::make_shared<ZQCIMDB>(file);
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(db);
    auto answer = std::make_shared<Answer>();
    for (auto _ : state) {
        if (!state.range(0)) {
            state.PauseTiming();
            // The cache is emptied on the database's own queue, so this cannot run beside a read
            // there, and sync returns only once it is done. With the clock paused, its cost stays
            // out of the result.
            ZQCIMDBManager::sharedInstance()->asynDB().queue()->sync([&] { db->delCacheForTable("zq_usermsg_7"); });
            state.ResumeTiming();
        }
        // "-1" stands where a message id would go and asks for the newest page, the same 20 rows
        // the raw benchmark selects.
        ZQCIMService::sharedInstance()->getMsgInUser(std::string("7"), std::string("-1"), 20, answer, nullptr);
        answer->wait();
        benchmark::DoNotOptimize(answer->result);
    }
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(nullptr);
}
BENCHMARK(BM_StoreLatest20)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A page read asked while a whole pull waits as background saves: the read
// goes first (priority 2 before 4), so it waits only for the batch running.
void BM_PageReadDuringPull(benchmark::State& state) {
    const auto file = benchFile("store-during.sqlite");
    fillLongChat(file);
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(std::make_shared<ZQCIMDB>(file));
    // Two answer objects, so the read and the pull can finish in either order without one being
    // taken for the other.
    auto saved = std::make_shared<Answer>();
    auto page = std::make_shared<Answer>();
    int round = 0;
    using Item = ZQCIMDBMessageGroupMsgCacheItem;
    for (auto _ : state) {
        state.PauseTiming();
        // Queueing the 20 batches happens off the clock; only the read and its wait are timed.
        for (int from = 0; from < kMessages; from += kBatch) {
            std::vector<std::shared_ptr<Item>> items;
            for (int i = from; i < from + kBatch; ++i) {
                // The pull writes to chats numbered 1000 and up, so the table of user "7" that is
                // being read keeps its 10,000 rows.
                const auto message = pulled(round, i);
                auto row = std::make_shared<Item>();
                row->tableType = Item::MessageTable;
                row->cacheType = message.group ? Item::Group : Item::User;
                row->chatObjId = message.chat;
                row->param = base::Dictionary::create(
                    {{"msgid", message.id}, {"recordId", message.id}, {"content", kBody}, {"msg_state", 1}});
                items.push_back(row);
            }
            // Only the last batch answers, as the write cache passes its
            // delegate with the last.
            ZQCIMService::sharedInstance()->saveMsgInBackGround(
                items, from + kBatch >= kMessages ? saved : std::shared_ptr<Answer>(), nullptr);
        }
        state.ResumeTiming();
        ZQCIMService::sharedInstance()->getMsgInUser(std::string("7"), std::string("-1"), 20, page, nullptr);
        page->wait();
        state.PauseTiming();
        // Lets the whole pull finish before the next iteration queues another; otherwise leftover
        // batches would pile up and each read would meet a different backlog. If the pull ended
        // first, the flag is already set and this returns at once.
        saved->wait();
        ++round;
        // The clock must be running again when the iteration ends, to pair with the pause above.
        state.ResumeTiming();
    }
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(nullptr);
}
BENCHMARK(BM_PageReadDuringPull)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawLatest20(benchmark::State& state) {
    const auto file = benchFile("raw-latest.sqlite");
    fillLongChat(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* page = nullptr;
    // Prepared once outside the loop, so an iteration times only the run. Descending order gives
    // record ids 10000 down to 9981.
    sqlite3_prepare_v2(db, "SELECT * FROM \"zq_usermsg_7\" WHERE (1=1) ORDER BY recordId DESC LIMIT 20", -1, &page,
                       nullptr);
    for (auto _ : state) {
        int rows = 0;
        while (sqlite3_step(page) == SQLITE_ROW) {
            // Every column is fetched as text, so reading the values out is counted and not just
            // stepping over rows.
            for (int column = 0; column < sqlite3_column_count(page); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(page, column));
            ++rows;
        }
        // Without the reset the next iteration would not start a clean run from the newest row.
        sqlite3_reset(page);
        benchmark::DoNotOptimize(rows);
    }
    // The statement goes before the connection, since sqlite3_close fails while one is open.
    sqlite3_finalize(page);
    sqlite3_close(db);
}
BENCHMARK(BM_RawLatest20)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
