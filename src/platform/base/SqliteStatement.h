#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace base {

// A prepared statement of a SqliteDatabase; it must not outlive its
// database. Parameters are numbered from 1, result columns from 0, as SQLite
// numbers them.
class SqliteStatement {
public:
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    ~SqliteStatement();

    Status bindInt64(int index, int64_t value);
    Status bindDouble(int index, double value);
    Status bindText(int index, std::string_view value);
    // Binds the text without a copy: it must stay alive and unchanged until
    // the statement is reset, which drops the binding (a key the caller holds
    // across a guarded step, say).
    Status bindTextInPlace(int index, std::string_view value);
    Status bindBlob(int index, std::span<const uint8_t> value);
    Status bindNull(int index);
    // Binds by the value's kind: nothing and the null marker as NULL, booleans
    // as 0 / 1, dates as their absolute seconds. Collections and objects have
    // no column form and fail with kInvalidArgument.
    Status bind(int index, const Value& value);
    // The index of a named parameter (":name" written with its prefix), or 0
    // when the statement has no such parameter.
    int parameterIndex(const std::string& name) const;

    // Runs to the next row: true while there is a row to read, false once done.
    Result<bool> step();

    int columnCount() const;
    std::string columnName(int column) const;
    bool columnIsNull(int column) const;
    int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    Data columnBlob(int column) const;
    // The same bytes without a copy, valid until the next step or reset.
    std::span<const uint8_t> columnBlobView(int column) const;
    // The column in its stored kind: integer, double, text, data, or the null
    // marker for SQL NULL.
    Value columnValue(int column) const;

    // Makes the statement ready to run again, without its bindings.
    void reset();

    // Resets the statement when it goes out of scope, so a prepared statement
    // kept for reuse never stays open on an early return.
    class ResetGuard {
    public:
        explicit ResetGuard(SqliteStatement& statement) : statement_(&statement) {}
        ~ResetGuard() { statement_->reset(); }
        ResetGuard(const ResetGuard&) = delete;
        ResetGuard& operator=(const ResetGuard&) = delete;

    private:
        SqliteStatement* statement_;
    };
    [[nodiscard]] ResetGuard resetGuard() { return ResetGuard(*this); }

private:
    friend class SqliteDatabase;
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    Status check(int resultCode) const;

    sqlite3_stmt* statement_;
};

} // namespace base
