#include "app/items/ZQCHotThreadIDL.h"

void ZQCHotThreadIDL::handleDataAfterParse() {
    if (userList) {
        for (const auto& value : *userList) {
            auto user = value.objectAs<ZQCUserItem>();
            if (user && user->uID && !user->uID->empty())
                userInfoMap->set(*user->uID, value);
        }
    }
    if (!threadList)
        return;
    for (const auto& value : *threadList)
        if (auto thread = value.objectAs<ZQCFrsDataItem>())
            thread->setUserInfoMap(userInfoMap);
}

void ZQCHotThreadIDL::setThreadListType() {
    if (!threadList)
        return;
    for (const auto& value : *threadList)
        if (auto thread = value.objectAs<ZQCFrsDataItem>())
            thread->isHotThread = true;
}
