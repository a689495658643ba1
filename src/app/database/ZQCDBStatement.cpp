/*
 * Turns dictionaries of conditions and values into SQL text with a list of named parameters, and
 * writes values as key text for a cache. Names reach the SQL only after an identifier check, while
 * values go into the parameter list and leave just a placeholder in the text. whereText does the
 * central work and calls itself for nested conditions; one Parameters object serves a whole
 * statement, so names stay distinct across SET, WHERE and every nesting level. A refused name ends
 * the build with an error instead of a partial statement. Nothing here runs the SQL.
 */
#include "app/database/ZQCDBStatement.h"

#include "platform/base/SqliteDatabase.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace ZQCDBStatement {

// Two-character symbols are recognised before one-character ones.
constexpr std::array<std::string_view, 6> kSymbols = {">=", "<=", "!=", ">", "<", "="};

namespace {

base::Error refused(std::string_view what, std::string_view name) {
    return base::Error::make(base::Error::kInvalidArgument,
                             std::string(what) + " is not an identifier: " + std::string(name));
}

// The shortest text that reads back as the same double.
std::string exactText(double value) {
    char buffer[32];
    // Without a format argument, to_chars picks the shortest form that round-trips. That takes at
    // most 24 characters for a double, so the buffer cannot be too small and the error code is not
    // looked at.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Finds the operator at the end of a key: "uid>=" gives ">=", where testing "=" first would leave
// the column as "uid>". At least one character must precede the symbol, and a key without one
// gives an empty view.
std::string_view trailingSymbol(std::string_view key) {
    for (std::string_view symbol : kSymbols) {
        if (key.size() > symbol.size() && key.ends_with(symbol))
            return symbol;
    }
    return {};
}

// Accepts "or " in any letter case when at least one character follows. The space is required, so
// a column such as "order" is not mistaken for an alternative.
bool hasOrPrefix(std::string_view key) {
    return key.size() > 3 && (key[0] == 'O' || key[0] == 'o') && (key[1] == 'R' || key[1] == 'r') && key[2] == ' ';
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

// A condition's id text as the number it names: compared with an integer
// column, a text operand is converted for every row a scan visits. Only a
// canonical decimal (what a number prints as) changes, so a comparison with
// a text column, which turns the number back into that text, finds the same
// rows.
base::Value conditionOperand(base::Value value) {
    const std::string* text = value.string();
    // Twenty characters are enough for the longest 64-bit value, -9223372036854775808, so longer
    // text cannot be one.
    if (!text || text->empty() || text->size() > 20)
        return value;
    int64_t number = 0;
    const char* end = text->data() + text->size();
    auto [at, error] = std::from_chars(text->data(), end, number);
    // Printing the number back is what proves the text canonical. "42" becomes the integer 42,
    // while "007" and "-0" parse but print differently, "12a" stops before its end and an
    // overflowing number reports an error; those all stay text.
    if (error != std::errc() || at != end || std::to_string(number) != *text)
        return value;
    return base::Value(number);
}

// Names placeholders and keeps every name of one statement distinct.
class Parameters {
public:
    explicit Parameters(Built& built) : built_(built) {}

    // Records the value and returns the placeholder for the SQL text; the colon is only in the
    // returned form, not in the stored name. Inserting into used_ both tests and reserves a name,
    // so the loop tries p1, p2 and so on until one is free.
    std::string bind(std::string name, base::Value value) {
        if (!used_.insert(name).second) {
            do
                name = "p" + std::to_string(++fallback_);
            while (!used_.insert(name).second);
        }
        built_.parameters.emplace_back(name, std::move(value));
        return ":" + name;
    }

private:
    // Held by reference, so the Built must outlive this object; the callers declare it just
    // before.
    Built& built_;
    std::set<std::string> used_;
    int fallback_ = 0;
};

// Builds one parenthesised group from a condition, numbering its entries from start. With "uid" =
// 5 and then "level>" = 2, it gives "(uid=:1 AND level>:2)". Terms are sorted into AND and OR
// lists by their key prefix, and any refused key abandons the whole group.
base::Result<std::string> whereText(const base::Dictionary& condition, int64_t start, Parameters& parameters) {
    if (condition.empty())
        return std::string("(1=1)");
    std::vector<std::string> andTerms;
    std::vector<std::string> orTerms;
    int64_t number = start;
    for (const auto& [rawKey, value] : condition) {
        std::string_view key = rawKey;
        bool inOr = hasOrPrefix(key);
        if (inOr)
            key.remove_prefix(3);
        std::string term;
        if (auto list = value.array()) {
            // With a list, the whole key must be a column name: "uid>=" is refused here, because
            // operators are chosen per element through ZQCDBCompare.
            if (!isIdentifier(key))
                return refused("condition key", key);
            std::vector<std::string> alternatives;
            // The list under key number 2 binds its elements as 200, 201 and so on, apart from the
            // plain keys' small numbers. bind settles any overlap.
            int64_t element = number * 100;
            for (const base::Value& item : *list) {
                std::string symbol = "=";
                base::Value bound = item;
                if (auto compare = item.objectAs<ZQCDBCompare>()) {
                    symbol = compare->symbol;
                    bound = compare->value;
                }
                alternatives.push_back(std::string(key) + symbol +
                                       parameters.bind(std::to_string(element++), conditionOperand(bound)));
            }
            term = "(" + joined(alternatives, " OR ") + ")";
        } else if (auto nested = value.dictionary()) {
            // The key of a nested condition never reaches the SQL, so it is not checked; only its
            // "or " prefix counts. A group at number 3 numbers its entries from 300.
            BASE_TRY_ASSIGN(term, whereText(*nested, number * 100, parameters));
        } else {
            std::string_view symbol = trailingSymbol(key);
            std::string_view column = key.substr(0, key.size() - symbol.size());
            if (!isIdentifier(column))
                return refused("condition key", column);
            term = std::string(column) + (symbol.empty() ? "=" : std::string(symbol)) +
                   parameters.bind(std::to_string(number), conditionOperand(value));
        }
        (inOr ? orTerms : andTerms).push_back(std::move(term));
        ++number;
    }
    // SQL binds AND tighter than OR, so no inner parentheses are needed: "(uid=:1 AND level>:2 OR
    // tid=:3)" reads as both of the first two, or the third.
    if (!andTerms.empty() && !orTerms.empty())
        return "(" + joined(andTerms, " AND ") + " OR " + joined(orTerms, " OR ") + ")";
    return "(" + (andTerms.empty() ? joined(orTerms, " OR ") : joined(andTerms, " AND ")) + ")";
}

base::Result<std::string> columnText(const Columns& columns) {
    if (!columns || columns->empty())
        return std::string("*");
    for (const std::string& column : *columns) {
        // "1" is the constant column of an existence check.
        if (column != "1" && !isIdentifier(column))
            return refused("column", column);
    }
    return joined(*columns, ",");
}

base::Status checkTable(std::string_view table) {
    if (!isIdentifier(table))
        return refused("table", table);
    return base::okStatus();
}

// `head`, the table and the condition's WHERE clause: a statement over the
// rows the condition picks.
base::Result<Built> onPickedRows(std::string_view head, std::string_view table, const base::Dictionary& condition) {
    // Only the table is checked here. head goes into the SQL as it is, so a caller must have
    // checked any column it put there.
    BASE_TRY(checkTable(table));
    Built built;
    Parameters parameters(built);
    BASE_TRY_ASSIGN(std::string whereClause, whereText(condition, 1, parameters));
    built.sql = std::string(head) + std::string(table) + " WHERE " + whereClause;
    return built;
}

// The key of a value dictionary without its update operator.
std::pair<std::string_view, std::string_view> splitOperator(std::string_view key) {
    // A key consisting only of "+" or "-" is returned whole, and the callers' identifier check
    // then refuses it. The returned views point into the caller's key, which must stay alive while
    // they are used.
    for (std::string_view op : {"+", "-"}) {
        if (key.size() > 1 && key.ends_with(op))
            return {key.substr(0, key.size() - 1), op};
    }
    return {key, {}};
}

std::string limitText(int32_t limit) {
    // Zero and negative limits mean no limit and add no clause.
    return limit > 0 ? " LIMIT " + std::to_string(limit) : std::string();
}

base::Result<std::string> groupedOrder(const Columns& columns, const base::Dictionary* orderColumns,
                                       const std::optional<std::string>& groupColumn) {
    if (!orderColumns)
        return std::string();
    std::string clause;
    for (const auto& [column, direction] : *orderColumns) {
        if (columns) {
            bool listed = std::find(columns->begin(), columns->end(), column) != columns->end();
            // A column outside the selected list is dropped from the ordering without an error
            // unless it is the group column. An absent groupColumn compares unequal to every name,
            // so then only listed columns remain.
            if (!listed && column != groupColumn)
                continue;
        }
        std::optional<std::string> text;
        if (const std::string* s = direction.string())
            text = *s;
        else if (auto number = direction.number())
            text = std::to_string(number->int64Value());
        // A direction that is neither text nor a number drops its column as well.
        if (!text)
            continue;
        if (!isIdentifier(column))
            return refused("order column", column);
        // Testing the clause rather than a loop index keeps the keyword right when earlier columns
        // were skipped. "tid" with 1 and then "time" with 0 give tid descending, then time
        // ascending.
        clause += clause.empty() ? " ORDER BY " : " ,";
        clause += " " + column + (base::longLongValue(*text) == 1 ? " DESC" : " ASC");
    }
    return clause;
}

} // namespace

bool isIdentifier(std::string_view name) {
    return base::SqliteDatabase::isValidIdentifier(name);
}

base::Result<Built> where(const base::Dictionary& condition) {
    Built built;
    Parameters parameters(built);
    BASE_TRY_ASSIGN(built.sql, whereText(condition, 1, parameters));
    return built;
}

base::Result<Built> select(std::string_view table, const Columns& columns, const base::Dictionary& condition,
                           const std::optional<std::string>& orderColumn, int32_t order, int32_t limit) {
    // Checked before the columns so that a bad table name is the error reported, although
    // onPickedRows checks it again.
    BASE_TRY(checkTable(table));
    BASE_TRY_ASSIGN(std::string columnList, columnText(columns));
    BASE_TRY_ASSIGN(Built built, onPickedRows("SELECT " + columnList + " FROM ", table, condition));
    if (orderColumn) {
        if (!isIdentifier(*orderColumn))
            return refused("order column", *orderColumn);
        built.sql += " ORDER BY " + *orderColumn + (order == 1 ? " DESC" : " ASC");
    }
    built.sql += limitText(limit);
    return built;
}

base::Result<Built> groupedSelect(std::string_view table, const Columns& columns, const base::Dictionary& condition,
                                  const base::Dictionary* orderColumns, const std::optional<std::string>& groupColumn,
                                  int32_t limit) {
    BASE_TRY(checkTable(table));
    BASE_TRY_ASSIGN(std::string columnList, columnText(columns));
    BASE_TRY_ASSIGN(Built built, onPickedRows("SELECT " + columnList + " FROM ", table, condition));
    if (groupColumn) {
        if (!isIdentifier(*groupColumn))
            return refused("group column", *groupColumn);
        // SQL wants GROUP BY after WHERE and before ORDER BY, so this must be appended before the
        // order clause and the limit.
        built.sql += " GROUP BY " + *groupColumn;
    }
    BASE_TRY_ASSIGN(std::string orderClause, groupedOrder(columns, orderColumns, groupColumn));
    built.sql += orderClause + limitText(limit);
    return built;
}

base::Result<Built> count(std::string_view table, const base::Dictionary& condition) {
    return onPickedRows("SELECT COUNT(*) FROM ", table, condition);
}

base::Result<Built> sum(std::string_view table, std::string_view column, const base::Dictionary& condition) {
    BASE_TRY(checkTable(table));
    // The column becomes part of the head, which onPickedRows does not check.
    if (!isIdentifier(column))
        return refused("column", column);
    return onPickedRows("SELECT SUM(" + std::string(column) + ") FROM ", table, condition);
}

base::Result<Built> insert(std::string_view table, const base::Dictionary& values) {
    BASE_TRY(checkTable(table));
    // A column given twice ("n" and "n+") keeps its last value, as one
    // dictionary entry per column would.
    base::Dictionary byColumn;
    for (const auto& [key, value] : values) {
        std::string_view column = splitOperator(key).first;
        if (!isIdentifier(column))
            return refused("column", column);
        byColumn.set(std::string(column), value);
    }
    Built built;
    std::vector<std::string> columns;
    std::vector<std::string> placeholders;
    for (const auto& [column, value] : byColumn) {
        columns.push_back(column);
        // The column name doubles as the parameter name. That needs no Parameters object, since
        // byColumn holds each column once and an identifier is also a valid parameter name.
        placeholders.push_back(":" + column);
        built.parameters.emplace_back(column, value);
    }
    built.sql = "INSERT INTO " + std::string(table) + " (" + joined(columns, ",") + ") VALUES (" +
                joined(placeholders, ",") + ")";
    return built;
}

base::Result<Built> update(std::string_view table, const base::Dictionary& values, const base::Dictionary& condition) {
    BASE_TRY(checkTable(table));
    Built built;
    Parameters parameters(built);
    std::vector<std::string> pieces;
    int number = 1;
    for (const auto& [key, value] : values) {
        auto [column, op] = splitOperator(key);
        if (!isIdentifier(column))
            return refused("column", column);
        // The "c" prefix keeps assigned values (c1, c2) apart from the condition's plain numbers
        // and from the "p" fallback names.
        std::string placeholder = parameters.bind("c" + std::to_string(number++), value);
        std::string target(column);
        // "level+" becomes "level=level+:c1", so the database does the arithmetic on the stored
        // value; plain "level" becomes "level=:c1".
        pieces.push_back(op.empty() ? target + "=" + placeholder
                                    : target + "=" + target + std::string(op) + placeholder);
    }
    // Uses the same Parameters as the assignments, since both halves bind into one statement.
    BASE_TRY_ASSIGN(std::string whereClause, whereText(condition, 1, parameters));
    built.sql = "UPDATE " + std::string(table) + " SET " + joined(pieces, ",") + " WHERE " + whereClause;
    return built;
}

base::Result<Built> remove(std::string_view table, const base::Dictionary& condition) {
    // An empty condition turns into (1=1), so the statement then deletes every row of the table.
    return onPickedRows("DELETE FROM ", table, condition);
}

void describe(const base::Dictionary& dictionary, std::string& out) {
    // The entry count and the key lengths mark where each part ends. A dictionary with "uid" = 7
    // is written as "{1:K3:uidI1:7}".
    out += "{" + std::to_string(dictionary.count()) + ":";
    for (const auto& [key, item] : dictionary) {
        out += 'K' + std::to_string(key.size()) + ':' + key;
        describe(item, out);
    }
    out += '}';
}

void describe(const base::Value& value, std::string& out) {
    // The length prefix keeps neighbouring texts apart: "ab", "c" gives S2:abS1:c, while "a", "bc"
    // gives S1:aS2:bc.
    auto text = [&](char tag, std::string_view s) {
        out += tag;
        out += std::to_string(s.size());
        out += ':';
        out += s;
    };
    switch (value.kind()) {
    case base::Value::Kind::Nothing:
        out += 'N';
        break;
    case base::Value::Kind::Null:
        out += 'Z';
        break;
    case base::Value::Kind::Bool:
        out += value.boolValue() ? "B1" : "B0";
        break;
    case base::Value::Kind::Int:
        // The tag separates kinds that print alike: the integer 1 is I1:1, the double 1 is D1:1
        // and the text "1" is S1:1.
        text('I', std::to_string(value.int64Value()));
        break;
    case base::Value::Kind::Double:
        text('D', exactText(value.doubleValue()));
        break;
    case base::Value::Kind::String:
        text('S', *value.string());
        break;
    case base::Value::Kind::Data:
        text('X', std::string_view(reinterpret_cast<const char*>(value.data()->data()), value.data()->size()));
        break;
    case base::Value::Kind::Date:
        text('T', exactText(value.date()->absoluteSeconds()));
        break;
    case base::Value::Kind::Array:
        out += "[" + std::to_string(value.array()->count()) + ":";
        for (const base::Value& item : *value.array())
            describe(item, out);
        out += ']';
        break;
    case base::Value::Kind::Dictionary:
        describe(*value.dictionary(), out);
        break;
    case base::Value::Kind::Object:
        if (auto compare = value.objectAs<ZQCDBCompare>()) {
            // The operator is part of the key, so ">" and ">=" on the same value do not share one.
            text('C', compare->symbol);
            describe(compare->value, out);
        } else {
            // Other objects never bind; their kind alone keeps keys distinct.
            text('O', value.object()->classInfo().name());
        }
        break;
    }
}

} // namespace ZQCDBStatement

base::Value ZQCDBCompare::make(std::string_view symbol, base::Value value) {
    // whereText copies the symbol into the SQL without a further check, so comparisons made here
    // are held to the listed operators at this point. Any other symbol gives an empty Value.
    if (std::find(ZQCDBStatement::kSymbols.begin(), ZQCDBStatement::kSymbols.end(), symbol) ==
        ZQCDBStatement::kSymbols.end())
        return {};
    auto compare = std::make_shared<ZQCDBCompare>();
    compare->symbol = std::string(symbol);
    compare->value = std::move(value);
    return base::Value(compare);
}
