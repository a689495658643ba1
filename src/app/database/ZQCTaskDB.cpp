/*
 * Runs task objects against the row builder and packs what comes back into a result with an error
 * flag. executeTask() hands a single task to runConfig(), which finds the table, runs one
 * statement and optionally syncs; for a batch it calls itself on each subtask and gathers their
 * results. Errors only add up: once a flag is set, no later success clears it.
 */
#include "app/database/ZQCTaskDB.h"

namespace {

// The fallback is static, so the returned reference outlives the call. Otherwise the reference is
// good only as long as the caller's dictionary.
const base::Dictionary& orEmpty(const std::shared_ptr<base::Dictionary>& dict) {
    static const base::Dictionary empty;
    return dict ? *dict : empty;
}

base::Value rowsValue(const ZQCBaseDB::Rows& rows) {
    auto list = base::Array::create(false);
    for (const auto& row : rows)
        list->add(base::Value(row));
    return base::Value(list);
}

} // namespace

// Nothing is returned only when no table can be named. A statement that fails later still yields a
// value, with `failed` raised beside it.
std::optional<base::Value> ZQCTaskDB::runConfig(const ZQCDBTaskConfig& config, bool& failed) {
    std::optional<std::string> table = config.tableName;
    // A fixed table name wins; the dynamic pair counts only without one and needs both parts. The
    // name is resolved before the table is created, so a refused type or id creates nothing.
    if (!table && config.dynamicTableType && config.dynamicTableID) {
        table = dynamicTableNameWithType(*config.dynamicTableType, *config.dynamicTableID);
        if (table && config.autoCreateTable)
            dynamicCreateTableWithType(*config.dynamicTableType, *config.dynamicTableID);
    }
    if (!table) {
        failed = true;
        return std::nullopt;
    }
    const base::Dictionary& condition = orEmpty(config.condition);
    const base::Dictionary& values = orEmpty(config.updateValueColumn);
    base::Value result;
    bool ok = true;
    switch (config.taskType) {
    case ZQCDBTaskConfig::Query:
        if (config.queryType == ZQCDBTaskConfig::Count) {
            result = base::Value(getCountInTable(*table, condition));
        } else if (config.queryType == ZQCDBTaskConfig::Exists) {
            result = base::Value(checkExistsInTable(*table, condition) ? 1 : 0);
        } else {
            Rows rows;
            // The type of queryOrderColumn picks the overload: text sorts by one column, a
            // dictionary gives the orders and is the only form that passes queryGroupColumn on,
            // and anything else leaves the order out.
            if (const std::string* column = config.queryOrderColumn.string()) {
                ok = getMultiRowInTable(*table, config.queryColumn, condition, *column, config.queryOrder == 1 ? 1 : 0,
                                        config.queryLimit, rows);
            } else if (auto orders = config.queryOrderColumn.dictionary()) {
                ok = getMultiRowInTable(*table, config.queryColumn, condition, orders.get(), config.queryGroupColumn,
                                        config.queryLimit, rows);
            } else {
                ok = getMultiRowInTable(*table, config.queryColumn, condition, config.queryLimit, rows);
            }
            result = rowsValue(rows);
        }
        break;
    case ZQCDBTaskConfig::Insert:
        ok = insertNewRowInTable(*table, values);
        break;
    case ZQCDBTaskConfig::Update:
        ok = updateRowInTable(*table, values, condition);
        break;
    case ZQCDBTaskConfig::Delete:
        ok = delRowInTable(*table, condition);
        break;
    case ZQCDBTaskConfig::InsertOrUpdate:
        ok = insertOrUpdateRowInTable(*table, values, condition);
        break;
    default:
        ok = false;
        break;
    }
    // Everything but a query answers 1 or 0, an unknown task type included, which gives 0 and
    // raises `failed`.
    if (config.taskType != ZQCDBTaskConfig::Query)
        result = base::Value(ok ? 1 : 0);
    failed = failed || !ok;
    if (config.sync)
        sync();
    return result;
}

std::shared_ptr<ZQCDBTaskResult> ZQCTaskDB::executeTask(const std::shared_ptr<ZQCDBAbstractTask>& task) {
    auto result = std::make_shared<ZQCDBTaskResult>();
    if (auto single = std::dynamic_pointer_cast<ZQCDBTask>(task)) {
        if (!single->dbConfig) {
            result->hasError = true;
            return result;
        }
        if (auto value = runConfig(*single->dbConfig, result->hasError))
            result->dbResult = std::move(*value);
        return result;
    }
    auto batch = std::dynamic_pointer_cast<ZQCDBBatchTask>(task);
    if (!batch) {
        result->hasError = true;
        return result;
    }
    auto merged = base::Array::create();
    auto keyed = base::Dictionary::create();
    // A failed subtask does not stop the batch: the ones after it still run, in order.
    for (const auto& sub : batch->batchTaskes) {
        auto subResult = executeTask(sub);
        result->hasError = result->hasError || subResult->hasError;
        // A subtask without a table, or a nested batch that does not merge, has no result to add,
        // but its error is already counted above.
        if (!subResult->dbResult)
            continue;
        auto single = std::dynamic_pointer_cast<ZQCDBTask>(sub);
        if (single && single->dbConfig && single->dbConfig->subOperationKey &&
            !single->dbConfig->subOperationKey->empty())
            keyed->set(*single->dbConfig->subOperationKey, subResult->dbResult);
        else
            merged->add(subResult->dbResult);
    }
    // Keyed results share one dictionary at the end of the array. Three subtasks of which only the
    // second has a key, "a", give [first, third, {a: second}].
    if (batch->mergeResult) {
        if (!keyed->empty())
            merged->add(base::Value(keyed));
        result->dbResult = base::Value(merged);
    }
    return result;
}
