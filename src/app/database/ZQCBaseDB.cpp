/*
 * Runs SQL against one SQLite file, gathers statements into a long transaction and caches query
 * results per table. Reads are answered from the cache or go through autoCommitCheck to run;
 * writes go through runUpdate, which first drops the table's cached results. sync commits the
 * batch and uses the failure count left by the write path to tell whether all of it was saved.
 * When an error means damage, recoverFrom puts a fresh file in place, and a failed statement is
 * tried once more.
 */
#include "app/database/ZQCBaseDB.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/FileIo.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

#include <sqlite3.h>

namespace {

base::Error notOpen() {
    return base::Error::make(base::Error::kIo, "database not open");
}

// Separates a write turned down for what it asked from one the file failed to take. A taken key
// gives SQLITE_CONSTRAINT and is a refusal; a full disk gives SQLITE_FULL and is not. Errors from
// outside SQLite's domain, such as an unknown parameter name, are refusals too.
bool isRefusal(const base::Error& error) {
    for (int code : {SQLITE_CONSTRAINT, SQLITE_MISMATCH, SQLITE_RANGE, SQLITE_ERROR, SQLITE_MISUSE})
        if (error.is(base::SqliteDatabase::kErrorDomain, code))
            return true;
    return error.domain() != base::SqliteDatabase::kErrorDomain;
}

base::Status readSchema(base::SqliteDatabase& database) {
    BASE_TRY_ASSIGN(auto statement, database.prepare("SELECT count(*) FROM sqlite_master"));
    BASE_TRY(statement.step());
    return base::okStatus();
}

// The cache key: every argument of the query, kinds tagged and texts
// length-prefixed.
struct QueryKey {
    std::string text;
    QueryKey& operator<<(const base::Value& value) {
        ZQCDBStatement::describe(value, text);
        return *this;
    }
    QueryKey& operator<<(const base::Dictionary& dictionary) {
        ZQCDBStatement::describe(dictionary, text);
        return *this;
    }
    QueryKey& operator<<(const ZQCBaseDB::Columns& columns) {
        // No column list and an empty one get different keys: the first gives "N", the second
        // "[0:]".
        if (!columns) {
            text += 'N';
            return *this;
        }
        text += "[" + std::to_string(columns->size()) + ":";
        for (const std::string& column : *columns)
            *this << base::Value(column);
        text += ']';
        return *this;
    }
};

} // namespace

ZQCBaseDB::ZQCBaseDB(std::filesystem::path path) : path_(std::move(path)) {
    open();
    // Opening reads nothing; reading the schema finds a file that is no
    // database, or is cut short, before anything is made in it. Its rows are
    // salvaged at the first statement: from the constructor no subclass
    // would make the tables they go into.
    if (database_) {
        if (auto read = readSchema(*database_); !read.ok() && base::SqliteDatabase::isDamage(read.error()))
            pendingDamage_ = std::move(read).error();
    }
}

ZQCBaseDB::~ZQCBaseDB() {
    if (timer_)
        timer_->invalidate();
    // SQLite wants statements finalized before their connection closes, so the statement cache is
    // emptied first.
    statements_.clear();
}

void ZQCBaseDB::open() {
    if (auto opened = base::SqliteDatabase::open(path_); opened.ok())
        database_ = std::move(opened).value();
    else
        MXP_WARNING(-1, "%@ not opened: %@", fileName(), opened.error().localizedDescription());
}

void ZQCBaseDB::recoverPendingDamage() {
    if (pendingDamage_ && !recovering_) {
        const base::Error damage = *std::exchange(pendingDamage_, std::nullopt);
        recoverFrom(damage);
    }
}

// True means that a fresh database is open and the caller may repeat its statement; on false the
// caller reports its own error. The recovering_ flag stays set while the new file is filled,
// because statements run for that purpose can come back here and must not start a second recovery
// inside the first.
bool ZQCBaseDB::recoverFrom(const base::Error& error) {
    if (recovering_ || !base::SqliteDatabase::isDamage(error))
        return false;
    recovering_ = true;
    bool fresh = startAfresh(error);
    recovering_ = false;
    return fresh;
}

