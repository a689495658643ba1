#include "app/items/ZQCFrsDataListItem.h"

void ZQCFrsDataListItem::setOtherConfig() {
    addMappingRuleArrayProperty("threadIdList", "NSString");
}

void ZQCFrsDataListItem::handleDataAfterParse() {
    if (topNotice && topNotice->isEmpty())
        topNotice = nullptr;
    ZQCUserItem::mapUsersById(userListArray, userInfoMap);
    ZQCFrsDataItem::shareUserInfoMap(threadList, userInfoMap);
}
