#include "mxp/core/storage/MXPStorageSqliteConnection.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/AppHome.h"

#include <algorithm>

namespace {

base::Result<bool> readSchemaTable(base::SqliteDatabase& database) {
    BASE_TRY_ASSIGN(auto statement, database.prepare("SELECT count(*) FROM sqlite_master"));
    return statement.step();
}

} // namespace

MXPStorageSqliteConnection::MXPStorageSqliteConnection() {
    open();
    // Opening reads nothing; reading the schema finds a file that is no
    // database, or is cut short, before any table is made in it.
    auto checked = database_ ? readSchemaTable(*database_) : base::Result<bool>(*openError_);
    if (!checked.ok() && base::SqliteDatabase::isDamage(checked.error()))
        startAfresh(checked.error());
}

std::filesystem::path MXPStorageSqliteConnection::getDatabasePath() {
    return base::AppHome::current()->documents() / "data.db";
}

void MXPStorageSqliteConnection::open() {
    statements_.clear();
    auto opened = base::SqliteDatabase::open(getDatabasePath());
    if (opened.ok()) {
        database_.emplace(std::move(opened).value());
        openError_.reset();
        return;
    }
    MXP_WARNING(-1, "storage database not opened: %@", opened.error().localizedDescription());
    openError_.emplace(std::move(opened).error());
}

bool MXPStorageSqliteConnection::startAfresh(const base::Error& damage) {
    statements_.clear();
    database_.reset();
    auto moved = base::SqliteDatabase::moveAside(getDatabasePath());
    if (!moved.ok()) {
        MXP_WARNING(-1, "storage database damaged (%@) and not moved aside: %@", damage.localizedDescription(),
                    moved.error().localizedDescription());
        open();
        return false;
    }
    MXP_WARNING(-1, "storage database damaged (%@), moved aside to %@; starting afresh", damage.localizedDescription(),
                moved.value().filename().string());
    open();
    if (!database_)
        return false;
    for (const auto& [name, setUp] : schema_) {
        if (auto status = setUp(*database_); !status.ok())
            MXP_WARNING(-1, "storage schema %@ not set up again: %@", name, status.error().localizedDescription());
    }
    return true;
}

base::Status MXPStorageSqliteConnection::setUpSchema(const std::string& name, SetUp setUp) {
    return withDatabase([&](base::SqliteDatabase& database) -> base::Status {
        BASE_TRY(setUp(database));
        bool known =
            std::any_of(schema_.begin(), schema_.end(), [&](const auto& entry) { return entry.first == name; });
        if (!known)
            schema_.emplace_back(name, std::move(setUp));
        return base::okStatus();
    });
}

base::Result<base::SqliteStatement*> MXPStorageSqliteConnection::cachedStatement(base::SqliteDatabase& database, const std::string& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        BASE_TRY_ASSIGN(auto statement, database.prepare(sql));
        found = statements_.emplace(sql, std::move(statement)).first;
    }
    // Every use ends in its reset guard, so a kept statement is ready as it is.
    return &found->second;
}
