/*
 * Builds the query configs and one-entry conditions that the facade passes to its database tasks,
 * and unpacks what comes back. Conditions from where() feed rows() and count(), and the firstRow
 * helpers read a rows result. Nothing here runs a query or keeps state.
 */
#pragma once

#include "app/database/ZQCDBTask.h"

#include <optional>
#include <string>
#include <vector>

// Small builders the facade's operations share.
namespace ZQCIMServiceTasks {

using Config = ZQCDBTaskConfig::Config;
using Dict = std::shared_ptr<base::Dictionary>;

inline Dict where(std::string key, base::Value value) {
    return base::Dictionary::create({{std::move(key), std::move(value)}});
}

// A null row counts as a missing column, so callers need a single check.
inline std::optional<std::string> textOf(const Dict& row, std::string_view key) {
    return row ? ZQCDBStatement::textOf(*row, key) : std::nullopt;
}

// Rows of a fixed table.
inline Config rows(std::string table, Dict condition = nullptr, std::optional<std::vector<std::string>> columns = {},
                   base::Value orderColumn = {}, int32_t order = 0, int32_t limit = 0) {
    // The limit goes before the order here, the reverse of this helper's own parameters: order 1
    // with limit 20 is passed on as 20, then 1.
    return ZQCDBTaskConfig::queryConfigTableName(std::move(table), ZQCDBTaskConfig::Rows, std::move(columns), limit,
                                                 std::nullopt, order, std::move(orderColumn), std::move(condition));
}

inline Config count(std::string table, Dict condition) {
    return ZQCDBTaskConfig::queryConfigTableName(std::move(table), ZQCDBTaskConfig::Count, std::nullopt, 0,
                                                 std::nullopt, 0, base::Value(), std::move(condition));
}

// The first row of a rows result, or nothing.
inline base::Value firstRow(const base::Value& rows) {
    auto list = rows.array();
    // An empty list or a first element that is no dictionary gives an empty Value.
    return list && !list->empty() && (*list)[0].dictionary() ? (*list)[0] : base::Value();
}

// msg_type of group news (1 is a join application).
inline base::Value newsKinds() {
    return base::Value(base::Array::create(
        {int64_t{107}, int64_t{100}, int64_t{101}, int64_t{102}, int64_t{103}, int64_t{104}, int64_t{124}}));
}

// Returns the dictionary itself, or null when there is no row.
inline Dict firstRowOf(const base::Value& rows) {
    auto list = rows.array();
    return list && !list->empty() ? (*list)[0].dictionary() : nullptr;
}

} // namespace ZQCIMServiceTasks
