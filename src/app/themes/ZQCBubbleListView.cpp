#include "app/themes/ZQCBubbleListView.h"

#include "platform/base/NotificationCenter.h"

void ZQCBubbleListView::setIsUsingBubble(bool inUse) {
    if (isUsingBubble_ == inUse)
        return;
    isUsingBubble_ = inUse;
    base::NotificationCenter::defaultCenter().post(kSetBubbleNotification);
}
