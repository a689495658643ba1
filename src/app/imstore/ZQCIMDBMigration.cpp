/*
 * Adds columns to existing message and list tables, one ALTER TABLE per call, and returns whether
 * the column was added.
 */
#include "app/imstore/ZQCIMDBMigration.h"

#include "app/imstore/ZQCIMDB.h"

bool ZQCIMDBMigration::addLastMsgTypeToTable(const std::string& table, ZQCIMDB& db) {
    return db.execOnTable("ALTER TABLE %@ ADD COLUMN  last_msgtype INTEGER DEFAULT 1", table).ok();
}

bool ZQCIMDBMigration::addUserTypeToForumUserListTable(const std::string& table, ZQCIMDB& db) {
    return db.execOnTable("ALTER TABLE %@ ADD COLUMN user_type INTEGER DEFAULT 1", table).ok();
}

// The UPDATE must run before the unique index is made: the new column starts as -1 in every row,
// and those duplicates would make the index fail.
bool ZQCIMDBMigration::addRecordIdToMsgTable(const std::string& table, ZQCIMDB& db) {
    if (!db.execOnTable("ALTER TABLE %@ ADD COLUMN recordId BIGINT DEFAULT -1", table).ok())
        return false;
    (void)db.execOnTable("UPDATE %@ SET recordId = msgid", table);
    // Index names are global in one file: each table gets its own.
    (void)db.exec("CREATE UNIQUE INDEX IF NOT EXISTS \"" + table + "_recordId\" ON \"" + table + "\"(recordId DESC)");
    (void)db.exec("CREATE INDEX IF NOT EXISTS \"" + table + "_msgtype\" ON \"" + table + "\"(msgtype)");
    return true;
}
