#pragma once

#include "app/database/ZQCDBStatement.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/SqliteDatabase.h"
#include "platform/base/SqliteSalvage.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace base {
class DispatchQueue;
class Timer;
} // namespace base

// A SQLite database driven by dictionaries: callers name a table, columns,
// values and a condition (ZQCDBStatement gives the grammar) and the builder
// writes the statement with every value bound. Reads are cached per table
// until the next write through the builder; writes collect in one exclusive
// transaction, committed once 50 writes are counted more than 10 s after the
// last commit, 60 s after a batch began, or when asked.
//
// One thread or serial queue uses an object at a time. The commit timer runs
// on the main loop; with a run queue set it only hands the commit to that
// queue, so the commit runs where the other operations run.
//
// A damaged file (SQLite calls it "not a database" or "malformed", at open
// or in any statement) is replaced by a fresh database holding every row
// that could still be read of it (the subclass sets up its tables, then the
// rows are copied in), and is kept aside whole with its journals as
// "<name>-damaged-<n>.<ext>"; a warning names it and says how many rows were
// kept, recovery() tells the same, and the failed statement runs once more.
// Damage found at open is dealt with at the first statement, once the
// subclass is whole. Writes that fail, and a batch that cannot be
// committed, are said in a warning, and sync() answers false for them.
class ZQCBaseDB : public base::SharedRoot {
public:
    using Row = std::shared_ptr<base::Dictionary>;
    using Rows = std::vector<Row>;
    using Columns = ZQCDBStatement::Columns;

    // A damaged file this database replaced: where it is kept and what was
    // salvaged of it.
    struct Recovery {
        std::filesystem::path keptAt;
        base::SqliteSalvage::Report salvaged;
    };

    static constexpr int kCommitWrites = 50;
    static constexpr double kCommitSpacing = 10;
    static constexpr double kCommitTimer = 60;

    // Opens (creating) the file; a failed open is not reported here, every
    // later statement fails instead. A damaged file is replaced at once.
    explicit ZQCBaseDB(std::filesystem::path path);
    virtual ~ZQCBaseDB();
    ZQCBaseDB(const ZQCBaseDB&) = delete;
    ZQCBaseDB& operator=(const ZQCBaseDB&) = delete;

    const std::filesystem::path& databasePath() const { return path_; }
    bool isOpen() const { return database_.has_value(); }
    // The last damaged file replaced since this object was made; nothing
    // while the file has read soundly. On the database's own queue.
    const std::optional<Recovery>& recovery() const { return recovery_; }

    // Commits the open transaction; false when none is open, when the
    // commit fails (the batch is undone) or when a write of the batch failed.
    bool sync();
    // The timer's commit: on the run queue when one is set, else at once.
    void syncOnQueue();
    void setRunOnQueue(std::shared_ptr<base::DispatchQueue> queue);
    bool inTransaction() const { return database_ && database_->inTransaction(); }
    int32_t writeTimes() const { return writeTimes_; }

    // Selects. The out list is always written; false when the statement could
    // not run. A failed select is never cached.
    bool getMultiRowInTable(std::string_view table, const Columns& columns, const base::Dictionary& query,
                            int32_t limit, Rows& result);
    bool getMultiRowInTable(std::string_view table, const Columns& columns, const base::Dictionary& query,
                            const std::optional<std::string>& orderColumn, int32_t order, int32_t limit, Rows& result);
    bool getMultiRowInTable(std::string_view table, const Columns& columns, const base::Dictionary& query,
                            const base::Dictionary* orderColumns, const std::optional<std::string>& groupColumn,
                            int32_t limit, Rows& result);
    // The out row is written only when a row came back.
    bool getOneRowInTable(std::string_view table, const Columns& columns, const base::Dictionary& query, Row& result);
    bool checkExistsInTable(std::string_view table, const base::Dictionary& query);
    int64_t getCountInTable(std::string_view table, const base::Dictionary& query);
    int64_t getSumInTable(std::string_view table, std::string_view column, const base::Dictionary& query);

