/*
 * Opens the application database and gives each of its tables its own methods on top of ZQCBaseDB,
 * which does the reading and writing. open() builds the object, then opened() ties the commit to
 * application notifications and makes the fixed tables; the purchase and gift tables are made by
 * the methods that read or add their rows. Row methods mostly choose a table and a condition, and
 * an add-or-update first looks for the row by its key. Only the methods that change the command
 * table call sync() themselves; other writes stay in the open batch.
 */
#include "app/database/ZQCDB.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/Archive.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"

namespace {

constexpr const char* kArchiveRootKey = "encodeAndDecode";

// A number is given as its integer text, so a cmd of 12 and one of "12" lead to the same
// condition. Any other kind counts as absent.
std::optional<std::string> textAt(const base::Dictionary& values, std::string_view key) {
    base::Value value = values.get(key);
    if (const std::string* text = value.string())
        return *text;
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return std::nullopt;
}

base::Dictionary equals(const char* column, const std::string& value) {
    base::Dictionary condition;
    condition.set(column, value);
    return condition;
}

} // namespace

// Setup is a separate step because opened() uses weak_from_this(), which is empty until a
// shared_ptr owns the object. An instance made through the constructor alone has not been through
// opened(): it has no observers and none of this setup.
std::shared_ptr<ZQCDB> ZQCDB::open(const std::filesystem::path& path) {
    auto db = std::make_shared<ZQCDB>(path);
    db->opened();
    return db;
}

ZQCDB::~ZQCDB() {
    base::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
}

void ZQCDB::opened() {
    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name : {ui::kApplicationWillResignActiveNotification, ui::kApplicationWillTerminateNotification}) {
        center.addObserver(weak_from_this(), name, nullptr, [this](const base::Notification&) { sync(); });
    }
    setUpFreshDatabase();
}

void ZQCDB::setUpFreshDatabase() {
    // Forgets which tables were made: in a file that took a damaged one's place they do not exist,
    // and createOnce() would otherwise skip them.
    existsTable_.clear();
    // Freed pages must not keep the tickets rows held or clear values that
    // were rewritten protected; set per connection.
    (void)exec("PRAGMA secure_delete = ON");
    createLoginTable();
    createForumDraftTable();
    createShortConToLongConConfigTable();
    setVersionOfDatabase();
}

// Only the tables made on first use are handled here. The login, draft and command tables already
// come from setUpFreshDatabase(), and any name not listed gives false.
bool ZQCDB::makeSalvagedTable(const std::string& table) {
    if (table == kPMemTable)
        return createPMemTable();
    if (table == kGiftPayTable)
        return createGiftPayTable();
    if (table == kGiftSendStateTable)
        return createGiftSendStateTable();
    return false;
}

// A table that exists counts as success and keeps the columns it has, so a column added to the
// layout reaches older files only through a step of its own, as USERINFO does in
// createLoginTable().
bool ZQCDB::createTable(const char* table, const char* columns) {
    return exec(std::string("CREATE TABLE IF NOT EXISTS ") + table + " (" + columns + ")").ok();
}

bool ZQCDB::createOnce(const char* table, const char* columns) {
    if (existsTable_.contains(table))
        return true;
    if (!createTable(table, columns))
        return false;
    // Noted only after success, so a failed creation is tried again at the next use.
    existsTable_.insert(table);
    return true;
}

bool ZQCDB::createLoginTable() {
    bool created = createTable(kLoginTable, kLoginColumns);
    // Preparing a query on USERINFO is the test for the column: SQLite cannot compile it against a
    // table that lacks the column, and no row is read. A table just created has it and skips the
    // migration. The outcome of the migration does not enter the returned value.
    if (!prepared(std::string("SELECT USERINFO FROM ") + kLoginTable + " LIMIT 1").ok())
        ZQCDBMigration::addIsMemToTable(kLoginTable, *this);
    return created;
}

bool ZQCDB::createForumDraftTable() {
    return createTable(kForumDraftTable, kForumDraftColumns);
}

bool ZQCDB::createShortConToLongConConfigTable() {
    return createTable(kShortToLongTable, kShortToLongColumns);
}

bool ZQCDB::createPMemTable() {
    return createOnce(kPMemTable, kPMemColumns);
}

bool ZQCDB::createGiftPayTable() {
    return createOnce(kGiftPayTable, kGiftPayColumns);
}

