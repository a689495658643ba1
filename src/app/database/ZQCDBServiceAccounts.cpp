/*
 * Keeps the login table: adds, updates, reads and deletes account rows, and turns them into
 * UserAccountData and back. Tickets and tokens pass through setProtected on the way in and through
 * revealed on the way out, so a row read without revealed still holds the stored form. The setters
 * check their arguments first, collect the columns in a dictionary and hand it to the database in
 * one write. When db() opens the database it runs reprotectCredentials, which brings stored
 * credentials into protected form and clears those that no longer open. That pass sets the flag
 * takeLostCredentials later hands out.
 */
#include "app/database/ZQCDBService.h"

#include "app/database/ZQCCredentialCipher.h"
#include "mxp/core/MXPLog.h"

#include <utility>

namespace {

// The order matters: saveUserLoginData pairs these names by index with the NXUSS, pToken and uZqs
// fields of a login.
constexpr const char* kLoginCredentials[] = {"NXUSS", "PTOKEN", "ZQS"};
// What getAllUser asks for. USERINFO and CURRENT are left out, so code that needs them has to read
// the row in another way, as saveUserLoginData does.
constexpr const char* kAccountColumns[] = {"UID", "UNAME", "NXUSS", "PTOKEN", "ZQS"};

// Guards the dereferences that follow in the callers: once it returns true, *text is valid and not
// empty. In a chain of these checks the first failure ends the chain, so one warning is logged
// even when several arguments are missing.
bool present(const std::optional<std::string>& text, const char* warning) {
    if (text && !text->empty())
        return true;
    MXP_WARNING(-1, "%@", warning);
    return false;
}

base::Dictionary uidIs(const std::string& uid) {
    base::Dictionary condition;
    condition.set("UID", uid);
    return condition;
}

// The credential columns of rows as their callers see them: in the clear, and
// missing where a protected value does not authenticate.
ZQCDBService::Row revealed(const ZQCDBService::Row& row) {
    // A null row means no match and is passed on as null, so lookups can be wrapped in this call
    // without a check of their own.
    if (!row)
        return row;
    // Works on a copy, so the row that came from the database keeps its stored form and clear text
    // does not get into it.
    auto copy = row->copy();
    for (const char* column : kLoginCredentials) {
        if (const std::string* stored = ZQCDBStatement::textIn(*copy, column)) {
            if (auto clear = ZQCCredentialCipher::reveal(*stored))
                copy->set(column, *clear);
            else
                copy->remove(column);
        }
    }
    return copy;
}

// Sets the protected form of `clear`; false when it cannot be protected, so
// nothing is written rather than the clear text.
bool setProtected(base::Dictionary& values, const char* column, const std::string& clear) {
    // On failure `values` is left as it was. Callers return at that point, before their database
    // call.
    auto stored = ZQCCredentialCipher::protect(clear);
    if (!stored) {
        MXP_WARNING(-1, "%@ not protected", column);
        return false;
    }
    values.set(column, *stored);
    return true;
}

// Gives the optional column list of the database calls; passing std::nullopt in its place asks for
// the whole row.
ZQCBaseDB::Columns columnsOf(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

// The columns of the user's login row (all of them without a list), as
// stored; nothing, with a warning, without a user id.
ZQCDBService::Row loginRowOf(ZQCDBService& service, const ZQCDBService::Text& uid, const ZQCBaseDB::Columns& columns) {
    if (!present(uid, "userId is nil"))
        return nullptr;
    // Starts as null, so a user without a login row gives null unless the query fills it.
    // Credentials are still in stored form here; callers that read them wrap the result in
    // revealed.
    ZQCDBService::Row row;
    service.db()->getRowInLogin(uid, columns, uidIs(*uid), row);
    return row;
}

} // namespace

bool ZQCDBService::insertUserToLoginWithUId(const Text& uid, const Text& uname, const Text& nxuss, const Text& ptoken,
                                            const Text& zqs) {
    // All five values are required here, unlike in the save methods, which accept less.
    if (!present(uid, "userId is nil") || !present(uname, "uname is nil") || !present(nxuss, "nxuss is nil") ||
        !present(ptoken, "ptoken is nil") || !present(zqs, "zqs is nil"))
        return false;
    // Adds and does not update: a user who already has a row keeps it unchanged and the answer is
    // false. The save methods below are the ones that overwrite.
    if (db()->checkExistsInTable(ZQCDB::kLoginTable, uidIs(*uid)))
        return false;
    base::Dictionary values;
    values.set("UID", *uid);
    values.set("UNAME", *uname);
    // The three credentials are protected before the row is added, so if one of them fails no
    // partial row is written.
    if (!setProtected(values, "NXUSS", *nxuss) || !setProtected(values, "PTOKEN", *ptoken) ||
        !setProtected(values, "ZQS", *zqs))
        return false;
    return db()->addRowInLogin(values);
}

bool ZQCDBService::saveUserToLoginWithUId(const Text& uid, const Text& nxuss, const Text& ptoken, const Text& zqs,
                                          const Text& current) {
    if (!present(uid, "userId is nil") || !present(nxuss, "nxuss is nil") || !present(ptoken, "ptoken is nil") ||
        !present(zqs, "zqs is nil"))
        return false;
    base::Dictionary values;
    if (!setProtected(values, "NXUSS", *nxuss) || !setProtected(values, "PTOKEN", *ptoken) ||
        !setProtected(values, "ZQS", *zqs))
        return false;
    // Without `current` the column is not named in the write, so an update does not ask for a
    // change of the mark. The user id is passed beside the values, as the key of the row.
    if (current)
        values.set("CURRENT", *current);
    return db()->addOrUpdateRowInLogin(uid, values);
}

bool ZQCDBService::saveUserToLoginWithUIdUname(const Text& uid, const Text&, const Text& nxuss, const Text& ptoken) {
    // ZQS is neither required nor written by this overload; use the one with five arguments to
    // store it as well.
    if (!present(uid, "userId is nil") || !present(nxuss, "nxuss is nil") || !present(ptoken, "ptoken is nil"))
        return false;
    base::Dictionary values;
    if (!setProtected(values, "NXUSS", *nxuss) || !setProtected(values, "PTOKEN", *ptoken))
        return false;
    return db()->addOrUpdateRowInLogin(uid, values);
}

bool ZQCDBService::saveUserToLoginWithUIdUname(const Text& uid, const Text&, const Text& nxuss, const Text& ptoken,
                                               const Text& zqs) {
    // Passes no mark, so CURRENT is not part of the write. The checks and the protection are those
    // of the called method.
    return saveUserToLoginWithUId(uid, nxuss, ptoken, zqs, std::nullopt);
}

// Saving the name also marks this user as the current one, the mark getCurrentUser searches for.
// No other user's row is named here; clearCurrentUserInfo is what takes the mark off.
bool ZQCDBService::saveUnameToLogin(const Text& uid, const Text& uname) {
    if (!present(uid, "userId is nil") || !present(uname, "uname is nil"))
        return false;
    base::Dictionary values;
    values.set("UID", *uid);
    values.set("UNAME", *uname);
    values.set("CURRENT", "1");
    return db()->addOrUpdateRowInLogin(uid, values);
}

bool ZQCDBService::saveNxussToLogin(const Text& uid, const Text& nxuss) {
    base::Dictionary values;
    // The order of this chain matters: the presence checks come before the dereference, and
    // setProtected must have filled `values` before the write uses them. The first step that fails
    // ends it with nothing written. The next two setters work the same way.
    return present(uid, "userId is nil") && present(nxuss, "nxuss is nil") && setProtected(values, "NXUSS", *nxuss) &&
           db()->addOrUpdateRowInLogin(uid, values);
}

bool ZQCDBService::savePtokenToLogin(const Text& uid, const Text& ptoken) {
    base::Dictionary values;
    return present(uid, "userId is nil") && present(ptoken, "ptoken is nil") &&
           setProtected(values, "PTOKEN", *ptoken) && db()->addOrUpdateRowInLogin(uid, values);
}

bool ZQCDBService::saveZqsToLogin(const Text& uid, const Text& zqs) {
    base::Dictionary values;
    return present(uid, "userId is nil") && present(zqs, "zqs is nil") && setProtected(values, "ZQS", *zqs) &&
           db()->addOrUpdateRowInLogin(uid, values);
}

// Adds to the stored facts key by key: new values replace old ones and keys absent from `info`
// stay. With {a:1, b:2} stored, an `info` of {b:3, c:4} gives {a:1, b:3, c:4}. No key can be
// removed this way.
bool ZQCDBService::saveUserToLoginWithUId(const Text& uid, const std::shared_ptr<base::Dictionary>& info) {
    if (!present(uid, "userId is nil"))
        return false;
    // The facts of the user's own row: merging another account's would hand
    // them over to this one.
    Row row;
    db()->getRowInLogin(uid, columnsOf({"USERINFO"}), uidIs(*uid), row);
    std::shared_ptr<base::Dictionary> merged;
    if (row && row->get("USERINFO").isData()) {
        merged = ZQCDBParser::dictionaryFromData(row->get("USERINFO"));
        // Copied before the merge, so the parsed dictionary is not changed. Stored data that does
        // not parse counts as empty, and the new facts then replace it.
        merged = merged ? merged->copy() : base::Dictionary::create();
        if (info) {
            for (const auto& [key, value] : *info)
                merged->set(key, value);
        }
    } else {
        // Nothing is stored yet, so `info` is written as given. It may be null here; the check of
        // the encoded data below decides whether there is anything to write.
        merged = info;
    }
    auto data = ZQCDBParser::dataFromDictionary(merged);
    if (!data) {
        MXP_WARNING(-1, "userInfoData is nil");
        return false;
    }
    base::Dictionary values;
    values.set("USERINFO", std::move(*data));
    return db()->addOrUpdateRowInLogin(uid, values);
}

ZQCDBService::Row ZQCDBService::getUnameInLogin(const Text& uid) {
    // The name is stored in the clear, so this getter does not need revealed, unlike the
    // credential getters that follow.
    return loginRowOf(*this, uid, columnsOf({"UNAME"}));
}

ZQCDBService::Row ZQCDBService::getNxussInLogin(const Text& uid) {
    return revealed(loginRowOf(*this, uid, columnsOf({"NXUSS"})));
}

ZQCDBService::Row ZQCDBService::getPtokenInLogin(const Text& uid) {
    return revealed(loginRowOf(*this, uid, columnsOf({"PTOKEN"})));
}

ZQCDBService::Row ZQCDBService::getZqsInLogin(const Text& uid) {
    return revealed(loginRowOf(*this, uid, columnsOf({"ZQS"})));
}

ZQCDBService::Row ZQCDBService::getUserInLogin(const Text& uid) {
    // No column list, so the whole row comes back, USERINFO and CURRENT included, with the
    // credentials in the clear.
    return revealed(loginRowOf(*this, uid, std::nullopt));
}

// Finds the user by the mark and not by an id. Null when no row carries it, since revealed passes
// null through.
ZQCDBService::Row ZQCDBService::getCurrentUser() {
    base::Dictionary condition;
    condition.set("CURRENT", 1);
    Row row;
    db()->getRowInLoginWithCondition(condition, row);
    return revealed(row);
}

std::optional<ZQCDBService::Rows> ZQCDBService::getAllUser() {
    Rows rows;
    // A failed query gives no value, while a table without logins gives an empty list; callers can
    // tell the two apart.
    if (!db()->getMultiRowsInLogin(
            base::Dictionary(), std::vector<std::string>(std::begin(kAccountColumns), std::end(kAccountColumns)), rows))
        return std::nullopt;
    for (Row& row : rows)
        row = revealed(row);
    return rows;
}

// Takes the mark off without deleting anything: rows with VALID 1 get CURRENT 0, and their names,
// credentials and facts stay.
void ZQCDBService::clearCurrentUserInfo() {
    base::Dictionary values;
    values.set("CURRENT", 0);
    base::Dictionary condition;
    condition.set("VALID", 1);
    db()->updateRowInLogin(values, condition);
}

void ZQCDBService::delInLogin(const Text& uid) {
    if (!present(uid, "userId is nil"))
        return;
    db()->delRowInLogin(uid, uidIs(*uid));
}

bool ZQCDBService::isNewLoginProcess(const Text& uid) {
    Row row = getUnameInLogin(uid);
    // True when the user has a login row whose UNAME is not null. A missing user id, a missing row
    // or a null name gives false.
    return row && !row->empty() && row->contains("UNAME") && !row->get("UNAME").isNull();
}

std::optional<ZQCDBService::Rows> ZQCDBService::getNewLogin() {
    auto store = newLoginDb();
    if (!store)
        return std::nullopt;
    Rows rows;
    // Reads the older store, whose columns are asked for in lower case. The rows are returned as
    // stored, without the revealed step of the other getters.
    store->getMultiRowsInNewLogin(base::Dictionary(), columnsOf({"uid", "nxuss", "ptoken", "zqs", "current"}), rows);
    return rows;
}

// Called from db() just after db_ is set, and works on db_ directly. Each credential found takes
// one of three ways: protected and readable is left alone, protected but unreadable is cleared,
// and clear text is replaced by its protected form, or cleared when that fails.
void ZQCDBService::reprotectCredentials() {
    Rows rows;
    db_->getMultiRowsInLogin(base::Dictionary(), columnsOf({"UID", "NXUSS", "PTOKEN", "ZQS"}), rows);
    // Without the key no protected value reads again; with it, a value that
    // fails to open was damaged or forged. Either way the accounts must sign
    // in anew, and are told so: a cleared value is not read as a ticket.
    const bool keyLost = !ZQCCredentialCipher::hasKey();
    int unreadable = 0;
    int damaged = 0;
    // Counts a protected value that no longer opens; true when it is cleared.
    auto lost = [&](const std::string& stored) {
        if (ZQCCredentialCipher::reveal(stored))
            return false;
        ++(keyLost ? unreadable : damaged);
        return true;
    };
    for (const Row& row : rows) {
        // Collects only the columns that change. If NXUSS is in the clear and PTOKEN is protected
        // and opens, the update names NXUSS alone; a row with nothing to change is not written.
        base::Dictionary values;
        for (const char* column : kLoginCredentials) {
            const std::string* stored = ZQCDBStatement::textIn(*row, column);
            if (!stored || stored->empty())
                continue;
            if (ZQCCredentialCipher::isProtected(*stored)) {
                if (lost(*stored))
                    values.set(column, "");
            } else if (!setProtected(values, column, *stored)) {
                values.set(column, "");
            }
        }
        if (auto uid = ZQCDBStatement::textOf(*row, "UID"); uid && !values.empty())
            db_->updateRowInLogin(values, uidIs(*uid));
    }
    // Either purchase table may be missing, so sqlite_master, SQLite's own list of tables, is
    // asked before the table is read.
    for (const char* table : {ZQCDB::kPMemTable, ZQCDB::kGiftPayTable}) {
        base::Dictionary exists;
        exists.set("type", "table");
        exists.set("name", table);
        bool found = db_->getCountInTable("sqlite_master", exists) > 0;
        db_->delCacheForTable("sqlite_master");
        if (!found)
            continue;
        Rows purchases;
        db_->getMultiRowInTable(table, columnsOf({"tid", "nxuss"}), base::Dictionary(), -1, purchases);
        for (const Row& row : purchases) {
            const std::string* stored = ZQCDBStatement::textIn(*row, "nxuss");
            auto tid = ZQCDBStatement::textOf(*row, "tid");
            // A row without a tid cannot be named in the update condition, and one without a
            // ticket has nothing to protect, so both are skipped.
            if (!tid || !stored || stored->empty())
                continue;
            base::Dictionary values;
            if (ZQCCredentialCipher::isProtected(*stored)) {
                if (!lost(*stored))
                    continue;
                values.set("nxuss", "");
            } else if (!setProtected(values, "nxuss", *stored)) {
                values.set("nxuss", "");
            }
            base::Dictionary condition;
            condition.set("tid", *tid);
            db_->updateRowInTable(table, values, condition);
        }
    }
    // Commits the rewritten credentials before db() hands the database out.
    db_->sync();
    if (unreadable > 0) {
        MXP_WARNING(-1,
                    "%d stored ticket(s) and token(s) cannot be read: the key that protects them is lost; "
                    "their accounts must sign in again",
                    unreadable);
        credentialsLost_ = true;
    }
    if (damaged > 0) {
        MXP_WARNING(-1,
                    "%d stored ticket(s) and token(s) are damaged: they fail their check and were cleared; "
                    "their accounts must sign in again",
                    damaged);
        credentialsLost_ = true;
    }
}

bool ZQCDBService::takeLostCredentials() {
    // Opening the database is what looks for lost credentials, so it has to happen before the flag
    // is read. The exchange then resets the flag, and a second call answers false until another
    // loss is found.
    db();
    return std::exchange(credentialsLost_, false);
}

std::vector<std::shared_ptr<UserAccountData>> ZQCDBService::loadUserLoginData() {
    std::vector<std::shared_ptr<UserAccountData>> logins;
    // A failed read gives an empty list here; use getAllUser where the difference matters.
    for (const Row& row : getAllUser().value_or(Rows())) {
        auto login = std::make_shared<UserAccountData>();
        login->uID = ZQCDBStatement::textOf(*row, "UID");
        login->uName = ZQCDBStatement::textOf(*row, "UNAME");
        // A credential never stored reads as none, not as the empty default.
        auto credential = [&](const char* column) {
            auto text = ZQCDBStatement::textOf(*row, column);
            // Also covers a credential that did not open: revealed removed its column, so the
            // login gets none.
            return text && !text->empty() ? text : std::nullopt;
        };
        login->NXUSS = credential("NXUSS");
        login->pToken = credential("PTOKEN");
        login->uZqs = credential("ZQS");
        logins.push_back(std::move(login));
    }
    return logins;
}

// Replaces the table: the old rows are read, all of them deleted, and the given logins added in
// order. With A and B stored and B and C given, A is gone, B keeps its USERINFO and CURRENT, and C
// starts without them.
base::Status ZQCDBService::saveUserLoginData(const std::vector<std::shared_ptr<UserAccountData>>& logins) {
    auto database = db();
    auto failed = [] {
        return base::Error::make(base::Error::kIo, "login table not written");
    };
    // The rows as stored: their facts and marks stay with them.
    Rows before;
    // Has to come before the delete, as facts and marks are not part of UserAccountData and could
    // not be restored afterwards. No column list, so whole rows are read.
    if (!database->getMultiRowsInLogin(base::Dictionary(), std::nullopt, before))
        return failed();
    if (!database->delRowInLogin(std::string("*"), base::Dictionary()))
        return failed();
    for (const auto& login : logins) {
        if (!login || !login->uID)
            continue;
        base::Dictionary values;
        values.set("UID", *login->uID);
        values.set("UNAME", login->uName.value_or(""));
        for (const Row& old : before) {
            if (ZQCDBStatement::textOf(*old, "UID") == login->uID) {
                values.set("USERINFO", old->get("USERINFO"));
                values.set("CURRENT", old->get("CURRENT"));
            }
        }
        const std::optional<std::string>* secrets[] = {&login->NXUSS, &login->pToken, &login->uZqs};
        for (size_t i = 0; i < std::size(kLoginCredentials); ++i) {
            // A credential the login does not have is left out of the new row; the old row's value
            // is not carried over, unlike its facts and mark.
            if (*secrets[i] && !setProtected(values, kLoginCredentials[i], **secrets[i]))
                return failed();
        }
        if (!database->addRowInLogin(values))
            return failed();
    }
    // The new rows count as saved once the batch is committed, so a failed commit is reported like
    // a failed write.
    if (!database->sync())
        return failed();
    return base::okStatus();
}

base::Status ZQCDBService::setUserInfoToLogin(const std::string& uid, const base::Dictionary& info) {
    // Turns the bool of the merging overload into a Status. An empty uid is refused there and so
    // ends as this error too.
    if (!saveUserToLoginWithUId(uid, info.copy()))
        return base::Error::make(base::Error::kIo, "account facts not written");
    return base::okStatus();
}

std::shared_ptr<base::Dictionary> ZQCDBService::userInfoOfLogin(const std::string& uid) {
    Row row;
    db()->getRowInLogin(uid, columnsOf({"USERINFO"}), uidIs(uid), row);
    auto info = row ? ZQCDBParser::dictionaryFromData(row->get("USERINFO")) : nullptr;
    // The result is not null: a missing row or facts that do not parse give an empty dictionary.
    // Callers get their own copy, so changing it does not store anything; setUserInfoToLogin does
    // that.
    return info ? info->copy() : base::Dictionary::create();
}
