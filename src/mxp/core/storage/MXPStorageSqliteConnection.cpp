#include "mxp/core/storage/MXPStorageSqliteConnection.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/AppHome.h"

MXPStorageSqliteConnection::MXPStorageSqliteConnection() {
    auto opened = base::SqliteDatabase::open(getDatabasePath());
    if (opened.ok()) {
        database_.emplace(std::move(opened).value());
        return;
    }
    MXP_WARNING(-1, "storage database not opened: %@", opened.error().localizedDescription());
    openError_.emplace(std::move(opened).error());
}

std::filesystem::path MXPStorageSqliteConnection::getDatabasePath() {
    return base::AppHome::current()->documents() / "data.db";
}