bool ZQCDB::createGiftSendStateTable() {
    // Goes to the database on each call instead of through existsTable_; IF NOT EXISTS makes the
    // repeated statement do nothing.
    return createTable(kGiftSendStateTable, kGiftSendStateColumns);
}

bool ZQCDB::setVersionOfDatabase() {
    return exec("PRAGMA user_version = " + std::to_string(kVersion)).ok();
}

bool ZQCDB::addRowInLogin(const base::Dictionary& values) {
    return insertNewRowInTable(kLoginTable, values);
}

bool ZQCDB::addOrUpdateRowInLogin(const std::optional<std::string>& userId, const base::Dictionary& values) {
    if (!userId) {
        MXP_WARNING(-1, "userId is nil");
        return false;
    }
    base::Dictionary condition = equals("UID", *userId);
    if (checkExistsInTable(kLoginTable, condition))
        return updateRowInTable(kLoginTable, values, condition);
    // The key is set on a copy, so the inserted row has a UID even when the values lack one, and
    // userId replaces a different UID found there. The update above passes the values on
    // unchanged.
    base::Dictionary row = values;
    row.set("UID", *userId);
    return insertNewRowInTable(kLoginTable, row);
}

bool ZQCDB::updateRowInLogin(const base::Dictionary& values, const base::Dictionary& condition) {
    return updateRowInTable(kLoginTable, values, condition);
}

bool ZQCDB::getRowInLogin(const std::optional<std::string>& userId, const Columns& columns,
                          const base::Dictionary& condition, Row& result) {
    if (!userId) {
        MXP_WARNING(-1, "userId is nil");
        return false;
    }
    return getOneRowInTable(kLoginTable, columns, condition, result);
}

bool ZQCDB::getRowInLoginWithCondition(const base::Dictionary& condition, Row& result) {
    return getOneRowInTable(kLoginTable, std::nullopt, condition, result);
}

bool ZQCDB::getMultiRowsInLogin(const base::Dictionary& condition, const Columns& columns, Rows& result) {
    return getMultiRowInTable(kLoginTable, columns, condition, -1, result);
}

bool ZQCDB::delRowInLogin(const std::optional<std::string>& userId, const base::Dictionary& condition) {
    if (!userId) {
        MXP_WARNING(-1, "userId is nil");
        return false;
    }
    return delRowInTable(kLoginTable, condition);
}

bool ZQCDB::getMultiRowsInNewLogin(const base::Dictionary& condition, const Columns& columns, Rows& result) {
    return getMultiRowInTable(kNewLoginTable, columns, condition, -1, result);
}

bool ZQCDB::addRowInForumDraft(const base::Dictionary& values) {
    return insertNewRowInTable(kForumDraftTable, values);
}

bool ZQCDB::addOrUpdateRowInForumDraft(const base::Dictionary& values, const base::Dictionary& condition) {
    return insertOrUpdateRowInTable(kForumDraftTable, values, condition);
}

bool ZQCDB::delRowInForumDraft(const std::optional<std::string>& fid) {
    if (!fid) {
        MXP_WARNING(-1, "fId is nil");
        return false;
    }
    return delRowInTable(kForumDraftTable, equals("FID", *fid));
}

bool ZQCDB::getMultiRowsInForumDraft(const base::Dictionary& condition, const Columns& columns, Rows& result) {
    // TIME is a TEXT column and compares by characters, so "9" ranks above "10"; times need the
    // same number of digits to sort by age.
    return getMultiRowInTable(kForumDraftTable, columns, condition, std::string("TIME"), 1, -1, result);
}

// The key's text comes from the row itself and becomes the condition, so a second call with the
// same tid updates the row of the first. Without a usable key nothing is written and the result is
// false.
bool ZQCDB::addOrUpdateKeyed(const char* table, const char* key, const base::Dictionary& values) {
    const std::string* id = ZQCDBStatement::textIn(values, key);
    if (!id || id->empty())
        return false;
    return insertOrUpdateRowInTable(table, values, equals(key, *id));
}

bool ZQCDB::getRowInPMem(const base::Dictionary& condition, Rows& result) {
    // The table may not exist yet, as setUpFreshDatabase() leaves it out; this has to come before
    // the query.
    createPMemTable();
    return getMultiRowInTable(kPMemTable, std::nullopt, condition, -1, result);
}

bool ZQCDB::addOrUpdateRowInPMem(const base::Dictionary& values) {
    createPMemTable();
    return addOrUpdateKeyed(kPMemTable, "tid", values);
}