// The number of lost writes has to be taken before endBatch zeroes batchWrites_. With 3
// uncommitted writes lost, failedWrites_ ends at 3, so the next commit reports false even if
// everything written since then is saved.
bool ZQCBaseDB::startAfresh(const base::Error& damage) {
    // The writes of the open batch were never committed to the damaged file.
    const int32_t lost = database_ && database_->inTransaction() ? batchWrites_ : 0;
    if (lost > 0)
        MXP_WARNING(-1, "%@: %d write(s) of the open batch are lost with the damaged file", fileName(), lost);
    endBatch();
    statements_.clear();
    database_.reset();
    if (auto salvaged = salvage(); salvaged.ok()) {
        recovery_ = std::move(salvaged).value();
        MXP_WARNING(-1, "%@ is damaged (%@); %@ in a fresh file and moved the damaged one aside to %@", fileName(),
                    damage.localizedDescription(), recovery_->salvaged.summary(),
                    recovery_->keptAt.filename().string());
    } else {
        // With nothing salvaged, the damaged file makes way for an empty one at the same path. If
        // it cannot be moved it is opened again, and false keeps callers from repeating their
        // statement on it.
        auto moved = base::SqliteDatabase::moveAside(path_);
        if (!moved.ok()) {
            MXP_WARNING(-1, "%@ is damaged (%@) and could not be moved aside: %@", fileName(),
                        damage.localizedDescription(), moved.error().localizedDescription());
            open();
            return false;
        }
        recovery_ = Recovery{moved.value(), {}};
        MXP_WARNING(-1, "%@ is damaged (%@) and nothing of it could be kept (%@); moved aside to %@ and started afresh",
                    fileName(), damage.localizedDescription(), salvaged.error().localizedDescription(),
                    moved.value().filename().string());
    }
    open();
    if (!database_)
        return false;
    // Per-connection settings, and the tables the salvage did not need.
    setUpFreshDatabase();
    // Until the next commit, what was written since the last one is not all
    // saved.
    failedWrites_ = lost;
    return true;
}

// While rows are copied, database_ is the connection to the temporary file, so statements the
// hooks run through this class land there. It is closed before the files are swapped, and the
// caller has to open path_ again. A failure at any step removes the temporary file.
base::Result<ZQCBaseDB::Recovery> ZQCBaseDB::salvage() {
    const auto fresh = base::FileIo::temporaryPathFor(path_);
    auto abandon = [&fresh](base::Error error) {
        (void)base::FileManager::remove(fresh);
        return error;
    };
    auto opened = base::SqliteDatabase::open(fresh);
    if (!opened.ok())
        return abandon(std::move(opened).error());
    database_ = std::move(opened).value();
    // The file is built in one go and dropped when cut short: no journal of
    // its own is left beside it.
    (void)database_->exec("PRAGMA journal_mode = MEMORY");
    setUpFreshDatabase();
    base::SqliteSalvage::Options options;
    options.makeTable = [this](const std::string& table) {
        return makeSalvagedTable(table);
    };
    options.first = salvageFirst();
    auto salvaged = base::SqliteSalvage::copyReadableRows(path_, *database_, options);
    if (salvaged.ok())
        afterSalvage();
    statements_.clear();
    database_.reset();
    if (!salvaged.ok())
        return abandon(std::move(salvaged).error());
    auto keptAt = base::SqliteDatabase::replaceDamaged(path_, fresh);
    if (!keptAt.ok())
        return abandon(std::move(keptAt).error());
    return Recovery{std::move(keptAt).value(), std::move(salvaged).value()};
}

// Commits nothing, unlike sync: it is for a batch that is already gone. The whole cache goes with
// it, since cached rows may have been read from writes that no longer exist.
void ZQCBaseDB::endBatch() {
    writeTimes_ = 0;
    batchWrites_ = 0;
    failedWrites_ = 0;
    // The next batch arms a timer of its own.
    if (auto timer = std::exchange(timer_, nullptr))
        timer->invalidate();
    queryCache_.clear();
}

base::Status ZQCBaseDB::exec(std::string_view sql) {
    recoverPendingDamage();
    if (!database_)
        return notOpen();
    auto status = database_->exec(sql);
    if (status.ok() || !recoverFrom(status.error()))
        return status;
    return database_->exec(sql);
}

// Each SQL text is compiled once and then reused. The statement belongs to statements_, and a
// recovery clears that map, so fetch the pointer anew for each run and never keep it across other
// calls.
base::Result<base::SqliteStatement*> ZQCBaseDB::prepared(const std::string& sql) {
    recoverPendingDamage();
    if (!database_)
        return notOpen();
    if (auto found = statements_.find(sql); found != statements_.end())
        return &found->second;
    auto statement = database_->prepare(sql);
    // A schema that cannot be read is damage too.
    if (!statement.ok() && recoverFrom(statement.error()))
        statement = database_->prepare(sql);
    BASE_TRY(statement);
    return &statements_.emplace(sql, std::move(statement).value()).first->second;
}

