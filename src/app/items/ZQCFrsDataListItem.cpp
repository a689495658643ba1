#include "app/items/ZQCFrsDataListItem.h"

void ZQCFrsDataListItem::setOtherConfig() {
    addMappingRuleArrayProperty("threadIdList", "NSString");
}

void ZQCFrsDataListItem::handleDataAfterParse() {
    if (topNotice && topNotice->isEmpty())
        topNotice = nullptr;
    if (userListArray) {
        for (const auto& value : *userListArray) {
            auto user = value.objectAs<ZQCUserItem>();
            if (user && user->uID)
                userInfoMap->set(*user->uID, value);
        }
    }
    if (!threadList)
        return;
    for (const auto& value : *threadList)
        if (auto thread = value.objectAs<ZQCFrsDataItem>())
            thread->setUserInfoMap(userInfoMap);
}
