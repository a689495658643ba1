/*
 * Copies the legacy stranger conversations of the current account into the private-chat list, once
 * per account. The work is a chain of asynchronous store calls: load the old rows, insert them,
 * then read the list back to check them. Each call carries a "method" name in its userInfo, and
 * handleIMDBResult() uses it to pick the next step. isMigrating_ blocks a second start meanwhile,
 * and copied_ carries the expected user ids from the load to the check.
 */
#include "app/imstore/ZQCStrangerListDataTransfer.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ZQCDBStatement.h"
#include "app/imstore/ZQCIMService.h"

#include "mxp/core/storage/MXPConfig.h"

namespace {

// These names tie a result to the step that asked for it, so each must stay distinct.
constexpr const char* kTransferLoad = "loadStrangerMsgLimit";
constexpr const char* kTransferInsert = "batchInsertToUserList";
constexpr const char* kTransferCheck = "checkStrangersInUserList";

// The columns of the private list: a legacy column it lacks would make every
// insert fail.
constexpr const char* kUserListColumns[] = {"uid",
                                            "uname",
                                            "uportrait",
                                            "gid",
                                            "last_content",
                                            "last_content_time",
                                            "unread_count",
                                            "ustatus",
                                            "last_msgtype",
                                            "big_image",
                                            "user_info",
                                            "last_uid",
                                            "last_user_info",
                                            "draft",
                                            "ext1",
                                            "ext2",
                                            "read_last_id_in",
                                            "read_last_id_out",
                                            "friend_type"};

// Folds an empty uid into a missing one, so callers test only for presence.
std::optional<std::string> transferUid() {
    auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    return uid && !uid->empty() ? uid : std::nullopt;
}

// The uid is part of the key, so each account has its own flag: uid "42" gives a key ending in
// "_42".
std::string migrationFlagKey(const std::string& uid) {
    return std::string(ZQCStrangerListDataTransfer::kNameSpace) + "_" + uid;
}

std::shared_ptr<base::Dictionary> transferMethod(const char* name) {
    return base::Dictionary::create({{"method", name}});
}

} // namespace

void ZQCStrangerListDataTransfer::migrateStrangerList() {
    auto uid = transferUid();
    if (isMigrating_ || !uid)
        return;
    isMigrating_ = true;
    // A finished account gives the guard back at once, since no result will arrive to clear it.
    if (MXPConfig(kNameSpace).boolForKey(migrationFlagKey(*uid))) {
        isMigrating_ = false;
        return;
    }
    ZQCIMService::sharedInstance()->loadStrangerMsgLimit(0, base::weakFrom(*this), transferMethod(kTransferLoad));
}

void ZQCStrangerListDataTransfer::changeMigrationStatus() {
    auto uid = transferUid();
    if (!uid)
        return;
    // The saved flag is what stops later runs, so it is set only when there was nothing to copy or
    // the check succeeded.
    MXPConfig(kNameSpace).setBool(true, migrationFlagKey(*uid));
    isMigrating_ = false;
}

void ZQCStrangerListDataTransfer::handleIMDBResult(const base::Value& result,
                                                   const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo) {
        isMigrating_ = false;
        return;
    }
    const auto* name = userInfo->lookup("method").string();
    if (!name)
        return;
    auto& store = *ZQCIMService::sharedInstance();
    if (*name == kTransferLoad) {
        auto rows = base::Array::create();
        // Drops ids left from an earlier attempt, which the check would otherwise still expect.
        copied_.clear();
        if (auto list = result.array()) {
            for (const auto& entry : *list) {
                auto legacy = entry.dictionary();
                if (!legacy)
                    continue;
                auto row = base::Dictionary::create();
                for (const char* column : kUserListColumns)
                    if (const base::Value* value = legacy->find(column))
                        row->set(column, *value);
                // Set after the column loop so that it replaces any friend_type copied from the
                // legacy row.
                row->set("friend_type", int64_t{0});
                // Only a usable uid is expected by the check; a row with "0" is still added to the
                // insert but cannot hold up completion.
                if (auto uid = ZQCDBStatement::textOf(*row, "uid"); uid && !uid->empty() && *uid != "0")
                    copied_.insert(*uid);
                rows->add(base::Value(row));
            }
        }
        if (rows->empty()) {
            changeMigrationStatus();
            return;
        }
        store.batchInsertToUserList(rows, base::weakFrom(*this), transferMethod(kTransferInsert));
        return;
    }
    if (*name == kTransferInsert) {
        // A row whose user already had a conversation stays as it was; the
        // transfer is done once every copied user has a row.
        store.getAllFromUserList(base::weakFrom(*this), transferMethod(kTransferCheck));
        return;
    }
    if (*name == kTransferCheck) {
        // Works on a copy and strikes out each uid found in the list. With "5" and "9" copied and
        // only "5" found, "9" remains and the transfer is not marked done.
        std::set<std::string> missing = copied_;
        if (auto list = result.array()) {
            for (const auto& entry : *list)
                if (auto row = entry.dictionary())
                    if (auto uid = ZQCDBStatement::textOf(*row, "uid"))
                        missing.erase(*uid);
        }
        // An absent array is no proof that the rows exist, so it counts as a failed check.
        // Clearing only isMigrating_ lets a later migrateStrangerList() start over.
        if (result.array() && missing.empty())
            changeMigrationStatus();
        else
            isMigrating_ = false;
    }
}

// Resets the in-memory state only; a flag already saved in MXPConfig still makes
// migrateStrangerList() return early.
void ZQCStrangerListDataTransfer::resetForTesting() {
    isMigrating_ = false;
    copied_.clear();
}