    bool insertNewRowInTable(std::string_view table, const base::Dictionary& values);
    bool updateRowInTable(std::string_view table, const base::Dictionary& values, const base::Dictionary& query);
    bool insertOrUpdateRowInTable(std::string_view table, const base::Dictionary& values,
                                  const base::Dictionary& query);
    bool delRowInTable(std::string_view table, const base::Dictionary& query);

    void delCacheForTable(std::string_view table);

    // Fixed SQL outside the builder (schema, pragmas): it neither counts as a
    // write nor touches the cache. Never built from outside text.
    base::Status exec(std::string_view sql);

protected:
    // A statement kept prepared for reuse; reset it after use.
    base::Result<base::SqliteStatement*> prepared(const std::string& sql);
    // Sets up the tables of a fresh database that took a damaged one's
    // place (and, first, of the one the damaged file's rows go into).
    virtual void setUpFreshDatabase() {}
    // Makes a table the damaged file held that the fresh one lacks, so its
    // rows are kept; false for a name that is none of this database's.
    virtual bool makeSalvagedTable(const std::string& /*table*/) { return false; }
    // The rows that go first into the fresh file: those no copy elsewhere
    // holds.
    virtual std::optional<base::SqliteSalvage::FirstRows> salvageFirst() const { return std::nullopt; }
    // Brings the rows that came over into agreement where some were lost,
    // before the fresh file takes the damaged one's place.
    virtual void afterSalvage() {}
    // The first column of the first row of fixed SQL, its parameters bound
    // in order; nothing when it yields none. Damage is met as for the
    // builder's statements.
    base::Result<std::optional<base::Value>> firstValue(const std::string& sql,
                                                        const std::vector<base::Value>& parameters = {});
    // Fixed SQL with its parameters bound in order, run once.
    base::Status exec(const std::string& sql, const std::vector<base::Value>& parameters);
    // The commit check; `countWrite` for an insert, update or delete.
    void autoCommitCheck(bool countWrite);
    // While held, the write count commits nothing: rows written as one unit
    // (a batch) reach the file together or not at all.
    void holdCommits(bool hold) { holdCommits_ = hold; }

private:
    struct CachedQuery {
        Rows rows;
        int64_t number = 0;
    };

    base::Result<Rows> run(const ZQCDBStatement::Built& built);
    base::Result<Rows> runOnce(const ZQCDBStatement::Built& built);
    void open();
    // After a failed statement: when the file is damaged, replaces it and
    // answers whether the statement may run again.
    bool recoverFrom(const base::Error& error);
    void recoverPendingDamage();
    bool startAfresh(const base::Error& damage);
    // A fresh file beside the damaged one with every row that can be read of
    // it, put in its place.
    base::Result<Recovery> salvage();
    // Forgets the open batch: its counts, its timer and what the cache read.
    void endBatch();
    std::string fileName() const { return path_.filename().string(); }
    bool runUpdate(std::string_view table, const base::Result<ZQCDBStatement::Built>& built);
    // The statement is built only when the cache does not answer.
    using Builder = std::function<base::Result<ZQCDBStatement::Built>()>;
    bool cachedSelect(std::string_view table, std::string key, const Builder& build, Rows& result);
    std::optional<int64_t> cachedNumber(std::string_view table, std::string key, const Builder& build);
    std::map<std::string, CachedQuery>& cacheForTable(std::string_view table);

    std::filesystem::path path_;
    std::optional<base::SqliteDatabase> database_;
    std::unordered_map<std::string, base::SqliteStatement> statements_;
    std::map<std::string, std::map<std::string, CachedQuery>, std::less<>> queryCache_;
    int32_t writeTimes_ = 0;
    // Writes of the open batch that ran, not yet committed.
    int32_t batchWrites_ = 0;
    // Writes of the open batch that failed; the batch is not whole.
    int32_t failedWrites_ = 0;
    bool recovering_ = false;
    // Damage found at open, met at the first statement.
    std::optional<base::Error> pendingDamage_;
    std::optional<Recovery> recovery_;
    bool holdCommits_ = false;
    double lastSyncTime_ = 0;
    std::shared_ptr<base::Timer> timer_;
    mutable std::mutex queueMutex_;
    std::shared_ptr<base::DispatchQueue> runOnQueue_;
};
