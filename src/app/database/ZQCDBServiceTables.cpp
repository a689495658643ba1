#include "app/database/ZQCDBService.h"

#include "app/database/ZQCSecretStore.h"
#include "mxp/core/MXPLog.h"
#include "platform/base/AppHome.h"
#include "platform/base/Archive.h"
#include "platform/base/StringNumbers.h"

#include <set>

namespace {

constexpr const char* kDatabaseFile = "ZQCAppData.db";

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS LOGIN (UID TEXT PRIMARY KEY NOT NULL, UNAME TEXT, "
                                "INFO BLOB, ORD INTEGER NOT NULL DEFAULT 0);"
                                "CREATE TABLE IF NOT EXISTS FORUM_DRAFT (TIME TEXT PRIMARY KEY NOT NULL, FID TEXT, "
                                "CONTENT TEXT, TITLE TEXT);";

// A login's ticket, pass token, anti-forgery token and password.
constexpr const char* kLoginSecrets[] = {"NXUSS", "PTOKEN", "ZQS", "PW"};

std::string secretsAccount(const std::string& uid) {
    return "login/" + uid;
}

std::optional<std::string> secretText(const base::Dictionary& secrets, std::string_view key) {
    if (const base::Value* value = secrets.find(key); value && value->isString())
        return *value->string();
    return std::nullopt;
}

std::optional<std::string> columnTextOrNothing(const base::SqliteStatement& statement, int column) {
    if (statement.columnIsNull(column))
        return std::nullopt;
    return statement.columnText(column);
}

void saveLoginSecrets(const UserAccountData& login) {
    base::Dictionary secrets;
    const std::optional<std::string>* values[] = {&login.NXUSS, &login.pToken, &login.uZqs, &login.uPW};
    for (size_t i = 0; i < std::size(kLoginSecrets); ++i) {
        if (*values[i])
            secrets.set(kLoginSecrets[i], **values[i]);
    }
    ZQCSecretStore::save(secretsAccount(*login.uID), secrets);
}

base::Result<std::set<std::string>> storedUids(base::SqliteDatabase& db) {
    BASE_TRY_ASSIGN(auto statement, db.prepare("SELECT UID FROM LOGIN"));
    std::set<std::string> uids;
    while (true) {
        BASE_TRY_ASSIGN(bool row, statement.step());
        if (!row)
            break;
        uids.insert(statement.columnText(0));
    }
    return uids;
}

base::Status writeLogins(base::SqliteDatabase& db, const std::vector<std::shared_ptr<UserAccountData>>& logins) {
    BASE_TRY_ASSIGN(auto transaction, db.transaction());
    BASE_TRY(db.exec("UPDATE LOGIN SET ORD = -1"));
    BASE_TRY_ASSIGN(auto upsert,
                    db.prepare("INSERT INTO LOGIN (UID, UNAME, ORD) VALUES (?, ?, ?) "
                               "ON CONFLICT(UID) DO UPDATE SET UNAME = excluded.UNAME, ORD = excluded.ORD"));
    int64_t order = 0;
    for (const auto& login : logins) {
        if (!login || !login->uID)
            continue;
        auto reset = upsert.resetGuard();
        BASE_TRY(upsert.bindText(1, *login->uID));
        BASE_TRY(upsert.bind(2, base::Value(login->uName)));
        BASE_TRY(upsert.bindInt64(3, order++));
        BASE_TRY(upsert.step());
    }
    BASE_TRY(db.exec("DELETE FROM LOGIN WHERE ORD = -1"));
    return transaction.commit();
}

} // namespace

base::Result<base::SqliteDatabase*> ZQCDBService::database() {
    if (!database_) {
        BASE_TRY_ASSIGN(auto db, base::SqliteDatabase::open(base::AppHome::current()->documents() / kDatabaseFile));
        BASE_TRY(db.exec(kSchema));
        database_ = std::move(db);
    }
    return &*database_;
}

std::vector<std::shared_ptr<UserAccountData>> ZQCDBService::loadUserLoginData() {
    std::vector<std::shared_ptr<UserAccountData>> logins;
    auto read = [&]() -> base::Status {
        BASE_TRY_ASSIGN(auto* db, database());
        BASE_TRY_ASSIGN(auto statement, db->prepare("SELECT UID, UNAME FROM LOGIN ORDER BY ORD, rowid"));
        while (true) {
            BASE_TRY_ASSIGN(bool row, statement.step());
            if (!row)
                break;
            auto login = std::make_shared<UserAccountData>();
            login->uID = statement.columnText(0);
            login->uName = columnTextOrNothing(statement, 1);
            auto secrets = ZQCSecretStore::load(secretsAccount(*login->uID));
            login->NXUSS = secretText(*secrets, "NXUSS");
            login->pToken = secretText(*secrets, "PTOKEN");
            login->uZqs = secretText(*secrets, "ZQS");
            logins.push_back(std::move(login));
        }
        return base::okStatus();
    };
    if (auto status = read(); !status.ok())
        MXP_WARNING(-1, "login table not read: %@", status.error().localizedDescription());
    return logins;
}

base::Status ZQCDBService::saveUserLoginData(const std::vector<std::shared_ptr<UserAccountData>>& logins) {
    BASE_TRY_ASSIGN(auto* db, database());
    BASE_TRY_ASSIGN(auto before, storedUids(*db));
    BASE_TRY(writeLogins(*db, logins));
    for (const auto& login : logins) {
        if (login && login->uID) {
            saveLoginSecrets(*login);
            before.erase(*login->uID);
        }
    }
    for (const std::string& dropped : before)
        ZQCSecretStore::remove(secretsAccount(dropped));
    return base::okStatus();
}

base::Status ZQCDBService::setUserInfoToLogin(const std::string& uid, const base::Dictionary& info) {
    auto merged = userInfoOfLogin(uid);
    for (const auto& [key, value] : info)
        merged->set(key, value);
    BASE_TRY_ASSIGN(auto encoded, base::Archive::encode(base::Value(merged)));
    BASE_TRY_ASSIGN(auto* db, database());
    BASE_TRY_ASSIGN(auto statement, db->prepare("UPDATE LOGIN SET INFO = ? WHERE UID = ?"));
    BASE_TRY(statement.bindBlob(1, encoded));
    BASE_TRY(statement.bindText(2, uid));
    BASE_TRY(statement.step());
    return base::okStatus();
}

std::shared_ptr<base::Dictionary> ZQCDBService::userInfoOfLogin(const std::string& uid) {
    std::shared_ptr<base::Dictionary> info;
    auto read = [&]() -> base::Status {
        BASE_TRY_ASSIGN(auto* db, database());
        BASE_TRY_ASSIGN(auto statement, db->prepare("SELECT INFO FROM LOGIN WHERE UID = ?"));
        BASE_TRY(statement.bindText(1, uid));
        BASE_TRY_ASSIGN(bool row, statement.step());
        if (row && !statement.columnIsNull(0))
            info = base::Archive::decode(statement.columnBlob(0)).dictionary();
        return base::okStatus();
    };
    if (auto status = read(); !status.ok())
        MXP_WARNING(-1, "login info not read: %@", status.error().localizedDescription());
    return info ? info : base::Dictionary::create();
}

void ZQCDBService::saveForumDraft(const std::vector<std::shared_ptr<EditorDraftData>>& drafts) {
    auto write = [&]() -> base::Status {
        BASE_TRY_ASSIGN(auto* db, database());
        BASE_TRY_ASSIGN(auto transaction, db->transaction());
        BASE_TRY_ASSIGN(auto statement, db->prepare("INSERT OR REPLACE INTO FORUM_DRAFT (TIME, FID, CONTENT, TITLE) "
                                                    "VALUES (?, ?, ?, ?)"));
        for (const auto& draft : drafts) {
            if (!draft)
                continue;
            if (!draft->fid) {
                MXP_WARNING(-1, "fid is nil");
                continue;
            }
            auto reset = statement.resetGuard();
            BASE_TRY(statement.bindText(1, std::to_string(draft->date)));
            BASE_TRY(statement.bindText(2, *draft->fid));
            BASE_TRY(statement.bind(3, base::Value(draft->content)));
            BASE_TRY(statement.bind(4, base::Value(draft->title)));
            BASE_TRY(statement.step());
        }
        return transaction.commit();
    };
    if (auto status = write(); !status.ok())
        MXP_WARNING(-1, "drafts not saved: %@", status.error().localizedDescription());
}

std::vector<std::shared_ptr<EditorDraftData>> ZQCDBService::loadForumDraft() {
    std::vector<std::shared_ptr<EditorDraftData>> drafts;
    auto read = [&]() -> base::Status {
        BASE_TRY_ASSIGN(auto* db, database());
        BASE_TRY_ASSIGN(auto statement, db->prepare("SELECT TIME, FID, CONTENT, TITLE FROM FORUM_DRAFT "
                                                    "ORDER BY CAST(TIME AS INTEGER)"));
        while (true) {
            BASE_TRY_ASSIGN(bool row, statement.step());
            if (!row)
                break;
            auto draft = std::make_shared<EditorDraftData>();
            draft->date = base::longLongValue(statement.columnText(0));
            draft->fid = columnTextOrNothing(statement, 1);
            draft->content = columnTextOrNothing(statement, 2);
            draft->title = columnTextOrNothing(statement, 3);
            drafts.push_back(std::move(draft));
        }
        return base::okStatus();
    };
    if (auto status = read(); !status.ok())
        MXP_WARNING(-1, "drafts not read: %@", status.error().localizedDescription());
    return drafts;
}

bool ZQCDBService::deleteForumDraftByFid(const std::optional<std::string>& fid) {
    if (!fid) {
        MXP_WARNING(-1, "fId is nil");
        return false;
    }
    auto remove = [&]() -> base::Status {
        BASE_TRY_ASSIGN(auto* db, database());
        BASE_TRY_ASSIGN(auto statement, db->prepare("DELETE FROM FORUM_DRAFT WHERE FID = ?"));
        BASE_TRY(statement.bindText(1, *fid));
        BASE_TRY(statement.step());
        return base::okStatus();
    };
    auto status = remove();
    if (!status.ok())
        MXP_WARNING(-1, "draft not deleted: %@", status.error().localizedDescription());
    return status.ok();
}
