#include "app/imstore/ZQCIMDBListener.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMService.h"

#include "platform/base/NotificationCenter.h"

void ZQCIMDBListener::observe() {
    if (observing_)
        return;
    observing_ = true;
    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name : {kResetDBNotification, ZQCAccountSettings::kAccountInfoUpdateNotification}) {
        center.addObserverSafely(base::weakFrom(*this), name, nullptr,
                                 [this](const base::Notification&) { resetDB(); });
    }
}

void ZQCIMDBListener::resetDB() {
    observe();
    const bool loggedIn = ZQCAccountSettings::checkLogin();
    ZQCIMService::sharedInstance()->openStoreOfAccount(loggedIn ? ZQCAccountSettings::sharedSettings()->getUserUID()
                                                                : std::nullopt);
}

void ZQCIMDBListener::resetForTesting() {
    base::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(base::weakFrom(*this)));
    observing_ = false;
}
