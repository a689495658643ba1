/*
 * Links the hot replies of a parsed page to one map of its listed users.
 */
#include "app/items/ZQCChoicenessDetailIDL.h"

void ZQCChoicenessDetailIDL::handleDataAfterParse() {
    // A new map for each parse keeps users of an earlier reply out of this one.
    userInfoMap = base::Dictionary::create();
    ZQCUserItem::mapUsersById(userListArray, userInfoMap, true);
    if (!postItemArr)
        return;
    for (const auto& value : *postItemArr)
        if (auto reply = value.objectAs<ZQCChoicenessReplyItem>())
            reply->setUserInfoMap(userInfoMap);
}
