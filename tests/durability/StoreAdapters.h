#pragma once

#include "durability/CrashHarness.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace zqtest::durability {

// Every store the client keeps on disk, each behind its adapter: the user
// defaults (a suite of its own, and the standard defaults through the
// framework's configuration namespace), MXPStorage on both engines, MXPCache's
// file level, the application database's login, purchase and forum-draft
// tables and the atomic file write.
std::vector<std::shared_ptr<StoreAdapter>> allStores();
// The stores kept in one database file (databaseFile()), for the damage cases.
std::vector<std::shared_ptr<StoreAdapter>> databaseStores();
// The atomic-write store's folder under the current app home; its adapter is
// the last of allStores().
std::filesystem::path atomicWriteFolder();

} // namespace zqtest::durability
