#include "app/friends/ZQCMessageViewController.h"

#include "app/services/ZQCNewMessageManager.h"

std::shared_ptr<ZQCMessageViewController> ZQCMessageViewController::create() {
    return std::shared_ptr<ZQCMessageViewController>(new ZQCMessageViewController());
}

void ZQCMessageViewController::changeType(int64_t list, bool refresh) {
    if (list == 0 && refresh)
        ZQCNewMessageManager::getInstance()->updateTotalMessageCount();
}
