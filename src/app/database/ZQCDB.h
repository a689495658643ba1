#pragma once

#include "app/database/ZQCBaseDB.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

// The application database file ("db.sqlite"): the logins, forum drafts,
// pending purchases, gift-send states and the long connection's failure
// counts per command. Opening creates the fixed tables, adds USERINFO to an
// older login table and sets user_version 1, as does the fresh file that
// takes a damaged one's place; the open batch is committed when the
// application resigns active or terminates.
class ZQCDB : public ZQCBaseDB {
public:
    static constexpr int kVersion = 1;
    static constexpr const char* kLoginTable = "ZQCLogin";
    static constexpr const char* kForumDraftTable = "ZQCForumDraft";
    static constexpr const char* kShortToLongTable = "zqc_shortCon_to_longCon";
    static constexpr const char* kPMemTable = "zq_p_mem";
    static constexpr const char* kGiftPayTable = "zq_gift_pay";
    static constexpr const char* kGiftSendStateTable = "zq_gift_send_state";
    static constexpr const char* kNewLoginTable = "zq_new_login";

    static constexpr const char* kLoginColumns =
        "UID BIGINT PRIMARY KEY, UNAME TEXT DEFAULT '',USERINFO BLOB, NXUSS TEXT DEFAULT '', PTOKEN TEXT DEFAULT '', "
        "ZQS TEXT DEFAULT '', VALID INTEGER DEFAULT 1, CURRENT INTEGER DEFAULT 0";
    static constexpr const char* kForumDraftColumns =
        "TIME TEXT PRIMARY KEY, FID TEXT, CONTENT TEXT DEFAULT '', TITLE TEXT DEFAULT ''";
    static constexpr const char* kShortToLongColumns =
        "cmd BIGINT PRIMARY KEY,failed_count BIGINT DEFAULT 0,last_failed_time BIGINT DEFAULT 0";
    static constexpr const char* kPMemColumns = "tid TEXT PRIMARY KEY,pid TEXT DEFAULT '',nxuss TEXT DEFAULT '',"
                                                "create_time BIGINT  DEFAULT -1,rcount INTEGER DEFAULT 0";
    static constexpr const char* kGiftPayColumns =
        "tid TEXT PRIMARY KEY,pid TEXT DEFAULT '',nxuss TEXT DEFAULT '',create_time BIGINT  DEFAULT -1,rcount "
        "INTEGER DEFAULT 0,gid TEXT DEFAULT '',duid TEXT DEFAULT '',toUserName TEXT DEFAULT '',giftImage TEXT "
        "DEFAULT '', iosProductPreCount TEXT DEFAULT '',fchannel TEXT DEFAULT '',ext_1 TEXT DEFAULT '',ext_2 TEXT "
        "DEFAULT '',ext_b BLOB";
    static constexpr const char* kGiftSendStateColumns =
        "seriseId BIGINT PRIMARY KEY, toName TEXT DEFAULT '',iosProductId TEXT DEFAULT '',iosProductPreCount TEXT "
        "DEFAULT '',fromUserId TEXT DEFAULT '', count INTEGER DEFAULT '', giftImage TEXT DEFAULT '',ustatus INTEGER "
        "DEFAULT -1,trans_id TEXT DEFAULT '',utimestamp BIGINT DEFAULT -1,ext_1 TEXT DEFAULT '',ext_2 TEXT DEFAULT "
        "'',ext_b BLOB";

    // Opens the file and brings its tables and version to this layout.
    static std::shared_ptr<ZQCDB> open(const std::filesystem::path& path);
    explicit ZQCDB(std::filesystem::path path) : ZQCBaseDB(std::move(path)) {}
    ~ZQCDB() override;

    // Logins.
    bool addRowInLogin(const base::Dictionary& values);
    bool addOrUpdateRowInLogin(const std::optional<std::string>& userId, const base::Dictionary& values);
    bool updateRowInLogin(const base::Dictionary& values, const base::Dictionary& condition);
    bool getRowInLogin(const std::optional<std::string>& userId, const Columns& columns,
                       const base::Dictionary& condition, Row& result);
    bool getRowInLoginWithCondition(const base::Dictionary& condition, Row& result);
    bool getMultiRowsInLogin(const base::Dictionary& condition, const Columns& columns, Rows& result);
    bool delRowInLogin(const std::optional<std::string>& userId, const base::Dictionary& condition);
    // The older login store's table.
    bool getMultiRowsInNewLogin(const base::Dictionary& condition, const Columns& columns, Rows& result);

    // Forum drafts, newest TIME first.
    bool addRowInForumDraft(const base::Dictionary& values);
    bool addOrUpdateRowInForumDraft(const base::Dictionary& values, const base::Dictionary& condition);
    bool delRowInForumDraft(const std::optional<std::string>& fid);
    bool getMultiRowsInForumDraft(const base::Dictionary& condition, const Columns& columns, Rows& result);

    // Pending purchases and gift states; an add or update needs its key
    // ("tid", "seriseId") as non-empty text.
    bool getRowInPMem(const base::Dictionary& condition, Rows& result);
    bool addOrUpdateRowInPMem(const base::Dictionary& values);
    bool delRowInPMem(const base::Dictionary& condition);
    bool getRowInGiftPay(const base::Dictionary& condition, Rows& result);
    bool addOrUpdateRowInGiftPay(const base::Dictionary& values);
    bool delRowInGiftPay(const base::Dictionary& condition);
    bool getRowInGiftStatus(const base::Dictionary& condition, Rows& result);
    bool addOrUpdateRowInGiftStatus(const base::Dictionary& values);
    bool delRowInGiftStatus(const base::Dictionary& condition);

    // A command's failure ("failed_count+") or answer ("failed_count" 0) over
    // the long connection; committed at once.
    bool addAndUpdateRowInShortToLongConfigTable(const base::Dictionary& values);
    bool getMultiRowsInShortToLongConfigTableWithRetResult(Rows& result);
    bool deleteRowInShortToLongConfigTableWithCMD(const std::optional<std::string>& cmd);

    bool createLoginTable();
    bool createForumDraftTable();
    bool createShortConToLongConConfigTable();
    bool createPMemTable();
    bool createGiftPayTable();
    bool createGiftSendStateTable();
    bool setVersionOfDatabase();

protected:
    // The tables and version of the layout, in a new file or in a fresh one
    // that took a damaged file's place.
    void setUpFreshDatabase() override;
    // The tables made on first use: the purchases and gift states.
    bool makeSalvagedTable(const std::string& table) override;

private:
    void opened();
    bool createTable(const char* table, const char* columns);
    bool createOnce(const char* table, const char* columns);
    bool addOrUpdateKeyed(const char* table, const char* key, const base::Dictionary& values);

    std::set<std::string> existsTable_;
};

// Adds the USERINFO column that login tables of older files lack.
namespace ZQCDBMigration {
void addIsMemToTable(const char* table, ZQCBaseDB& db);
}

// A dictionary of texts as a blob: the archive of {"encodeAndDecode": dict}.
namespace ZQCDBParser {
std::optional<base::Data> dataFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
std::shared_ptr<base::Dictionary> dictionaryFromData(const base::Value& data);
} // namespace ZQCDBParser
