/*
 * Checks the SQL text and the bound parameters that the statement builders return, without opening
 * a database. Each case gives a table, columns and a condition dictionary to a builder, which
 * answers with a Result: either a Built holding text and parameters, or an error. Values leave the
 * text as named placeholders, while table and column names are written into it directly, which is
 * why names have refusal tests of their own. The last two tests cover placeholder names that must
 * stay distinct and the text that describes a value.
 */
#include "app/database/ZQCDBStatement.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Parameters = std::vector<std::pair<std::string, base::Value>>;

using zqtest::dict;

// Wraps the items in an array value, which a condition reads as alternatives joined by OR.
base::Value list(std::initializer_list<base::Value> items) {
    return base::Value(base::Array::create(items));
}

// A plain condition value is named by its key's position, starting at 1. The items of a list or
// nested dictionary start at 100 times that position: a list under the first key gives 100 and
// 101, a dictionary under the second gives 200 and 201. Updates name their new values c1, c2 and
// so on, so cmd can be both set and tested in one statement: c1 holds the new value and 1 the
// condition's.
TEST(ZQCDBStatement, GoldenStatementTextsAndParameters) {
    struct Case {
        const char* name;
        // Built while the table below is initialised, so every builder has run before the loop
        // checks the first case.
        base::Result<ZQCDBStatement::Built> built;
        const char* sql;
        Parameters parameters;
    };
    base::Dictionary none;
    // A limit of 0 or -1 adds no LIMIT, and without an order column the direction is ignored, even
    // 7. Keys prefixed with OR move behind the plain ones but keep their numbers, hence gid=:2
    // before uid=:1.
    const Case kCases[] = {
        {"empty condition, all columns, no limit",
         ZQCDBStatement::select("t", std::nullopt, none, {}, 0, -1),
         "SELECT * FROM t WHERE (1=1)",
         {}},
        {"columns, descending order, limit",
         ZQCDBStatement::select("t", std::vector<std::string>{"a", "b"}, *dict({{"uid", 1}}), "a", 1, 5),
         "SELECT a,b FROM t WHERE (uid=:1) ORDER BY a DESC LIMIT 5",
         {{"1", 1}}},
        {"comparison keys",
         ZQCDBStatement::select("t", std::vector<std::string>{}, *dict({{"msgid<", 9}, {"ustatus!=", 1}}), {}, 7, 0),
         "SELECT * FROM t WHERE (msgid<:1 AND ustatus!=:2)",
         {{"1", 9}, {"2", 1}}},
        {"OR prefix in any case, by key order",
         ZQCDBStatement::remove("t", *dict({{"oR uid", 1}, {"gid", 2}})),
         "DELETE FROM t WHERE (gid=:2 OR uid=:1)",
         {{"1", 1}, {"2", 2}}},
        {"a list of alternatives",
         ZQCDBStatement::count("t", *dict({{"uid", list({1, 2})}})),
         "SELECT COUNT(*) FROM t WHERE ((uid=:100 OR uid=:101))",
         {{"100", 1}, {"101", 2}}},
        {"a typed comparison in a list",
         ZQCDBStatement::count("t", *dict({{"n", list({ZQCDBCompare::make(">=", 5), ZQCDBCompare::make("<=", 5)})}})),
         "SELECT COUNT(*) FROM t WHERE ((n>=:100 OR n<=:101))",
         {{"100", 5}, {"101", 5}}},
        {"a text that looks like a comparison stays a value",
         ZQCDBStatement::remove("t", *dict({{"uid", list({"!=0"})}})),
         "DELETE FROM t WHERE ((uid=:100))",
         {{"100", "!=0"}}},
        {"a nested condition",
         ZQCDBStatement::sum("t", "n", *dict({{"a", 1}, {"OR x", dict({{"b", 2}, {"c>", 3}})}})),
         "SELECT SUM(n) FROM t WHERE (a=:1 OR (b=:200 AND c>:201))",
         {{"1", 1}, {"200", 2}, {"201", 3}}},
        {"an id text in a condition binds as its number, others as they are",
         ZQCDBStatement::count("t", *dict({{"uid", "42"}, {"gid", "042"}, {"tag", "4x"}})),
         "SELECT COUNT(*) FROM t WHERE (uid=:1 AND gid=:2 AND tag=:3)",
         {{"1", 42}, {"2", "042"}, {"3", "4x"}}},
        {"insert strips the update operator",
         ZQCDBStatement::insert("t", *dict({{"failed_count+", 1}, {"cmd", 5}})),
         "INSERT INTO t (failed_count,cmd) VALUES (:failed_count,:cmd)",
         {{"failed_count", 1}, {"cmd", 5}}},
        {"update with an operator",
         ZQCDBStatement::update("t", *dict({{"cmd", 5}, {"failed_count+", 1}}), *dict({{"cmd", 5}})),
         "UPDATE t SET cmd=:c1,failed_count=failed_count+:c2 WHERE (cmd=:1)",
         {{"c1", 5}, {"c2", 1}, {"1", 5}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // value() may be read only after this check; a refused statement ends the test here with
        // its error.
        ASSERT_TRUE(c.built.ok()) << c.built.error().localizedDescription();
        EXPECT_EQ(c.built.value().sql, c.sql);
        // The order counts too: parameters follow their numbering, not their place in the text.
        EXPECT_EQ(c.built.value().parameters, c.parameters);
    }
}

TEST(ZQCDBStatement, GroupedOrderTakesListedColumnsOnly) {
    // The number 1 sorts descending and the text "0" ascending; the null under g gives no
    // direction, so g never appears in ORDER BY.
    auto orders = dict({{"a", 1}, {"b", "0"}, {"g", base::Value::null()}, {"x", 1}});
    struct Case {
        const char* name;
        ZQCDBStatement::Columns columns;
        const char* sql;
    };
    const Case kCases[] = {
        {"no column list: every readable key", std::nullopt,
         "SELECT * FROM t WHERE (1=1) GROUP BY g ORDER BY  a DESC , b ASC , x DESC"},
        {"listed or the group column", std::vector<std::string>{"b", "g"},
         "SELECT b,g FROM t WHERE (1=1) GROUP BY g ORDER BY  b ASC"},
        {"none listed", std::vector<std::string>{"q"}, "SELECT q FROM t WHERE (1=1) GROUP BY g"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // With the columns b and g, the orders for a and x are dropped and only b ASC remains;
        // with q alone the whole ORDER BY goes.
        auto built = ZQCDBStatement::groupedSelect("t", c.columns, base::Dictionary(), orders.get(), "g", 0);
        ASSERT_TRUE(built.ok());
        EXPECT_EQ(built.value().sql, c.sql);
    }
}

TEST(ZQCDBStatement, IdentifiersFromOutsideAreRefused) {
    base::Dictionary none;
    // The empty name is refused as well, also as an order column, where leaving the argument out
    // is allowed.
    const char* kBad[] = {"t; DROP TABLE x", "a b", "1a", "", "a\"", "uid=1 OR 1"};
    for (const char* bad : kBad) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ZQCDBStatement::select(bad, std::nullopt, none, {}, 0, 0).ok());
        EXPECT_FALSE(ZQCDBStatement::select("t", std::vector<std::string>{bad}, none, {}, 0, 0).ok());
        EXPECT_FALSE(ZQCDBStatement::select("t", std::nullopt, *dict({{bad, 1}}), {}, 0, 0).ok());
        EXPECT_FALSE(ZQCDBStatement::select("t", std::nullopt, none, std::string(bad), 1, 0).ok());
        EXPECT_FALSE(ZQCDBStatement::insert("t", *dict({{bad, 1}})).ok());
        EXPECT_FALSE(ZQCDBStatement::update("t", *dict({{bad, 1}}), none).ok());
        // The name behind an OR prefix is checked like any other, so the prefix cannot carry a bad
        // name through.
        EXPECT_FALSE(ZQCDBStatement::remove("t", *dict({{std::string("OR ") + bad, list({1})}})).ok());
    }
    // An operator that is not accepted gives an empty value instead of a comparison.
    EXPECT_FALSE(ZQCDBCompare::make("LIKE", 1).hasValue());
}

// Counting from 100 for the first key, 150 items would reach 249 and run into the 200 and 201 of
// the second key's list. A shared name would bind one value in two places.
TEST(ZQCDBStatement, LongListsNeverShareParameterNames) {
    auto first = base::Array::create();
    for (int i = 0; i < 150; ++i)
        first->add(i);
    auto built = ZQCDBStatement::remove("t", *dict({{"a", base::Value(first)}, {"b", list({1000, 1001})}}));
    ASSERT_TRUE(built.ok());
    std::set<std::string> names;
    for (const auto& [name, value] : built.value().parameters)
        EXPECT_TRUE(names.insert(name).second) << name;
    // 150 names for a and two for b.
    EXPECT_EQ(names.size(), 152u);
}

// Joined by bare commas, both dictionaries of the first check would read 1,2,3. The description
// must also keep the number 1 apart from the text "1", and > apart from >=, yet be equal for equal
// contents held in separate objects.
TEST(ZQCDBStatement, DescriptionsTellAmbiguousJoinsApart) {
    auto key = [](const base::Value& value) {
        std::string out;
        ZQCDBStatement::describe(value, out);
        return out;
    };
    EXPECT_NE(key(base::Value(dict({{"a", "1,2"}, {"b", "3"}}))), key(base::Value(dict({{"a", "1"}, {"b", "2,3"}}))));
    EXPECT_NE(key(base::Value(dict({{"a", 1}}))), key(base::Value(dict({{"a", "1"}}))));
    EXPECT_NE(key(list({ZQCDBCompare::make(">", 1)})), key(list({ZQCDBCompare::make(">=", 1)})));
    EXPECT_EQ(key(base::Value(dict({{"a", 1}}))), key(base::Value(dict({{"a", 1}}))));
}

} // namespace
