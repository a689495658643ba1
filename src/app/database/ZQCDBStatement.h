#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A comparison inside a list of alternatives ("uid" => [1, cmp(">=", 5)]).
// Only code makes one: a plain text in a list is always an equality value, so
// no text that arrives from outside can choose the operator.
class ZQCDBCompare : public base::Object {
public:
    std::string symbol;
    base::Value value;

    // Nothing for a symbol other than ">", "<", ">=", "<=", "!=" or "=".
    static base::Value make(std::string_view symbol, base::Value value);

    BASE_OBJECT(ZQCDBCompare, base::Object)
};

// The statement texts of the row builder and the parameters they bind. Table
// names, columns, condition keys and order columns go into the text, so each
// must be a plain identifier ([A-Za-z_][A-Za-z0-9_]*); anything else refuses
// the statement. Values are only ever bound.
namespace ZQCDBStatement {

struct Built {
    std::string sql;
    // Parameter names without their colon, each used once, with their values.
    std::vector<std::pair<std::string, base::Value>> parameters;
};

using Columns = std::optional<std::vector<std::string>>;

bool isIdentifier(std::string_view name);

// The value under `key` as text: a text as it is, a number as its whole
// number; nothing otherwise.
inline std::optional<std::string> textOf(const base::Dictionary& dict, std::string_view key) {
    const base::Value* value = dict.find(key);
    if (!value)
        return std::nullopt;
    if (const std::string* text = value->string())
        return *text;
    if (value->isNumber())
        return std::to_string(value->int64Value());
    return std::nullopt;
}

// The text stored under `key`, pointing into the dictionary; nothing for
// another kind.
inline const std::string* textIn(const base::Dictionary& dict, std::string_view key) {
    const base::Value* value = dict.find(key);
    return value ? value->string() : nullptr;
}

// The WHERE text of a condition, "(1=1)" when it is empty. Plain keys take
// the numbers from 1; a list at number n numbers its elements from 100 n, a
// nested condition from 100 n. A name already taken in the statement (long
// lists reach the next key's range) is replaced by the next free "p<k>".
base::Result<Built> where(const base::Dictionary& condition);

base::Result<Built> select(std::string_view table, const Columns& columns, const base::Dictionary& condition,
                           const std::optional<std::string>& orderColumn, int32_t order, int32_t limit);
base::Result<Built> groupedSelect(std::string_view table, const Columns& columns, const base::Dictionary& condition,
                                  const base::Dictionary* orderColumns, const std::optional<std::string>& groupColumn,
                                  int32_t limit);
base::Result<Built> count(std::string_view table, const base::Dictionary& condition);
base::Result<Built> sum(std::string_view table, std::string_view column, const base::Dictionary& condition);
// A key ending in "+" or "-" writes the column without it.
base::Result<Built> insert(std::string_view table, const base::Dictionary& values);
// A key ending in "+" or "-" adds to or subtracts from the stored value.
base::Result<Built> update(std::string_view table, const base::Dictionary& values, const base::Dictionary& condition);
base::Result<Built> remove(std::string_view table, const base::Dictionary& condition);

// An unambiguous text of values (kinds tagged, texts length-prefixed): the
// query cache's keys, so two queries that differ in any argument never meet.
void describe(const base::Value& value, std::string& out);
void describe(const base::Dictionary& dictionary, std::string& out);

} // namespace ZQCDBStatement
