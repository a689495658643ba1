#pragma once

#include "platform/base/Result.h"
#include "platform/base/SqliteStatement.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;

namespace base {

// One connection to a SQLite database file.
//
// A connection belongs to one thread or serial queue at a time: the store
// that opens it runs every statement on its own queue. The connection is
// opened serialized as a safety net, but interleaved statements from two
// threads would still see each other's row ids and transactions.
//
// Every value reaches SQL through a bound parameter. Table and column names
// are written in code; a name that comes from elsewhere goes through
// quoteIdentifier, which refuses anything but a plain identifier.
class SqliteDatabase {
public:
    static constexpr const char* kErrorDomain = "sqlite";
    // How long a statement waits for another connection's lock before it
    // fails with SQLITE_BUSY. Every connection is opened with it.
    static constexpr std::chrono::milliseconds kBusyTimeout{5000};

    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly };

    // Undoes the transaction when it goes out of scope uncommitted. The
    // database must stay where it is while one is open.
    class Transaction {
    public:
        Transaction(Transaction&& other) noexcept : database_(std::exchange(other.database_, nullptr)) {}
        Transaction& operator=(Transaction&&) = delete;
        ~Transaction();
        Status commit();

    private:
        friend class SqliteDatabase;
        explicit Transaction(SqliteDatabase& database) : database_(&database) {}
        SqliteDatabase* database_;
    };

    // A file it creates is private (0600), and so are its journals.
    static Result<SqliteDatabase> open(const std::filesystem::path& path, Mode mode = Mode::ReadWriteCreate);
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    ~SqliteDatabase();

    // Statements still alive keep the file open until they are destroyed.
    void close();
    bool isOpen() const { return database_ != nullptr; }

    // Runs fixed SQL (schema, pragmas); never build it from outside text.
    Status exec(std::string_view sql);
    Result<SqliteStatement> prepare(std::string_view sql);

    Status begin();
    Status commit();
    Status rollback();
    [[nodiscard]] Result<Transaction> transaction();
    // Whether a transaction is open (SQLite ends one by itself after some
    // failures).
    bool inTransaction() const;

    int64_t lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int64_t changes() const;
    // The schema version kept in the file, for migrations.
    Result<int> userVersion();
    Status setUserVersion(int version);
    void setBusyTimeout(std::chrono::milliseconds timeout);

    // True for the failures that mean the file itself is damaged: "file is
    // not a database" and "database disk image is malformed". Busy, locked,
    // read-only, full or I/O failures never are; the data may still be good.
    static bool isDamage(const Error& error);
    // Moves a damaged database file and its journal companions (-journal,
    // -wal, -shm) beside it, to the first "<stem>-damaged-<n><extension>"
    // that no earlier copy holds, companions keeping SQLite's suffixes. The
    // file must be closed. Returns where the file went.
    static Result<std::filesystem::path> moveAside(const std::filesystem::path& path);
    // Puts the closed database at `fresh` in the damaged file's place; the
    // damaged file stays whole under the name moveAside() gives, its journal
    // companions with it. The switch itself is one rename, so a process
    // killed on the way leaves either the damaged file in place (kept aside
    // once, however often this is tried again) or the fresh one. Returns
    // where the damaged file is kept.
    static Result<std::filesystem::path> replaceDamaged(const std::filesystem::path& path,
                                                        const std::filesystem::path& fresh);

    static bool isValidIdentifier(std::string_view name);
    // True for a word SQLite reserves ("key", "order"), which names nothing
    // unless quoted.
    static bool isKeyword(std::string_view name);
    // The name in double quotes, or kInvalidArgument unless it is a plain
    // identifier ([A-Za-z_][A-Za-z0-9_]*).
    static Result<std::string> quoteIdentifier(std::string_view name);

private:
    friend class SqliteStatement;
    explicit SqliteDatabase(sqlite3* database) : database_(database) {}
    // The connection's error for a failed call, in the sqlite domain with
    // SQLite's primary result code.
    static Error makeError(sqlite3* database, int resultCode);
    Status check(int resultCode) const;

    sqlite3* database_;
};

} // namespace base