bool ZQCDB::delRowInPMem(const base::Dictionary& condition) {
    return delRowInTable(kPMemTable, condition);
}

bool ZQCDB::getRowInGiftPay(const base::Dictionary& condition, Rows& result) {
    createGiftPayTable();
    return getMultiRowInTable(kGiftPayTable, std::nullopt, condition, -1, result);
}

bool ZQCDB::addOrUpdateRowInGiftPay(const base::Dictionary& values) {
    createGiftPayTable();
    return addOrUpdateKeyed(kGiftPayTable, "tid", values);
}

bool ZQCDB::delRowInGiftPay(const base::Dictionary& condition) {
    return delRowInTable(kGiftPayTable, condition);
}

bool ZQCDB::getRowInGiftStatus(const base::Dictionary& condition, Rows& result) {
    createGiftSendStateTable();
    return getMultiRowInTable(kGiftSendStateTable, std::nullopt, condition, std::string("utimestamp"), 1, -1, result);
}

bool ZQCDB::addOrUpdateRowInGiftStatus(const base::Dictionary& values) {
    createGiftSendStateTable();
    return addOrUpdateKeyed(kGiftSendStateTable, "seriseId", values);
}

bool ZQCDB::delRowInGiftStatus(const base::Dictionary& condition) {
    return delRowInTable(kGiftSendStateTable, condition);
}

bool ZQCDB::addAndUpdateRowInShortToLongConfigTable(const base::Dictionary& values) {
    auto cmd = textAt(values, "cmd");
    if (!cmd)
        return false;
    // The command is the primary key, so the condition matches one row at most.
    base::Dictionary condition = equals("cmd", *cmd);
    bool written;
    if (checkExistsInTable(kShortToLongTable, condition)) {
        written = updateRowInTable(kShortToLongTable, values, condition);
    } else {
        base::Dictionary row = values;
        // A new row has no count to add to, so the increment becomes the starting value: cmd "12"
        // with "failed_count+" 1 is inserted as cmd "12" with failed_count "1". The key with the
        // plus sign must go, as the table has no such column.
        if (row.contains("failed_count+")) {
            auto count = textAt(values, "failed_count+");
            row.remove("failed_count+");
            if (count)
                row.set("failed_count", *count);
        }
        written = insertNewRowInTable(kShortToLongTable, row);
    }
    // Called whatever the write returned; it also commits what other methods left in the open
    // batch.
    sync();
    return written;
}

bool ZQCDB::getMultiRowsInShortToLongConfigTableWithRetResult(Rows& result) {
    return getMultiRowInTable(kShortToLongTable, std::nullopt, base::Dictionary(), -1, result);
}

bool ZQCDB::deleteRowInShortToLongConfigTableWithCMD(const std::optional<std::string>& cmd) {
    if (!cmd)
        return false;
    base::Dictionary condition = equals("cmd", *cmd);
    // With no row for the command the wanted state is already there, so this is a success and
    // needs no commit.
    if (!checkExistsInTable(kShortToLongTable, condition))
        return true;
    bool deleted = delRowInTable(kShortToLongTable, condition);
    sync();
    return deleted;
}

void ZQCDBMigration::addIsMemToTable(const char* table, ZQCBaseDB& db) {
    // A table name cannot be bound as a parameter and is joined into the statement, so only a
    // plain identifier may get that far.
    if (!ZQCDBStatement::isIdentifier(table))
        return;
    (void)db.exec(std::string("ALTER TABLE ") + table + " ADD COLUMN  USERINFO BLOB");
}

std::optional<base::Data> ZQCDBParser::dataFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    // No dictionary gives no blob at all, while an empty dictionary is still passed on to be
    // archived.
    if (!dictionary)
        return std::nullopt;
    auto root = base::Dictionary::create({{kArchiveRootKey, base::Value(dictionary)}});
    auto encoded = base::Archive::encode(base::Value(root));
    if (!encoded.ok())
        return std::nullopt;
    return std::move(encoded).value();
}

std::shared_ptr<base::Dictionary> ZQCDBParser::dictionaryFromData(const base::Value& data) {
    const base::Data* bytes = data.data();
    if (!bytes)
        return nullptr;
    const base::Value archive = base::Archive::decode(*bytes);
    // Data that is no blob, an archive whose root is no dictionary and a root without the key all
    // end as null, so a caller cannot tell these cases apart.
    auto root = archive.dictionary();
    return root ? root->lookup(kArchiveRootKey).dictionary() : nullptr;
}
