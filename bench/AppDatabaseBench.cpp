// The application database's dictionary-driven inserts and selects beside raw
// prepared SQLite statements on the same table, so the ratio shows what the
// statement builder, its binding by name and the query cache cost or save.

#include "BenchFolder.h"
#include "app/database/ZQCBaseDB.h"
#include "platform/base/RunLoop.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Times inserts and single-row selects on the msg table through ZQCBaseDB and through bare SQLite
// calls. Each benchmark starts on a new file from benchFile, and the select ones put kRows rows in
// it before the timed loop. The raw side works inside one exclusive transaction held by RawDB, so
// its inserts do not pay for a commit each.
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS msg (id INTEGER PRIMARY KEY, uid TEXT, body TEXT, "
                                "stamp BIGINT DEFAULT 0)";
constexpr int kRows = 1000;

// The statics are set up on the first call, which makes the calling thread the main one before a
// database is opened. The old file must go because a benchmark function can run several times with
// growing iteration counts: ids start at 0 again and would clash with the primary keys left
// behind.
std::filesystem::path benchFile(const std::string& name) {
    static const zqbench::BenchFolder folder("zequa-dbbench");
    static const bool mainThread = [] {
        base::RunLoop::setMainThread();
        return true;
    }();
    (void)mainThread;
    std::filesystem::remove(folder.path() / name);
    return folder.path() / name;
}

std::shared_ptr<ZQCBaseDB> builderDB(const std::string& name) {
    auto db = std::make_shared<ZQCBaseDB>(benchFile(name));
    db->exec(kCreate).ensureOk();
    return db;
}

// The transaction lasts as long as the holder, so the commit falls after the timed loop. Finalize
// statements before it goes out of scope: sqlite3_close refuses a connection that still has live
// ones.
struct RawDB {
    explicit RawDB(const std::string& name) {
        sqlite3_open(benchFile(name).c_str(), &db);
        sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~RawDB() {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        return statement;
    }
    sqlite3* db = nullptr;
};

void BM_BuilderInsert(benchmark::State& state) {
    auto db = builderDB("builder-insert.sqlite");
    int64_t id = 0;
    for (auto _ : state) {
        base::Dictionary values;
        // id advances here, so stamp below gets the next value: the first row has id 0 and stamp
        // 1.
        values.set("id", id++);
        values.set("uid", "10086");
        values.set("body", "a message body of some length");
        values.set("stamp", id);
        benchmark::DoNotOptimize(db->insertNewRowInTable("msg", values));
    }
    db->sync();
}
BENCHMARK(BM_BuilderInsert);

void BM_RawInsert(benchmark::State& state) {
    RawDB raw("raw-insert.sqlite");
    sqlite3_stmt* insert = raw.prepare("INSERT INTO msg (id,uid,body,stamp) VALUES (?,?,?,?)");
    int64_t id = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(insert, 1, id++);
        // The literals outlive the statement, so SQLite can use them without copying.
        sqlite3_bind_text(insert, 2, "10086", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, "a message body of some length", -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 4, id);
        benchmark::DoNotOptimize(sqlite3_step(insert));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}
BENCHMARK(BM_RawInsert);

template <class Insert> void fill(Insert&& insert) {
    for (int i = 0; i < kRows; ++i)
        insert(i);
}

// Every select a different row, so the query cache never answers (range 0),
// or the same few rows again and again, as list screens ask (range 1).
void BM_BuilderSelect(benchmark::State& state) {
    auto db = builderDB("builder-select.sqlite");
    fill([&](int i) {
        db->insertNewRowInTable(
            "msg", *base::Dictionary::create({{"id", i}, {"uid", std::to_string(i % 10)}, {"body", "body"}}));
    });
    db->sync();
    int64_t i = 0;
    // With 8 the ids run 0 to 7 and round again; with kRows an id comes back only after 1000
    // selects.
    int64_t spread = state.range(0) ? 8 : kRows;
    for (auto _ : state) {
        ZQCBaseDB::Rows rows;
        base::Dictionary condition;
        condition.set("id", i++ % spread);
        db->getMultiRowInTable("msg", std::vector<std::string>{"id", "body"}, condition, 1, rows);
        benchmark::DoNotOptimize(rows);
        // i has already advanced: after id 999 it is 1000, so the cache is dropped just before id
        // 0 is asked for again.
        if (!state.range(0) && i % kRows == 0)
            db->delCacheForTable("msg");
    }
}
BENCHMARK(BM_BuilderSelect)->Arg(0)->Arg(1);

void BM_RawSelect(benchmark::State& state) {
    RawDB raw("raw-select.sqlite");
    sqlite3_stmt* insert = raw.prepare("INSERT INTO msg (id,uid,body) VALUES (?,?,'body')");
    fill([&](int i) {
        sqlite3_bind_int64(insert, 1, i);
        // The string is a temporary that dies after this call, so SQLite must take its own copy.
        sqlite3_bind_text(insert, 2, std::to_string(i % 10).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    });
    sqlite3_finalize(insert);
    sqlite3_stmt* select = raw.prepare("SELECT id,body FROM msg WHERE (id=?) LIMIT 1");
    int64_t i = 0;
    for (auto _ : state) {
        // The ids cycle through all kRows rows, so the builder's range 0 is the run to compare
        // with.
        sqlite3_bind_int64(select, 1, i++ % kRows);
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(select, 1));
        }
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
}
BENCHMARK(BM_RawSelect);

} // namespace
