#pragma once

#include "platform/base/Result.h"
#include "platform/base/Singleton.h"
#include "platform/base/SqliteDatabase.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The one connection to Documents/data.db that every SQLite namespace shares.
// It opens on first use and stays open for the process. Callers on any
// thread take turns through withDatabase(), so the connection is never used
// by two threads at once. resetForTesting() drops the shared connection, so
// the next use opens the database of the app home then current.
//
// The file is a cache of what the service sends, so a damaged one is not
// worth keeping: when SQLite finds it is not a database or is malformed, at
// open or in any statement, the file goes aside as data-damaged-<n>.db and a
// fresh database takes its place, with the tables set up again. Any other
// failure (busy, read-only, disk full) leaves the file alone.
class MXPStorageSqliteConnection : public base::Singleton<MXPStorageSqliteConnection> {
public:
    using SetUp = std::function<base::Status(base::SqliteDatabase&)>;

    static std::filesystem::path getDatabasePath();

    // Runs `work` with the open database while no other caller uses it; when
    // the file could not be opened, returns that failure instead. When `work`
    // finds the file damaged, it runs once more on the fresh database.
    template <class F> auto withDatabase(F&& work) -> decltype(work(std::declval<base::SqliteDatabase&>())) {
        std::lock_guard lock(mutex_);
        if (!database_)
            return *openError_;
        auto result = work(*database_);
        if (result.ok() || !base::SqliteDatabase::isDamage(result.error()) || !startAfresh(result.error()))
            return result;
        return work(*database_);
    }

    // Runs `setUp` (creating a table, say) now and again on every fresh
    // database that replaces a damaged one. A second set-up of the same
    // `name` only runs now.
    base::Status setUpSchema(const std::string& name, SetUp setUp);

    // The statement for `sql`, prepared once per open database and kept for
    // reuse, ready to bind; only for work running inside withDatabase(),
    // which keeps its resetGuard() while it steps, so the statement holds no
    // lock once the work returns and comes back reset to the next use. A fresh database after damage drops every
    // kept statement.
    base::Result<base::SqliteStatement*> cachedStatement(base::SqliteDatabase& database, const std::string& sql);

private:
    friend class base::Singleton<MXPStorageSqliteConnection>;
    MXPStorageSqliteConnection();

    void open();
    // Moves the damaged file aside and opens a fresh one with the schema set
    // up; false, with the damaged file still open, when it cannot be moved.
    bool startAfresh(const base::Error& damage);

    std::mutex mutex_;
    std::optional<base::SqliteDatabase> database_;
    std::optional<base::Error> openError_;
    std::vector<std::pair<std::string, SetUp>> schema_;
    // Declared after database_, so they are finalized before it closes.
    std::unordered_map<std::string, base::SqliteStatement> statements_;
};
