#pragma once

#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorageMemoryInner.h"
#include "mxp/core/storage/MXPStorageSqliteConnection.h"
#include "platform/base/UserDefaults.h"
#include "support/TempAppHome.h"

#include <filesystem>

namespace zqtest {

// A fresh app home with its own standard defaults for one test; the storage's
// process-wide state (the database connection, the memory registry, the
// shared cache) starts afresh and is dropped afterwards.
class StorageTestHome {
public:
    StorageTestHome() {
        base::UserDefaults::openStandard(preferences().string());
        restart();
    }
    // What the test left unsaved in the standard defaults is written while
    // its folder still exists: saved at exit instead, it would write after
    // the process has torn down the crypto library its file names need.
    ~StorageTestHome() {
        base::UserDefaults::standard().synchronize();
        restart();
    }
    StorageTestHome(const StorageTestHome&) = delete;
    StorageTestHome& operator=(const StorageTestHome&) = delete;

    // Forgets the storage's process-wide state, as a restart of the
    // application does.
    static void restart() {
        MXPStorageSqliteConnection::resetForTesting();
        MXPStorageMemoryInner::resetForTesting();
        MXPCache::resetSharedCacheForTesting();
    }

    const base::AppHome& home() const { return home_.home(); }
    const std::filesystem::path& root() const { return home_.root(); }
    std::filesystem::path documents() const { return home_.home().documents(); }
    std::filesystem::path preferences() const { return home_.home().library() / "Preferences"; }
    std::filesystem::path defaultsFile() const { return preferences() / "standard.defaults"; }

private:
    TempAppHome home_;
};

} // namespace zqtest
