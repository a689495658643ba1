/*
 * Announces a failed like request through the default notification centre; a null item posts
 * nothing.
 */
#include "app/postactions/ZQCFavorRequestManager.h"

#include "app/items/ZQCFavorRequestItem.h"

#include "platform/base/NotificationCenter.h"

void ZQCFavorRequestManager::notifyRequestFailedWithItem(const std::shared_ptr<ZQCFavorRequestItem>& item) {
    if (item)
        base::NotificationCenter::defaultCenter().post(kFavorRequestFailedNotification, item);
}
