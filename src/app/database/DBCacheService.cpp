/*
 * Loads accounts, drafts and settings from small per-type SQLite files and keeps a plain-text
 * error log beside them. A type number picks an entry in kTables, readRows opens that file and
 * steps through its select, and the loader's callback turns the current row into a record. Cells
 * that hold an archived object go through objectFromBlob, which checks the stated length before
 * decoding. Nothing is kept between calls, so a loader may run in whatever order the caller likes;
 * the account loader runs the login-definition loader itself.
 */
#include "app/database/DBCacheService.h"

#include "platform/base/AppHome.h"
#include "platform/base/Archive.h"
#include "platform/base/Clock.h"
#include "platform/base/SqliteDatabase.h"
#include "platform/base/StringNumbers.h"

#include <fstream>

namespace DBCacheService {
namespace {

// Describes one file by type. A null create text marks a file that is not a database, and readRows
// refuses it.
struct LegacyTable {
    int type;
    const char* file;
    const char* create;
    const char* select;
};

// The callbacks read columns by position, so the column order in a create text has to match the
// indexes used in its loader. CREATE TABLE IF NOT EXISTS leaves a table that is already in the
// file as it is, so editing a text here does not alter existing files.
constexpr LegacyTable kTables[] = {
    {kLogin, "ZQLoginCache.plist",
     "CREATE TABLE IF NOT EXISTS LOGIN (UID TEXT PRIMARY KEY, NAME TEXT, PW TEXT, NXUSS TEXT)", "SELECT * FROM LOGIN"},
    {kForumDraft, "ZQForumDraftCache.plist",
     "CREATE TABLE IF NOT EXISTS FORUM_DRAFT (TIME TEXT PRIMARY KEY, FID TEXT, CONTENT TEXT, TITLE TEXT)",
     "SELECT * FROM FORUM_DRAFT ORDER BY TIME DESC"},
    {kAppConfig, "ZQAppConfig.plist",
     "CREATE TABLE IF NOT EXISTS APPCONFIG (UID TEXT PRIMARY KEY, PBDATE INTEGER, FRIDATE INTEGER, CONTDATE "
     "INTEGER, USETIME INTEGER, USETOTALTIME INTEGER, NOTICETYPE INTEGER, NOTICEREPLY INTEGER, NOTICEAT INTEGER, "
     "NOTICEFANS INTEGER, UZQS TEXT)",
     "SELECT * FROM APPCONFIG"},
    {kErrorLog, "ZQErrorLog.txt", nullptr, nullptr},
    {kNoticeConfig, "ZQNoticeConfig.plist",
     "CREATE TABLE IF NOT EXISTS NOTICECONFIG (CONFIGDATA BLOB, DATALEN INTEGER)", "SELECT * FROM NOTICECONFIG"},
    {kClientInfo, "ZQClientInfo.plist", "CREATE TABLE IF NOT EXISTS CLIENT_INFO (CID TEXT PRIMARY KEY)",
     "SELECT * FROM CLIENT_INFO"},
    {kConfigData, "ZQConfigData.plist", "CREATE TABLE IF NOT EXISTS CONFIGDATA (CONFIG BLOB, DATALEN INTEGER)",
     "SELECT * FROM CONFIGDATA"},
    {kLoginDef, "ZQLoginDefCache.plist",
     "CREATE TABLE IF NOT EXISTS LOGINDEF (UID TEXT PRIMARY KEY, CONFIGDATA BLOB, DATALEN INTEGER)",
     "SELECT * FROM LOGINDEF"},
};

const LegacyTable* tableOf(int type) {
    for (const LegacyTable& table : kTables) {
        if (table.type == type)
            return &table;
    }
    return nullptr;
}

// Gives no value both for a null cell and for a column the table lacks, so a file whose table has
// fewer columns can still be read.
std::optional<std::string> textAt(const base::SqliteStatement& statement, int column) {
    if (column >= statement.columnCount() || statement.columnIsNull(column))
        return std::nullopt;
    return statement.columnText(column);
}

// A column beyond the table's width reads as 0, which the loaders then treat like a stored 0.
int32_t intAt(const base::SqliteStatement& statement, int column) {
    return column < statement.columnCount() ? static_cast<int32_t>(statement.columnInt64(column)) : 0;
}

// Opens the file of `type`, creates its table and runs its select; `row` is
// called for each row (all of them, or only the first). False when the file
// or the statement could not be used.
template <class Row> bool readRows(int type, bool firstOnly, Row&& row) {
    const LegacyTable* table = tableOf(type);
    auto path = dbCacheFilePath(type);
    // The error log's entry stops here because it has no create text. This return writes no log
    // line, unlike a failed open or create.
    if (!table || !table->create || !path)
        return false;
    auto db = base::SqliteDatabase::open(*path);
    if (!db.ok()) {
        // Logging from here cannot loop back, since dbCacheSaveLog writes its text file directly
        // and does not use readRows.
        dbCacheSaveLog("3", "db=open_failed type=" + std::to_string(type), __FILE__, __LINE__);
        return false;
    }
    if (!db.value().exec(table->create).ok()) {
        dbCacheSaveLog("3", "db=create_failed", __FILE__, __LINE__);
        return false;
    }
    auto statement = db.value().prepare(table->select);
    if (!statement.ok())
        return false;
    while (true) {
        auto stepped = statement.value().step();
        if (!stepped.ok() || !stepped.value())
            break;
        row(statement.value());
        if (firstOnly)
            break;
    }
    // True means that the select could be prepared, not that a row was found. An empty table
    // returns true without calling row, and the loaders depend on that to tell an empty store from
    // an unusable one.
    return true;
}

} // namespace

std::optional<std::filesystem::path> dbCacheFilePath(int type) {
    const LegacyTable* table = tableOf(type);
    if (!table)
        return std::nullopt;
    return base::AppHome::current()->documents() / table->file;
}

// The test for a length below 1 comes first, so the unsigned cast is not reached with a negative
// number. For a blob of 16 bytes, lengths 0, -1 and 17 give null, while 10 decodes the first 10
// bytes and ignores the rest.
std::shared_ptr<base::Object> archivedObject(std::span<const uint8_t> blob, int64_t length) {
    // A stated length beyond the stored bytes reads as nothing, never past them.
    if (length < 1 || static_cast<uint64_t>(length) > blob.size())
        return nullptr;
    const base::Value decoded = base::Archive::decode(blob.first(static_cast<size_t>(length)));
    return decoded.object();
}

// Maps user id to definition. No value means the store could not be read, while an empty map means
// that it held no usable row.
std::optional<std::map<std::string, std::shared_ptr<UserAccountDef>>> dbCacheLoadUserLoginDefData() {
    std::map<std::string, std::shared_ptr<UserAccountDef>> defs;
    bool read = readRows(kLoginDef, false, [&](const base::SqliteStatement& statement) {
        auto uid = textAt(statement, 0);
        auto blob = statement.columnBlob(1);
        auto def = objectFromBlob<UserAccountDef>(blob, statement.columnInt64(2));
        // SQLite accepts null in a TEXT PRIMARY KEY, so the id is checked as well as the decoded
        // object. A row failing either check is skipped and the others still load.
        if (uid && def)
            defs[*uid] = def;
    });
    if (!read)
        return std::nullopt;
    return defs;
}

// Joins two files in memory: the definitions are loaded first, then looked up by user id for each
// login row. If the definitions cannot be read, the accounts still load and uZqs is not filled in.
// The PW column is not carried over.
std::optional<std::vector<std::shared_ptr<UserAccountData>>> dbCacheLoadUserLoginData() {
    auto defs = dbCacheLoadUserLoginDefData();
    std::vector<std::shared_ptr<UserAccountData>> accounts;
    bool read = readRows(kLogin, false, [&](const base::SqliteStatement& statement) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = textAt(statement, 0);
        account->uName = textAt(statement, 1);
        account->NXUSS = textAt(statement, 3);
        // The pass token is the third part of the ticket cell.
        std::vector<std::string> parts;
        std::string cell = account->NXUSS.value_or("");
        // Splits the cell at each bar and keeps empty parts, so positions do not shift: "a||c"
        // gives "a", "" and "c". The last part is added before the loop ends, which means even an
        // empty cell yields one part.
        for (size_t start = 0;;) {
            size_t bar = cell.find('|', start);
            parts.push_back(cell.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        // With "a|b|c" the token is "c". With "a|b", or a null cell, there are fewer than three
        // parts and the token is a single space, not an empty text.
        account->pToken = parts.size() >= 3 ? parts[2] : " ";
        if (defs && account->uID) {
            if (auto found = defs->find(*account->uID); found != defs->end())
                account->uZqs = found->second->uZqs;
        }
        accounts.push_back(std::move(account));
    });
    if (!read)
        return std::nullopt;
    return accounts;
}

// Drafts come back in the select's order, descending by TIME compared as text, which is newest
// first for stamps of equal length. itemType stays at its default kRead, the mark for a draft that
// came from the store.
std::optional<std::vector<std::shared_ptr<EditorDraftData>>> dbCacheLoadForumEditorDraft() {
    std::vector<std::shared_ptr<EditorDraftData>> drafts;
    bool read = readRows(kForumDraft, false, [&](const base::SqliteStatement& statement) {
        auto draft = std::make_shared<EditorDraftData>();
        // TIME is stored as text and parsed to a number; a null cell becomes date 0.
        draft->date = base::longLongValue(textAt(statement, 0).value_or("0"));
        draft->tid = textAt(statement, 1);
        draft->content = textAt(statement, 2);
        draft->title = textAt(statement, 3);
        drafts.push_back(std::move(draft));
    });
    if (!read)
        return std::nullopt;
    return drafts;
}

// Uses the first row alone. An empty table gives a record with its class defaults, and null is
// returned just when the store could not be read.
std::shared_ptr<AppConfigData> dbCacheLoadAppConfigData() {
    auto config = std::make_shared<AppConfigData>();
    bool read = readRows(kAppConfig, true, [&](const base::SqliteStatement& statement) {
        config->currUserID = textAt(statement, 0);
        config->PBPhotoCreateDate = intAt(statement, 1);
        config->friendPhotoCreateDate = intAt(statement, 2);
        config->contactPhotoCreateDate = intAt(statement, 3);
        config->useAppCount = intAt(statement, 4);
        config->useAppTotalCount = intAt(statement, 5);
        // Fixed at 1 whatever the row says; column 6, NOTICETYPE, is passed over, so the statuses
        // below start at column 7.
        config->noticeType = 1;
        // A stored 0 or a missing column becomes 2, and other values such as 1 are kept. The same
        // rule applies to the next two statuses.
        config->noticeReplyStatus = intAt(statement, 7) == 0 ? 2 : intAt(statement, 7);
        config->noticeAtStatus = intAt(statement, 8) == 0 ? 2 : intAt(statement, 8);
        config->noticeFansStatus = intAt(statement, 9) == 0 ? 2 : intAt(statement, 9);
        config->currZQS = textAt(statement, 10);
    });
    return read ? config : nullptr;
}

// These presets are the answer for an empty table. When a row exists, its decoded object replaces
// the whole record, presets included.
std::shared_ptr<NoticeConfig> dbCacheLoadNoticeConfigData() {
    auto config = std::make_shared<NoticeConfig>();
    config->noticeOnStatus = 2;
    config->noticePicStatus = 2;
    config->noticeUpPicType = 0;
    config->noticePBFontType = 1;
    config->notieceOnMsgType = 2;
    config->abstractOnStatus = 2;
    // Tells a row that would not decode from a table without rows: the first returns null, the
    // second returns the presets.
    bool refused = false;
    bool read = readRows(kNoticeConfig, true, [&](const base::SqliteStatement& statement) {
        auto decoded = objectFromBlob<NoticeConfig>(statement.columnBlob(0), statement.columnInt64(1));
        if (decoded)
            config = decoded;
        else
            refused = true;
    });
    if (!read || refused)
        return nullptr;
    // Matters for a decoded record, whose statuses may be 0; the presets are 2 already.
    // noticeUpPicType and noticePBFontType are left out because 0 is a real choice for them.
    for (int32_t* status :
         {&config->noticeOnStatus, &config->noticePicStatus, &config->notieceOnMsgType, &config->abstractOnStatus}) {
        if (*status == 0)
            *status = 2;
    }
    return config;
}

// Goes on past rows with a null id and keeps the first one present: null, "a", "b" gives "a". The
// result of readRows is not needed, since an unusable file and an empty table both answer no
// value.
std::optional<std::string> dbCacheLoadClientID() {
    std::optional<std::string> clientId;
    readRows(kClientInfo, false, [&](const base::SqliteStatement& statement) {
        if (!clientId)
            clientId = textAt(statement, 0);
    });
    return clientId;
}

// Follows the same pattern as the notice loader: an undecodable row gives null, and an empty table
// gives a ConfigData with its member defaults.
std::shared_ptr<ConfigData> dbCacheLoadConfigData() {
    auto config = std::make_shared<ConfigData>();
    bool refused = false;
    bool read = readRows(kConfigData, true, [&](const base::SqliteStatement& statement) {
        auto decoded = objectFromBlob<ConfigData>(statement.columnBlob(0), statement.columnInt64(1));
        if (decoded)
            config = decoded;
        else
            refused = true;
    });
    return read && !refused ? config : nullptr;
}

bool dbCacheSaveLog(const std::string& type, const std::string& message, const std::string& file, int line) {
    auto path = dbCacheFilePath(kErrorLog);
    std::error_code error;
    // For a missing file, file_size reports an error and returns the largest possible number, so
    // the comparison alone would be true. Testing error afterwards, once the call has set it,
    // selects append mode, which creates the file. A log of exactly 65536 bytes is still appended
    // to; at 65537 it starts over.
    bool startOver = std::filesystem::file_size(*path, error) > kMaxErrorLogBytes && !error;
    std::ofstream log(*path, startOver ? std::ios::trunc : std::ios::app);
    // One line per entry with tab-separated fields: whole seconds, type, message, source file,
    // source line. A tab or line break inside message would split the entry.
    log << static_cast<int64_t>(base::Clock::current().unixTime()) << '\t' << type << '\t' << message << '\t' << file
        << '\t' << line << '\n';
    return true;
}

bool dbCacheClearLog() {
    // Opening with trunc is what empties the log, so nothing needs to be written.
    std::ofstream log(*dbCacheFilePath(kErrorLog), std::ios::trunc);
    return true;
}

} // namespace DBCacheService
