/*
 * Wraps one SQLite connection handle: opening, running and preparing SQL, scoped transactions, and
 * swapping a damaged file for a fresh one. A null handle means closed; exec() and prepare() then
 * return an error, and the transaction and version calls inherit that because they go through
 * those two. SQLite result codes become Error values in makeError(), which reduces them to the
 * primary code that isDamage() compares. The two recovery functions work on paths, not on a
 * connection, and depend on the order of their file operations, so that a cut-short run leaves
 * something to resume from.
 */
#include "platform/base/SqliteDatabase.h"

#include "platform/base/FileDescriptor.h"
#include "platform/base/FileManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

Error closedError() {
    return Error(SqliteDatabase::kErrorDomain, SQLITE_MISUSE,
                 Dictionary::create({{Error::kLocalizedDescriptionKey, "database is closed"}}));
}

constexpr const char* kSqliteCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// The suffix goes after the whole name, extension included, as SQLite does it: store.db has
// store.db-wal.
std::filesystem::path sqliteCompanion(const std::filesystem::path& path, const char* suffix) {
    return std::filesystem::path(path.native() + suffix);
}

// Free when neither the copy nor any companion of it exists.
bool isUnusedDamagedName(const std::filesystem::path& path) {
    return !FileManager::exists(path) &&
           std::none_of(std::begin(kSqliteCompanionSuffixes), std::end(kSqliteCompanionSuffixes),
                        [&](const char* suffix) { return FileManager::exists(sqliteCompanion(path, suffix)); });
}

// SQLite makes a new database file 0644 less the umask, and its journals
// take the file's mode: the file is made here first, private, so the
// database and everything beside it are the user's alone.
void createPrivately(const std::filesystem::path& path) {
    const std::string& name = path.native();
    // SQLite can take these names for something other than a plain file, so none is created under
    // them.
    if (name.empty() || name == ":memory:" || name.starts_with("file:"))
        return;
    // O_EXCL leaves an existing file and its mode alone. A failure is ignored here, since
    // sqlite3_open_v2 reports a path that cannot be opened.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FileIo::kPrivateMode);
    if (fd >= 0)
        ::close(fd);
}

// For /data/store.db and n = 2 this gives /data/store-damaged-2.db.
std::filesystem::path damagedName(const std::filesystem::path& path, int n) {
    return path.parent_path() / (path.stem().string() + "-damaged-" + std::to_string(n) + path.extension().string());
}

std::filesystem::path unusedDamagedName(const std::filesystem::path& path) {
    for (int n = 1;; ++n) {
        auto name = damagedName(path, n);
        if (isUnusedDamagedName(name))
            return name;
    }
}

// A copy kept aside by an earlier attempt that was cut short: a link to the
// very file.
std::optional<std::filesystem::path> earlierLinkOf(const std::filesystem::path& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0)
        return std::nullopt;
    // Numbers are tried from 1 up to the first unused one, so a link numbered beyond a gap is not
    // found.
    for (int n = 1;; ++n) {
        auto name = damagedName(path, n);
        if (isUnusedDamagedName(name))
            return std::nullopt;
        struct stat copy {};
        // Same device and inode means the same file under two names; a separate file with equal
        // contents does not match.
        if (::stat(name.c_str(), &copy) == 0 && copy.st_dev == file.st_dev && copy.st_ino == file.st_ino)
            return name;
    }
}

// Companions first: a journal left behind would be played into the fresh
// database that takes the file's place.
Status moveCompanions(const std::filesystem::path& path, const std::filesystem::path& target) {
    for (const char* suffix : kSqliteCompanionSuffixes) {
        // Absent companions are skipped, so a repeated call moves only what is still there.
        if (FileManager::exists(sqliteCompanion(path, suffix)))
            BASE_TRY(FileManager::move(sqliteCompanion(path, suffix), sqliteCompanion(target, suffix)));
    }
    return okStatus();
}

bool isBlankTail(std::string_view tail) {
    // A trailing comment is not blank, so "SELECT 1; -- x" counts as more than one statement. The
    // cast matters because isspace is undefined for negative char values.
    return std::all_of(tail.begin(), tail.end(), [](char c) { return c == ';' || std::isspace((unsigned char)c); });
}

} // namespace

