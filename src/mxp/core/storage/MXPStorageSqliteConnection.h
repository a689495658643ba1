#pragma once

#include "platform/base/Result.h"
#include "platform/base/Singleton.h"
#include "platform/base/SqliteDatabase.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// The one connection to Documents/data.db that every SQLite namespace shares.
// It opens on first use and stays open for the process. Callers on any
// thread take turns through withDatabase(), so the connection is never used
// by two threads at once. resetForTesting() drops the shared connection, so
// the next use opens the database of the app home then current.
class MXPStorageSqliteConnection : public base::Singleton<MXPStorageSqliteConnection> {
public:
    static std::filesystem::path getDatabasePath();

    // Runs `work` with the open database while no other caller uses it; when
    // the file could not be opened, returns that failure instead.
    template <class F> auto withDatabase(F&& work) -> decltype(work(std::declval<base::SqliteDatabase&>())) {
        std::lock_guard lock(mutex_);
        if (!database_)
            return *openError_;
        return work(*database_);
    }

private:
    friend class base::Singleton<MXPStorageSqliteConnection>;
    MXPStorageSqliteConnection();

    std::mutex mutex_;
    std::optional<base::SqliteDatabase> database_;
    std::optional<base::Error> openError_;
};