// One step is enough to complete a write that returns no rows, which is why firstValue can serve
// here. Unlike runUpdate, this neither counts the write nor drops cached results for its table.
base::Status ZQCBaseDB::exec(const std::string& sql, const std::vector<base::Value>& parameters) {
    BASE_TRY(firstValue(sql, parameters));
    return base::okStatus();
}

base::Result<std::optional<base::Value>> ZQCBaseDB::firstValue(const std::string& sql,
                                                               const std::vector<base::Value>& parameters) {
    // Each attempt is a call of its own, so its reset guard is finished before recoverFrom
    // destroys the statement. SQLite numbers parameters from 1, so parameters[0] is bound at 1. An
    // empty optional means no row, while a NULL in the first column still yields a Value.
    auto once = [&]() -> base::Result<std::optional<base::Value>> {
        BASE_TRY_ASSIGN(auto* statement, prepared(sql));
        auto reset = statement->resetGuard();
        for (size_t i = 0; i < parameters.size(); ++i)
            BASE_TRY(statement->bind(static_cast<int>(i) + 1, parameters[i]));
        BASE_TRY_ASSIGN(bool row, statement->step());
        if (!row || statement->columnCount() < 1)
            return std::optional<base::Value>();
        return std::optional<base::Value>(statement->columnValue(0));
    };
    auto value = once();
    if (value.ok() || !recoverFrom(value.error()))
        return value;
    return once();
}

void ZQCBaseDB::setRunOnQueue(std::shared_ptr<base::DispatchQueue> queue) {
    // The timer callback reads this pointer on the main loop, possibly while another thread is
    // setting it.
    std::lock_guard lock(queueMutex_);
    runOnQueue_ = std::move(queue);
}

// Opens a batch when there is none, for reads as well as writes. A commit from here needs both
// enough counted writes and enough time since the last sync, so a quick burst stays in one batch.
// After such a commit no batch is open until the next call, and a statement that follows directly
// is committed on its own.
void ZQCBaseDB::autoCommitCheck(bool countWrite) {
    recoverPendingDamage();
    if (database_ && !database_->inTransaction())
        (void)database_->exec("BEGIN EXCLUSIVE");
    if (countWrite)
        ++writeTimes_;
    if (!holdCommits_ && writeTimes_ >= kCommitWrites &&
        base::Clock::current().uptime() - lastSyncTime_ > kCommitSpacing)
        sync();
    if (!timer_) {
        // The main loop always runs; a serial queue has no loop to fire on.
        timer_ = base::RunLoop::main().performAfter(kCommitTimer, [weak = base::weakFrom(*this)] {
            if (auto self = weak.lock())
                self->syncOnQueue();
        });
    }
}

// True only if a batch was open, its commit succeeded and none of its writes had failed. False can
// therefore also mean that there was nothing to commit.
bool ZQCBaseDB::sync() {
    if (!inTransaction()) {
        // A batch SQLite undid is told by this sync alone; the next batch
        // starts clean.
        failedWrites_ = 0;
        return false;
    }
    lastSyncTime_ = base::Clock::current().uptime();
    const int32_t failed = failedWrites_;
    writeTimes_ = 0;
    batchWrites_ = 0;
    failedWrites_ = 0;
    // The next batch arms a timer of its own.
    if (auto timer = std::exchange(timer_, nullptr))
        timer->invalidate();
    auto committed = database_->commit();
    if (!committed.ok()) {
        // A batch that cannot be committed (disk full, I/O) is undone as a
        // whole, and with it what the cache read from it.
        MXP_WARNING(-1, "%@: a batch of writes not saved: %@", fileName(), committed.error().localizedDescription());
        // After some errors SQLite has already rolled back by itself, and then there is no
        // transaction left to undo.
        if (database_->inTransaction())
            (void)database_->rollback();
        queryCache_.clear();
        recoverFrom(committed.error());
        return false;
    }
    if (failed > 0) {
        MXP_WARNING(-1, "%@: %d write(s) of the batch failed; the rest is saved", fileName(), failed);
        return false;
    }
    return true;
}

void ZQCBaseDB::syncOnQueue() {
    std::shared_ptr<base::DispatchQueue> queue;
    {
        std::lock_guard lock(queueMutex_);
        queue = runOnQueue_;
    }
    // Without a queue the commit runs at once on the calling thread; with one it takes its turn
    // behind the tasks already queued.
    if (!queue) {
        sync();
        return;
    }
    queue->async([weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->sync();
    });
}

