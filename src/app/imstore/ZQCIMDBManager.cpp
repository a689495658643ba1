/*
 * A reset or deletion posted here reaches ZQCIMDBListener only after its first resetDB(), which
 * registers the observers; sync() works on the database directly.
 */
#include "app/imstore/ZQCIMDBManager.h"

#include "platform/base/NotificationCenter.h"

void ZQCIMDBManager::sync() {
    asynDB().sync();
}

void ZQCIMDBManager::resetDB() {
    base::NotificationCenter::defaultCenter().post(kResetDBNotification);
}

void ZQCIMDBManager::deleteDBForUID(const std::optional<std::string>& uid) {
    if (!uid)
        return;
    base::NotificationCenter::defaultCenter().post(kDeleteDBNotification, std::make_shared<std::string>(*uid));
}
