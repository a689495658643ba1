#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One database operation as data, run by the scheduler against the attached
// database (ZQCTaskDB gives the meaning of each field).
class ZQCDBTaskConfig {
public:
    enum TaskType : uint64_t { Query = 0, Insert = 1, Update = 2, Delete = 3, InsertOrUpdate = 4 };
    enum QueryType : uint64_t { Rows = 0, Count = 1, Exists = 2 };

    uint64_t taskType = Query;
    uint64_t queryType = Rows;
    std::optional<std::string> tableName;
    std::optional<std::string> dynamicTableType;
    std::optional<std::string> dynamicTableID;
    std::optional<std::vector<std::string>> queryColumn;
    int32_t queryLimit = 0;
    std::optional<std::string> queryGroupColumn;
    // A text: the one order column, with queryOrder as its direction; a
    // dictionary: columns to directions (1 descending) for a grouped query.
    base::Value queryOrderColumn;
    int32_t queryOrder = 0;
    std::shared_ptr<base::Dictionary> condition;
    std::shared_ptr<base::Dictionary> updateValueColumn;
    bool autoCreateTable = false;
    bool sync = false;
    std::optional<std::string> subOperationKey;

    // A named table, or both a dynamic kind and id.
    bool hasTable() const { return tableName || (dynamicTableType && dynamicTableID); }

    using Config = std::shared_ptr<ZQCDBTaskConfig>;
    using Dict = std::shared_ptr<base::Dictionary>;
    static Config insertConfigTableName(std::string table, Dict values);
    static Config updateConfigTableName(std::string table, Dict values, Dict condition);
    static Config insertOrUpdateConfigTableName(std::string table, Dict values, Dict condition);
    static Config deleteConfigTableName(std::string table, Dict condition);
    static Config insertConfigDynamicTableType(std::string type, std::string id, Dict values);
    static Config updateConfigDynamicTableType(std::string type, std::string id, Dict values, Dict condition);
    static Config insertOrUpdateConfigDynamicTableType(std::string type, std::string id, Dict values, Dict condition);
    static Config deleteConfigDynamicTableType(std::string type, std::string id, Dict condition);
    static Config queryConfigTableName(std::string table, uint64_t queryType,
                                       std::optional<std::vector<std::string>> columns, int32_t limit,
                                       std::optional<std::string> groupColumn, int32_t order, base::Value orderColumn,
                                       Dict condition);
    static Config queryConfigDynamicTableType(std::string type, std::string id, uint64_t queryType,
                                              std::optional<std::vector<std::string>> columns, int32_t limit,
                                              std::optional<std::string> groupColumn, int32_t order,
                                              base::Value orderColumn, Dict condition);

    // A dynamic table's name: the prefix and the id, only for an id of
    // decimal digits (ids come from the server and name tables in SQL).
    static std::optional<std::string> dynamicTableName(std::string_view prefix, std::string_view id);
};

// The result a task delivers: rows, a count, a success flag as a number, or
// a merged batch's array.
struct ZQCDBTaskResult {
    base::Value dbResult;
    bool hasError = false;
};

// What a task hands back with its result, and to whom.
class ZQCDBAbstractTask {
public:
    virtual ~ZQCDBAbstractTask() = default;
    std::weak_ptr<void> delegate;
    std::shared_ptr<base::Dictionary> userInfo;
    std::function<base::Value(const base::Value&)> handleBlock;
    uint64_t priority = 0;
    virtual bool isValid() const = 0;
};

class ZQCDBTask final : public ZQCDBAbstractTask {
public:
    std::shared_ptr<ZQCDBTaskConfig> dbConfig;

    static std::shared_ptr<ZQCDBTask> dbTaskWithConfig(std::shared_ptr<ZQCDBTaskConfig> config,
                                                       std::weak_ptr<void> delegate,
                                                       std::shared_ptr<base::Dictionary> userInfo);
    bool isValid() const override { return dbConfig && dbConfig->hasTable(); }
};

// Several operations run as one unit, in order.
class ZQCDBBatchTask final : public ZQCDBAbstractTask {
public:
    bool mergeResult = false;
    std::vector<std::shared_ptr<ZQCDBAbstractTask>> batchTaskes;

    bool isValid() const override { return !batchTaskes.empty(); }
};

// The object of the finish notification.
class ZQCDBTaskResultContext {
public:
    std::shared_ptr<ZQCDBTaskResult> taskResult;
    std::weak_ptr<void> delegate;
    std::shared_ptr<base::Dictionary> userInfo;
    std::function<base::Value(const base::Value&)> handleBlock;
};

inline constexpr const char* kZQCDBTaskDidFinisheNotification = "ZQCDBTaskDidFinisheNotification";
