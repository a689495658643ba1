#pragma once

#include "app/imstore/ZQCIMDBListener.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/services/ZQCLocator.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/services/LocationManager.h"

namespace groupstest {

// The services the group screens lean on, as a fresh start finds them: no
// progress indicator up, the IM settings and the store's listener new, and
// no position until a test gives one (the place editor locates by itself).
inline void resetGroupScreenServices() {
    ZQCProgressHUD::resetForTesting();
    ZQCIMSettings::sharedInstance()->resetForTesting();
    ZQCIMDBListener::sharedInstance()->resetForTesting();
    services::LocationManager::resetForTesting();
    ZQCLocator::sharedInstance()->resetForTesting();
}

} // namespace groupstest