base::Result<ZQCBaseDB::Rows> ZQCBaseDB::run(const ZQCDBStatement::Built& built) {
    recoverPendingDamage();
    // This has to be read before the attempt, since a recovery closes the connection and its
    // transaction with it.
    const bool batched = inTransaction();
    auto rows = runOnce(built);
    if (rows.ok() || !recoverFrom(rows.error()))
        return rows;
    // The statement runs again in a batch of the fresh file, as it would
    // have in the damaged one, so the next commit answers for it.
    if (batched)
        autoCommitCheck(false);
    return runOnce(built);
}

base::Result<ZQCBaseDB::Rows> ZQCBaseDB::runOnce(const ZQCDBStatement::Built& built) {
    BASE_TRY_ASSIGN(auto* statement, prepared(built.sql));
    auto reset = statement->resetGuard();
    for (const auto& [name, value] : built.parameters) {
        // Parameter names are stored without the colon, so "id" is looked up as ":id"; SQLite
        // answers 0 for a name the SQL does not contain.
        int index = statement->parameterIndex(":" + name);
        if (index == 0)
            return base::Error::make(base::Error::kInvalidArgument, "unknown parameter " + name);
        BASE_TRY(statement->bind(index, value));
    }
    Rows rows;
    while (true) {
        BASE_TRY_ASSIGN(bool row, statement->step());
        if (!row)
            break;
        auto dict = base::Dictionary::create(false);
        // Column names come from the statement's own result.
        for (int column = 0; column < statement->columnCount(); ++column)
            dict->set(statement->columnName(column), statement->columnValue(column));
        rows.push_back(std::move(dict));
    }
    return rows;
}

std::map<std::string, ZQCBaseDB::CachedQuery>& ZQCBaseDB::cacheForTable(std::string_view table) {
    auto found = queryCache_.find(table);
    if (found == queryCache_.end())
        found = queryCache_.emplace(std::string(table), std::map<std::string, CachedQuery>()).first;
    return found->second;
}

void ZQCBaseDB::delCacheForTable(std::string_view table) {
    if (auto found = queryCache_.find(table); found != queryCache_.end())
        queryCache_.erase(found);
}

// A hit touches neither the database nor the batch. A failed build or query is not cached and
// leaves result empty. The caller receives the same dictionaries the cache holds, because copying
// Rows copies only pointers, so treat them as read-only. The reference taken at the top must not
// be used after the commit check, which can clear the map behind it.
bool ZQCBaseDB::cachedSelect(std::string_view table, std::string key, const Builder& build, Rows& result) {
    auto& cache = cacheForTable(table);
    if (auto found = cache.find(key); found != cache.end()) {
        result = found->second.rows;
        return true;
    }
    result.clear();
    auto built = build();
    if (!built.ok())
        return false;
    autoCommitCheck(false);
    auto rows = run(built.value());
    if (!rows.ok())
        return false;
    result = std::move(rows).value();
    // The commit check may have emptied the cache meanwhile.
    cacheForTable(table)[std::move(key)].rows = result;
    return true;
}

// A result without a row or column is cached as 0, whereas a failure returns nothing and is not
// cached. Keys start with the kind of query, which keeps these entries apart from those that hold
// rows.
std::optional<int64_t> ZQCBaseDB::cachedNumber(std::string_view table, std::string key, const Builder& build) {
    auto& cache = cacheForTable(table);
    if (auto found = cache.find(key); found != cache.end())
        return found->second.number;
    auto built = build();
    if (!built.ok())
        return std::nullopt;
    autoCommitCheck(false);
    auto rows = run(built.value());
    if (!rows.ok())
        return std::nullopt;
    int64_t number = 0;
    if (!rows.value().empty() && !rows.value().front()->entries().empty())
        number = rows.value().front()->entries().front().second.int64Value();
    cacheForTable(table)[std::move(key)].number = number;
    return number;
}

bool ZQCBaseDB::getMultiRowInTable(std::string_view table, const Columns& columns, const base::Dictionary& query,
                                   int32_t limit, Rows& result) {
    return getMultiRowInTable(table, columns, query, std::optional<std::string>(), 0, limit, result);
}

bool ZQCBaseDB::getMultiRowInTable(std::string_view table, const Columns& columns, const base::Dictionary& query,
                                   const std::optional<std::string>& orderColumn, int32_t order, int32_t limit,
                                   Rows& result) {
    QueryKey key;
    // Any order other than 1 becomes 0 in the key, so orders 0 and 2 share an entry; this is right
    // only as long as ZQCDBStatement::select treats them alike. The limit belongs in the key
    // because a result cut to 1 row cannot answer for 10.
    key << base::Value("select") << columns << query << base::Value(orderColumn) << base::Value(order == 1 ? 1 : 0)
        << base::Value(limit);
    return cachedSelect(
        table, std::move(key.text),
        [&] { return ZQCDBStatement::select(table, columns, query, orderColumn, order, limit); }, result);
}

