#include "app/postactions/ZQCFavorController.h"

#include "app/items/ZQCFavorItem.h"

#include "platform/base/NotificationCenter.h"

void ZQCFavorController::onFavorFinished() {
    if (favorItem_)
        base::NotificationCenter::defaultCenter().post(kFavorPostNotification, favorItem_);
}
