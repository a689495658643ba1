#include "app/themes/ZQCBubbleListView.h"

#include "platform/base/NotificationCenter.h"

std::shared_ptr<ZQCBubbleListView> ZQCBubbleListView::makeSharedInstance() {
    return std::shared_ptr<ZQCBubbleListView>(new ZQCBubbleListView());
}

void ZQCBubbleListView::setIsUsingBubble(bool inUse) {
    if (isUsingBubble_ == inUse)
        return;
    isUsingBubble_ = inUse;
    base::NotificationCenter::defaultCenter().post(kSetBubbleNotification);
}

void ZQCBubbleListView::refresh() {
    base::NotificationCenter::defaultCenter().post(kGetBubbleNotification);
}
