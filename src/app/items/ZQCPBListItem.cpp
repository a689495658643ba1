#include "app/items/ZQCPBListItem.h"

void ZQCPBListItem::handleDataAfterParse() {
    if (userListArray) {
        for (const auto& value : *userListArray) {
            auto user = value.objectAs<ZQCUserItem>();
            if (user && user->uID && !user->uID->empty())
                userInfoMap->set(*user->uID, value);
        }
    }
    if (favorInfo)
        favorInfo->setUserInfoMap(userInfoMap);
    if (!items)
        return;
    for (const auto& value : *items)
        if (auto floor = value.objectAs<ZQCPBCellItem>())
            floor->setUserInfoMap(userInfoMap);
}