Error SqliteDatabase::makeError(sqlite3* database, int resultCode) {
    // The connection describes its latest call, so this must run before anything else uses the
    // handle.
    const char* message = database ? sqlite3_errmsg(database) : sqlite3_errstr(resultCode);
    auto userInfo = Dictionary::create({{Error::kLocalizedDescriptionKey, message}});
    userInfo->set("extendedCode", database ? sqlite3_extended_errcode(database) : resultCode);
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, becomes 267 & 0xff = 11,
    // SQLITE_CORRUPT.
    return Error(kErrorDomain, resultCode & 0xff, std::move(userInfo));
}

bool SqliteDatabase::inTransaction() const {
    return database_ && sqlite3_get_autocommit(database_) == 0;
}

Result<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& path, Mode mode) {
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    if (mode == Mode::ReadWriteCreate)
        createPrivately(path);
    sqlite3* database = nullptr;
    int resultCode = sqlite3_open_v2(path.c_str(), &database, flags, nullptr);
    if (resultCode != SQLITE_OK) {
        // The message belongs to the handle, so it is read before the close. SQLite usually hands
        // back a handle even when opening fails, and it must still be closed.
        Error error = makeError(database, resultCode);
        sqlite3_close_v2(database);
        return error;
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, static_cast<int>(kBusyTimeout.count()));
    return SqliteDatabase(database);
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : database_(std::exchange(other.database_, nullptr)) {
}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    // Without this test a self-move would close the connection it is meant to keep.
    if (this != &other) {
        close();
        database_ = std::exchange(other.database_, nullptr);
    }
    return *this;
}

SqliteDatabase::~SqliteDatabase() {
    close();
}

// May be called again: the handle is null after the first call, and closing null does nothing.
void SqliteDatabase::close() {
    // The _v2 form defers the close until the last statement is finalized
    // instead of failing while statements are alive.
    sqlite3_close_v2(std::exchange(database_, nullptr));
}

Status SqliteDatabase::check(int resultCode) const {
    // SQLITE_ROW and SQLITE_DONE would count as failures here, so step results do not belong in
    // this check.
    if (resultCode == SQLITE_OK)
        return okStatus();
    return makeError(database_, resultCode);
}

Status SqliteDatabase::exec(std::string_view sql) {
    if (!database_)
        return closedError();
    // sqlite3_exec needs a terminated string, which a string_view does not promise. It stops at
    // the first failing statement; outside a transaction, earlier ones keep their effect.
    return check(sqlite3_exec(database_, std::string(sql).c_str(), nullptr, nullptr, nullptr));
}

Result<SqliteStatement> SqliteDatabase::prepare(std::string_view sql) {
    if (!database_)
        return closedError();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    BASE_TRY(check(sqlite3_prepare_v2(database_, sql.data(), static_cast<int>(sql.size()), &statement, &tail)));
    // Wrapped before the check so that a refused statement still has an owner. Empty or
    // comment-only SQL compiles without error to a null handle, which the check also refuses.
    SqliteStatement prepared(statement);
    // One statement per call: text after it would be silently dropped.
    if (!statement || !isBlankTail(std::string_view(tail, sql.data() + sql.size() - tail)))
        return Error(kErrorDomain, SQLITE_MISUSE,
                     Dictionary::create({{Error::kLocalizedDescriptionKey, "expected exactly one statement"}}));
    return prepared;
}

Status SqliteDatabase::begin() {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not at
    // the first write after some reads. Transactions do not nest: a second BEGIN fails.
    return exec("BEGIN IMMEDIATE");
}

Status SqliteDatabase::commit() {
    return exec("COMMIT");
}

Status SqliteDatabase::rollback() {
    return exec("ROLLBACK");
}

Result<SqliteDatabase::Transaction> SqliteDatabase::transaction() {
    BASE_TRY(begin());
    return Transaction(*this);
}

SqliteDatabase::Transaction::~Transaction() {
    // The pointer is null after a commit or a move. Autocommit is back on if SQLite already ended
    // the transaction, and ROLLBACK would then fail.
    if (database_ && database_->isOpen() && !sqlite3_get_autocommit(database_->database_))
        (void)database_->rollback();
}

