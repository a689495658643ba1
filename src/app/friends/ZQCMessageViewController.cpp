/*
 * Shows a plain background for now, and answers a refresh of list 0 by having the message manager
 * update its total count; other lists are ignored.
 */
#include "app/friends/ZQCMessageViewController.h"

#include "app/services/ZQCNewMessageManager.h"

std::shared_ptr<ZQCMessageViewController> ZQCMessageViewController::create() {
    return std::shared_ptr<ZQCMessageViewController>(new ZQCMessageViewController());
}

void ZQCMessageViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    // The screen's content is still to come.
    showContentBackground();
}

void ZQCMessageViewController::changeType(int64_t list, bool refresh) {
    if (list == 0 && refresh)
        ZQCNewMessageManager::getInstance()->updateTotalMessageCount();
}