bool ZQCBaseDB::getMultiRowInTable(std::string_view table, const Columns& columns, const base::Dictionary& query,
                                   const base::Dictionary* orderColumns, const std::optional<std::string>& groupColumn,
                                   int32_t limit, Rows& result) {
    QueryKey key;
    key << base::Value("grouped") << columns << query;
    if (orderColumns)
        key << *orderColumns;
    else
        key << base::Value();
    key << base::Value(groupColumn) << base::Value(limit);
    return cachedSelect(
        table, std::move(key.text),
        [&] { return ZQCDBStatement::groupedSelect(table, columns, query, orderColumns, groupColumn, limit); }, result);
}

bool ZQCBaseDB::getOneRowInTable(std::string_view table, const Columns& columns, const base::Dictionary& query,
                                 Row& result) {
    Rows rows;
    bool ok = getMultiRowInTable(table, columns, query, 1, rows);
    // Finding no row is still a success and leaves result as the caller passed it, so check the
    // row and not just the return value.
    if (!rows.empty())
        result = rows.front();
    return ok;
}

// Selects the constant 1 in place of a column, since only the presence of a row matters. A query
// that fails also reads as no row.
bool ZQCBaseDB::checkExistsInTable(std::string_view table, const base::Dictionary& query) {
    Row row;
    getOneRowInTable(table, std::vector<std::string>{"1"}, query, row);
    return row != nullptr;
}

int64_t ZQCBaseDB::getCountInTable(std::string_view table, const base::Dictionary& query) {
    QueryKey key;
    key << base::Value("count") << query;
    return cachedNumber(table, std::move(key.text), [&] { return ZQCDBStatement::count(table, query); }).value_or(0);
}

int64_t ZQCBaseDB::getSumInTable(std::string_view table, std::string_view column, const base::Dictionary& query) {
    QueryKey key;
    key << base::Value("sum") << base::Value(column) << query;
    return cachedNumber(table, std::move(key.text), [&] { return ZQCDBStatement::sum(table, column, query); })
        .value_or(0);
}

// Cached results are dropped before the outcome is known, so a failed write costs no more than a
// fresh read. With no commit in between, five successful writes raise writeTimes_ by 10 and
// batchWrites_ by 5. The second check may itself commit; the statement then runs outside a batch
// and is left out of batchWrites_, which counts only what a lost batch would take along.
bool ZQCBaseDB::runUpdate(std::string_view table, const base::Result<ZQCDBStatement::Built>& built) {
    // Counted once as the write begins and once as its statement runs.
    autoCommitCheck(true);
    delCacheForTable(table);
    if (!built.ok())
        return false;
    autoCommitCheck(true);
    const bool batched = inTransaction();
    auto written = run(built.value());
    if (written.ok()) {
        batchWrites_ += inTransaction() ? 1 : 0;
        return true;
    }
    // A write refused for its values (a key taken, say) is the caller's
    // answer; one the file did not take leaves the batch short.
    if (isRefusal(written.error()))
        return false;
    MXP_WARNING(-1, "%@: a write to %@ failed: %@", fileName(), std::string(table),
                written.error().localizedDescription());
    if (batched && !inTransaction()) {
        // SQLite undid the whole batch (a full disk or an I/O error can):
        // the writes before this one are gone too.
        MXP_WARNING(-1, "%@: the failed write undid the writes of its batch", fileName());
        endBatch();
        // Until the next commit, what was written since the last one is not
        // all saved.
        failedWrites_ = 1;
    } else {
        ++failedWrites_;
    }
    return false;
}

bool ZQCBaseDB::insertNewRowInTable(std::string_view table, const base::Dictionary& values) {
    return runUpdate(table, ZQCDBStatement::insert(table, values));
}

bool ZQCBaseDB::updateRowInTable(std::string_view table, const base::Dictionary& values,
                                 const base::Dictionary& query) {
    return runUpdate(table, ZQCDBStatement::update(table, values, query));
}

// The query only chooses between update and insert; an insert writes values alone. With a query on
// id 7 and values without an id, the new row would not match the same query next time, so values
// should repeat the query's columns.
bool ZQCBaseDB::insertOrUpdateRowInTable(std::string_view table, const base::Dictionary& values,
                                         const base::Dictionary& query) {
    if (checkExistsInTable(table, query))
        return updateRowInTable(table, values, query);
    return insertNewRowInTable(table, values);
}

bool ZQCBaseDB::delRowInTable(std::string_view table, const base::Dictionary& query) {
    return runUpdate(table, ZQCDBStatement::remove(table, query));
}