Status SqliteDatabase::Transaction::commit() {
    if (!database_)
        return Error(kErrorDomain, SQLITE_MISUSE,
                     Dictionary::create({{Error::kLocalizedDescriptionKey, "transaction already finished"}}));
    BASE_TRY(database_->commit());
    // Cleared only after success: a failed commit, such as a busy one, can be retried, and
    // otherwise the destructor rolls back.
    database_ = nullptr;
    return okStatus();
}

int64_t SqliteDatabase::lastInsertRowId() const {
    return database_ ? sqlite3_last_insert_rowid(database_) : 0;
}

int64_t SqliteDatabase::changes() const {
    return database_ ? sqlite3_changes64(database_) : 0;
}

Result<int> SqliteDatabase::userVersion() {
    BASE_TRY_ASSIGN(auto statement, prepare("PRAGMA user_version"));
    BASE_TRY_ASSIGN(bool hasRow, statement.step());
    return hasRow ? static_cast<int>(statement.columnInt64(0)) : 0;
}

Status SqliteDatabase::setUserVersion(int version) {
    // Pragmas take no parameters; the text is built from an integer only.
    return exec("PRAGMA user_version = " + std::to_string(version));
}

void SqliteDatabase::setBusyTimeout(std::chrono::milliseconds timeout) {
    if (database_)
        sqlite3_busy_timeout(database_, static_cast<int>(timeout.count()));
}

bool SqliteDatabase::isDamage(const Error& error) {
    return error.is(kErrorDomain, SQLITE_NOTADB) || error.is(kErrorDomain, SQLITE_CORRUPT);
}

Result<std::filesystem::path> SqliteDatabase::moveAside(const std::filesystem::path& path) {
    // Chosen once, before anything moves: a companion moved there makes the name count as used,
    // and a second search would give the next number.
    const auto target = unusedDamagedName(path);
    BASE_TRY(moveCompanions(path, target));
    BASE_TRY(FileManager::move(path, target));
    return target;
}

Result<std::filesystem::path> SqliteDatabase::replaceDamaged(const std::filesystem::path& path,
                                                             const std::filesystem::path& fresh) {
    {
        // The fresh file's pages reach the disk before it takes the name.
        FileDescriptor fd(::open(fresh.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd.valid() || ::fsync(fd.get()) != 0)
            return Error::make(Error::kIo, "cannot sync " + fresh.string() + ": " + std::strerror(errno));
    }
    // A run killed between the link and the rename leaves both names on one file; reusing that
    // name avoids a second copy.
    auto kept = earlierLinkOf(path);
    const auto target = kept ? *kept : unusedDamagedName(path);
    BASE_TRY(moveCompanions(path, target));
    if (!kept && ::link(path.c_str(), target.c_str()) != 0) {
        // Without hard links the file moves first, and a kill before the
        // rename below leaves no database in its place (the copy stays).
        BASE_TRY(FileManager::move(path, target));
    }
    // The rename replaces the name in one step, while the damaged data lives on under the target
    // name. Both paths must be on one filesystem.
    if (::rename(fresh.c_str(), path.c_str()) != 0)
        return Error::make(Error::kIo, "cannot rename " + fresh.string() + ": " + std::strerror(errno));
    // Syncing the folder makes the rename itself durable. A bare name like store.db has an empty
    // parent, which stands for the current folder.
    FileIo::syncFolder(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
    return target;
}

bool SqliteDatabase::isValidIdentifier(std::string_view name) {
    auto isLetter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    // Only ASCII passes, whatever the locale: "_2fa" is accepted, "2fa" and the empty name are
    // not.
    return !name.empty() && isLetter(name.front()) &&
           std::all_of(name.begin(), name.end(), [&](char c) { return isLetter(c) || (c >= '0' && c <= '9'); });
}

bool SqliteDatabase::isKeyword(std::string_view name) {
    return sqlite3_keyword_check(name.data(), static_cast<int>(name.size())) != 0;
}

Result<std::string> SqliteDatabase::quoteIdentifier(std::string_view name) {
    // A name that passes holds no double quote, so the quoting below needs no escaping.
    if (!isValidIdentifier(name))
        return Error::make(Error::kInvalidArgument, "not a plain SQL identifier: " + std::string(name));
    // Quoted, a plain identifier that happens to be a keyword ("key", "order")
    // still names the table.
    return "\"" + std::string(name) + "\"";
}

} // namespace base
