/*
 * Keeps the open IM database in step with the login by turning notifications into calls on
 * ZQCIMDBManager. Control enters at resetDB(), which registers the observers on its first run,
 * works out the account's path and hands the manager a new connection or none. Until resetDB() has
 * run once, no notification reaches this class. Deletion closes the file through the manager,
 * removes it and goes through resetDB() again.
 */
#include "app/imstore/ZQCIMDBListener.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBManager.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/AppHome.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include <system_error>

void ZQCIMDBListener::observe() {
    // Each resetDB() passes through here, so the flag keeps a second run from registering the
    // observers twice.
    if (observing_)
        return;
    observing_ = true;
    auto& center = base::NotificationCenter::defaultCenter();
    auto owner = base::weakFrom(*this);
    center.addObserverSafely(owner, ZQCIMDBManager::kResetDBNotification, nullptr,
                             [this](const base::Notification&) { resetDB(); });
    center.addObserverSafely(owner, ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr,
                             [this](const base::Notification&) { resetDB(); });
    center.addObserverSafely(owner, ZQCIMDBManager::kDeleteDBNotification, nullptr,
                             [this](const base::Notification& notification) {
                                 if (auto uid = notification.objectAs<std::string>())
                                     deleteDbForUid(*uid);
                             });
    center.addObserverSafely(owner, ui::kApplicationWillResignActiveNotification, nullptr,
                             [this](const base::Notification&) { shouldSync(); });
    center.addObserverSafely(owner, ui::kApplicationWillTerminateNotification, nullptr,
                             [this](const base::Notification&) { willBeTerminated(); });
}

std::optional<std::filesystem::path>
ZQCIMDBListener::getIMDataBasePathWithUserID(const std::optional<std::string>& uid) {
    if (!uid || !ZQCIMDB::isTableId(*uid))
        return std::nullopt;
    auto home = base::AppHome::current();
    if (!home)
        return std::nullopt;
    const auto folder = home->documents() / "contents" / *uid;
    // Errors are collected instead of thrown, and the path is returned even if the folder could
    // not be made. resetDB() then finds the database not open and runs without one.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    return folder / kFileName;
}

std::optional<std::filesystem::path> ZQCIMDBListener::getIMDataBasePath() {
    if (!ZQCAccountSettings::checkLogin())
        return std::nullopt;
    auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (!uid || uid->empty())
        return std::nullopt;
    return getIMDataBasePathWithUserID(uid);
}

void ZQCIMDBListener::resetDB() {
    observe();
    auto path = getIMDataBasePath();
    std::shared_ptr<ZQCIMDB> db;
    // The same file stays open: no second connection is made on it.
    if (path && ZQCIMDBManager::sharedInstance()->asynDB().dbInstanceBasePath() == *path)
        return;
    if (path) {
        db = std::make_shared<ZQCIMDB>(*path);
        if (!db->isOpen()) {
            // Every request then answers at once as failed, rather than
            // each failing on a closed file.
            MXP_WARNING(-1, "the IM store of account %@ cannot be opened at %@; running without it",
                        ZQCAccountSettings::sharedSettings()->getUserUID().value_or(""), path->string());
            db = nullptr;
        }
    }
    // Without a login db is still null here, so the previous account's database is closed rather
    // than left in use.
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(db);
}

void ZQCIMDBListener::deleteDbForUid(const std::optional<std::string>& uid) {
    auto path = getIMDataBasePathWithUserID(uid);
    if (!path)
        return;
    auto manager = ZQCIMDBManager::sharedInstance();
    // Read before closing, because the manager no longer reports this path afterwards. If another
    // account's database is open, it stays open and only the files are removed.
    const bool open = manager->asynDB().dbInstanceBasePath() == *path;
    if (open)
        manager->setNewDBInstance(nullptr);
    std::error_code error;
    // SQLite keeps these side files next to the database, as in "db.sqlite-wal". One left behind
    // could be applied to a new file of the same name. A file that does not exist is no error for
    // remove().
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(path->string() + suffix, error);
    // The instance is null by now, so the same-file check in resetDB() does not stop it from
    // opening the path anew if this account is still logged in.
    if (open)
        resetDB();
}

void ZQCIMDBListener::shouldSync() {
    ZQCIMDBManager::sharedInstance()->sync();
}

void ZQCIMDBListener::willBeTerminated() {
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(nullptr);
}

void ZQCIMDBListener::resetForTesting() {
    base::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(base::weakFrom(*this)));
    // Cleared together with the observers, so the next resetDB() registers them again.
    observing_ = false;
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(nullptr);
}
