#pragma once

#include "durability/CrashHarness.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace zqtest::durability {

// Every store the client keeps on disk, each behind its adapter: the user
// defaults (a suite of its own, and the standard defaults through the
// framework's configuration namespace), MXPStorage on both engines, MXPCache's
// file level, the application database's login, purchase, forum-draft and
// gift-send tables, the account's IM database, the passport's sealed records in the keychain and its page
// cache, and the atomic file write.
std::vector<std::shared_ptr<StoreAdapter>> allStores();
// The stores kept in one database file (databaseFile()), for the damage cases.
std::vector<std::shared_ptr<StoreAdapter>> databaseStores();
// The stores of a folder of checked files (keptFolder()), for the damage cases.
std::vector<std::shared_ptr<StoreAdapter>> keptFileStores();
// The atomic-write store's folder under the current app home; its adapter is
// the last of allStores().
std::filesystem::path atomicWriteFolder();

} // namespace zqtest::durability
