#include "app/database/ZQCBaseDB.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

namespace {

base::Error notOpen() {
    return base::Error::make(base::Error::kIo, "database not open");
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
    if (auto opened = base::SqliteDatabase::open(path_); opened.ok())
        database_ = std::move(opened).value();
}

ZQCBaseDB::~ZQCBaseDB() {
    if (timer_)
        timer_->invalidate();
    statements_.clear();
}

base::Status ZQCBaseDB::exec(std::string_view sql) {
    if (!database_)
        return notOpen();
    return database_->exec(sql);
}

base::Result<base::SqliteStatement*> ZQCBaseDB::prepared(const std::string& sql) {
    if (!database_)
        return notOpen();
    if (auto found = statements_.find(sql); found != statements_.end())
        return &found->second;
    BASE_TRY_ASSIGN(auto statement, database_->prepare(sql));
    return &statements_.emplace(sql, std::move(statement)).first->second;
}

void ZQCBaseDB::setRunOnQueue(std::shared_ptr<base::DispatchQueue> queue) {
    std::lock_guard lock(queueMutex_);
    runOnQueue_ = std::move(queue);
}

void ZQCBaseDB::autoCommitCheck(bool countWrite) {
    if (database_ && !database_->inTransaction())
        (void)database_->exec("BEGIN EXCLUSIVE");
    if (countWrite)
        ++writeTimes_;
    if (writeTimes_ >= kCommitWrites && base::Clock::current().uptime() - lastSyncTime_ > kCommitSpacing)
        sync();
    if (!timer_) {
        // The main loop always runs; a serial queue has no loop to fire on.
        timer_ = base::RunLoop::main().performAfter(kCommitTimer, [weak = base::weakFrom(*this)] {
            if (auto self = weak.lock())
                self->syncOnQueue();
        });
    }
}

bool ZQCBaseDB::sync() {
    if (!inTransaction())
        return false;
    lastSyncTime_ = base::Clock::current().uptime();
    writeTimes_ = 0;
    // The next batch arms a timer of its own.
    if (auto timer = std::exchange(timer_, nullptr))
        timer->invalidate();
    if (database_->commit().ok())
        return true;
    // A batch that cannot be committed (disk full, I/O) is undone as a
    // whole, and with it what the cache read from it.
    if (database_->inTransaction())
        (void)database_->rollback();
    queryCache_.clear();
    return false;
}

void ZQCBaseDB::syncOnQueue() {
    std::shared_ptr<base::DispatchQueue> queue;
    {
        std::lock_guard lock(queueMutex_);
        queue = runOnQueue_;
    }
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
    BASE_TRY_ASSIGN(auto* statement, prepared(built.sql));
    auto reset = statement->resetGuard();
    for (const auto& [name, value] : built.parameters) {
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
    if (!rows.empty())
        result = rows.front();
    return ok;
}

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

bool ZQCBaseDB::runUpdate(std::string_view table, const base::Result<ZQCDBStatement::Built>& built) {
    // Counted once as the write begins and once as its statement runs.
    autoCommitCheck(true);
    delCacheForTable(table);
    if (!built.ok())
        return false;
    autoCommitCheck(true);
    return run(built.value()).ok();
}

bool ZQCBaseDB::insertNewRowInTable(std::string_view table, const base::Dictionary& values) {
    return runUpdate(table, ZQCDBStatement::insert(table, values));
}

bool ZQCBaseDB::updateRowInTable(std::string_view table, const base::Dictionary& values,
                                 const base::Dictionary& query) {
    return runUpdate(table, ZQCDBStatement::update(table, values, query));
}

bool ZQCBaseDB::insertOrUpdateRowInTable(std::string_view table, const base::Dictionary& values,
                                         const base::Dictionary& query) {
    if (checkExistsInTable(table, query))
        return updateRowInTable(table, values, query);
    return insertNewRowInTable(table, values);
}

bool ZQCBaseDB::delRowInTable(std::string_view table, const base::Dictionary& query) {
    return runUpdate(table, ZQCDBStatement::remove(table, query));
}
