#pragma once

#include <string>

class ZQCIMDB;

// The upgrades of tables written by earlier versions. Stateless.
class ZQCIMDBMigration {
public:
    static bool addLastMsgTypeToTable(const std::string& table, ZQCIMDB& db);
    static bool addUserTypeToForumUserListTable(const std::string& table, ZQCIMDB& db);
    static bool addRecordIdToMsgTable(const std::string& table, ZQCIMDB& db);
};
