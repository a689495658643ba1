/*
 * Fills in the objects that describe one database write or query, and wraps such a description in
 * a task with its receiver and user info. The factories only store their arguments: no SQL is
 * built, and table names, types and ids are not checked at that point. Writes all pass through
 * writeConfig and both query forms share one factory, so a config names either a fixed table or a
 * dynamic type with an id. dynamicTableName is separate and does check the id before making it
 * part of a table name.
 */
#include "app/database/ZQCDBTask.h"

#include <algorithm>

namespace {

using Config = ZQCDBTaskConfig::Config;

// Callers pass nullopt for the way of naming the table they do not use, and a null dictionary for
// a part the operation lacks. Only a dynamic table can ask to be created: an insert or update
// there sets autoCreateTable, while the same write to a fixed table leaves it false.
Config writeConfig(uint64_t type, std::optional<std::string> table, std::optional<std::string> dynamicType,
                   std::optional<std::string> dynamicId, ZQCDBTaskConfig::Dict values,
                   ZQCDBTaskConfig::Dict condition) {
    auto config = std::make_shared<ZQCDBTaskConfig>();
    config->taskType = type;
    config->tableName = std::move(table);
    config->dynamicTableType = std::move(dynamicType);
    config->dynamicTableID = std::move(dynamicId);
    config->updateValueColumn = std::move(values);
    config->condition = std::move(condition);
    // A delete never creates the table it deletes from.
    config->autoCreateTable = config->dynamicTableType && type != ZQCDBTaskConfig::Delete;
    return config;
}

} // namespace

Config ZQCDBTaskConfig::insertConfigTableName(std::string table, Dict values) {
    // An insert selects no existing rows, so its condition is null.
    return writeConfig(Insert, std::move(table), std::nullopt, std::nullopt, std::move(values), nullptr);
}

Config ZQCDBTaskConfig::updateConfigTableName(std::string table, Dict values, Dict condition) {
    return writeConfig(Update, std::move(table), std::nullopt, std::nullopt, std::move(values), std::move(condition));
}

Config ZQCDBTaskConfig::insertOrUpdateConfigTableName(std::string table, Dict values, Dict condition) {
    // Keeps the values and the condition apart, as an update does; whether a row exists is not
    // looked up here.
    return writeConfig(InsertOrUpdate, std::move(table), std::nullopt, std::nullopt, std::move(values),
                       std::move(condition));
}

Config ZQCDBTaskConfig::deleteConfigTableName(std::string table, Dict condition) {
    // A delete writes nothing, so updateValueColumn stays null.
    return writeConfig(Delete, std::move(table), std::nullopt, std::nullopt, nullptr, std::move(condition));
}

Config ZQCDBTaskConfig::insertConfigDynamicTableType(std::string type, std::string id, Dict values) {
    return writeConfig(Insert, std::nullopt, std::move(type), std::move(id), std::move(values), nullptr);
}

Config ZQCDBTaskConfig::updateConfigDynamicTableType(std::string type, std::string id, Dict values, Dict condition) {
    return writeConfig(Update, std::nullopt, std::move(type), std::move(id), std::move(values), std::move(condition));
}

Config ZQCDBTaskConfig::insertOrUpdateConfigDynamicTableType(std::string type, std::string id, Dict values,
                                                             Dict condition) {
    return writeConfig(InsertOrUpdate, std::nullopt, std::move(type), std::move(id), std::move(values),
                       std::move(condition));
}

Config ZQCDBTaskConfig::deleteConfigDynamicTableType(std::string type, std::string id, Dict condition) {
    return writeConfig(Delete, std::nullopt, std::move(type), std::move(id), nullptr, std::move(condition));
}

Config ZQCDBTaskConfig::queryConfigTableName(std::string table, uint64_t queryType,
                                             std::optional<std::vector<std::string>> columns, int32_t limit,
                                             std::optional<std::string> groupColumn, int32_t order,
                                             base::Value orderColumn, Dict condition) {
    // taskType is not set because its default is Query. autoCreateTable also keeps its default of
    // false, so a query does not ask for a table to be created.
    auto config = std::make_shared<ZQCDBTaskConfig>();
    config->tableName = std::move(table);
    config->queryType = queryType;
    config->queryColumn = std::move(columns);
    config->queryLimit = limit;
    config->queryGroupColumn = std::move(groupColumn);
    config->queryOrder = order;
    config->queryOrderColumn = std::move(orderColumn);
    config->condition = std::move(condition);
    return config;
}

Config ZQCDBTaskConfig::queryConfigDynamicTableType(std::string type, std::string id, uint64_t queryType,
                                                    std::optional<std::vector<std::string>> columns, int32_t limit,
                                                    std::optional<std::string> groupColumn, int32_t order,
                                                    base::Value orderColumn, Dict condition) {
    auto config = queryConfigTableName({}, queryType, std::move(columns), limit, std::move(groupColumn), order,
                                       std::move(orderColumn), std::move(condition));
    // The shared factory stored an empty string, which still counts as a table name being present.
    // Without the reset, hasTable would accept the config on that empty name, whatever the dynamic
    // type and id hold.
    config->tableName.reset();
    config->dynamicTableType = std::move(type);
    config->dynamicTableID = std::move(id);
    return config;
}

std::optional<std::string> ZQCDBTaskConfig::dynamicTableName(std::string_view prefix, std::string_view id) {
    // The digits are compared directly, which depends on no locale and also rejects bytes outside
    // ASCII. Twenty digits hold the largest unsigned 64-bit number. With the prefix "chat_", "123"
    // gives "chat_123", while an empty id, "-5", "12a" or 21 digits give nothing. The prefix
    // itself is not checked.
    if (id.empty() || id.size() > 20 || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::string(prefix) + std::string(id);
}

std::shared_ptr<ZQCDBTask> ZQCDBTask::dbTaskWithConfig(std::shared_ptr<ZQCDBTaskConfig> config,
                                                       std::weak_ptr<void> delegate,
                                                       std::shared_ptr<base::Dictionary> userInfo) {
    auto task = std::make_shared<ZQCDBTask>();
    // A null config is accepted here and shows up later, when isValid returns false.
    task->dbConfig = std::move(config);
    // The delegate is held weakly, so a waiting task does not keep its receiver alive.
    task->delegate = std::move(delegate);
    task->userInfo = std::move(userInfo);
    return task;
}
