#include "mxp/core/storage/MXPStorageSqliteInner.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPStorageSqliteConnection.h"
#include "platform/base/Digest.h"
#include "platform/base/SqliteDatabase.h"

#include <algorithm>

namespace {

// The database's complaint goes to the log; keys and values never do.
template <class T> base::Result<T> logged(base::Result<T> result, const char* operation) {
    if (!result.ok())
        MXP_WARNING(-1, "storage %@ failed: %@", std::string(operation), result.error().localizedDescription());
    return result;
}

base::Result<bool> hasRow(MXPStorageSqliteConnection& connection, base::SqliteDatabase& database,
                          const std::string& sql, const std::string& key) {
    BASE_TRY_ASSIGN(auto* statement, connection.cachedStatement(database, sql));
    auto reset = statement->resetGuard();
    BASE_TRY(statement->bindTextInPlace(1, key));
    return statement->step();
}

} // namespace

std::string MXPStorageSqliteInner::tableName(std::string_view nameSpace) {
    // The statements name the table unquoted, so only a plain identifier
    // that is no SQL word may stand there as it is.
    if (base::SqliteDatabase::isValidIdentifier(nameSpace) && !base::SqliteDatabase::isKeyword(nameSpace))
        return std::string(nameSpace);
    return "mxp_" + base::md5Hex(nameSpace);
}

MXPStorageSqliteInner::MXPStorageSqliteInner(std::string nameSpace)
    : nameSpace_(std::move(nameSpace)), table_(tableName(nameSpace_)),
      connection_(MXPStorageSqliteConnection::sharedInstance()), exists_("SELECT 1 FROM " + table_ + " WHERE key = ?"),
      select_("SELECT value FROM " + table_ + " WHERE key = ?"),
      update_("UPDATE " + table_ + " SET value = ? WHERE key = ?"),
      insert_("INSERT INTO " + table_ + " (key, value) VALUES (?, ?)"), delete_("DELETE FROM " + table_ + " WHERE key = ?") {
    // A fresh database that replaces a damaged file gets the table again.
    auto created = connection_->setUpSchema(table_, [table = table_](base::SqliteDatabase& database) -> base::Status {
        BASE_TRY(database.exec("CREATE TABLE IF NOT EXISTS " + table + " (key TEXT, value BLOB)"));
        // Index names are shared by the whole file, so only the first table
        // of a file gets this one; saves keep keys unique by themselves.
        (void)database.exec("CREATE UNIQUE INDEX IF NOT EXISTS key ON " + table + "(key)");
        return base::okStatus();
    });
    (void)logged(std::move(created), "table creation");
}

bool MXPStorageSqliteInner::existObjectForKey(const std::string& key) {
    auto found = connection_->withDatabase(
        [&](base::SqliteDatabase& database) -> base::Result<bool> { return hasRow(*connection_, database, exists_, key); });
    return logged(std::move(found), "look-up").valueOr(false);
}

base::Result<std::optional<base::Data>> MXPStorageSqliteInner::loadObjectForKey(const std::string& key) {
    // The whole value is what follows an empty head.
    return loadObjectAfterHead(key, {});
}

base::Result<std::optional<base::Data>> MXPStorageSqliteInner::loadObjectAfterHead(const std::string& key,
                                                                                   std::span<uint8_t> head) {
    auto loaded =
        connection_->withDatabase([&](base::SqliteDatabase& database) -> base::Result<std::optional<base::Data>> {
            BASE_TRY_ASSIGN(auto* statement, connection_->cachedStatement(database, select_));
            auto reset = statement->resetGuard();
            BASE_TRY(statement->bindTextInPlace(1, key));
            BASE_TRY_ASSIGN(bool row, statement->step());
            if (!row)
                return std::optional<base::Data>();
            auto bytes = statement->columnBlobView(0);
            if (bytes.size() < head.size())
                return std::optional<base::Data>();
            std::copy(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(head.size()), head.begin());
            return std::optional<base::Data>(std::in_place, bytes.begin() + static_cast<ptrdiff_t>(head.size()),
                                             bytes.end());
        });
    return logged(std::move(loaded), "read");
}

base::Status MXPStorageSqliteInner::saveObject(std::span<const uint8_t> bytes, const std::string& key) {
    // One statement in the usual case: the update, which tells by the rows
    // it changed whether the key was there; only a new key needs the insert.
    auto saved = connection_->withDatabase([&](base::SqliteDatabase& database) -> base::Status {
        {
            BASE_TRY_ASSIGN(auto* update, connection_->cachedStatement(database, update_));
            auto reset = update->resetGuard();
            BASE_TRY(update->bindBlob(1, bytes));
            BASE_TRY(update->bindTextInPlace(2, key));
            BASE_TRY(update->step());
            if (database.changes() > 0)
                return base::okStatus();
        }
        BASE_TRY_ASSIGN(auto* insert, connection_->cachedStatement(database, insert_));
        auto reset = insert->resetGuard();
        BASE_TRY(insert->bindTextInPlace(1, key));
        BASE_TRY(insert->bindBlob(2, bytes));
        BASE_TRY(insert->step());
        return base::okStatus();
    });
    return logged(std::move(saved), "write");
}

base::Status MXPStorageSqliteInner::removeObjectForKey(const std::string& key) {
    auto removed = connection_->withDatabase([&](base::SqliteDatabase& database) -> base::Status {
        BASE_TRY_ASSIGN(auto* statement, connection_->cachedStatement(database, delete_));
        auto reset = statement->resetGuard();
        BASE_TRY(statement->bindTextInPlace(1, key));
        BASE_TRY(statement->step());
        return base::okStatus();
    });
    return logged(std::move(removed), "removal");
}

base::Status MXPStorageSqliteInner::cleanNameSpace(const std::string& nameSpace) {
    auto cleaned =
        MXPStorageSqliteConnection::sharedInstance()->withDatabase([&](base::SqliteDatabase& database) -> base::Status {
            BASE_TRY_ASSIGN(auto statement, database.prepare("DELETE FROM " + tableName(nameSpace)));
            BASE_TRY(statement.step());
            return base::okStatus();
        });
    return logged(std::move(cleaned), "clean");
}
