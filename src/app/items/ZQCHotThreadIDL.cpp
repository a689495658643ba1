#include "app/items/ZQCHotThreadIDL.h"

void ZQCHotThreadIDL::handleDataAfterParse() {
    ZQCUserItem::mapUsersById(userList, userInfoMap, true);
    ZQCFrsDataItem::shareUserInfoMap(threadList, userInfoMap);
}

void ZQCHotThreadIDL::setThreadListType() {
    if (!threadList)
        return;
    for (const auto& value : *threadList)
        if (auto thread = value.objectAs<ZQCFrsDataItem>())
            thread->isHotThread = true;
}
