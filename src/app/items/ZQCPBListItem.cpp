#include "app/items/ZQCPBListItem.h"

#include "platform/base/UserDefaults.h"

namespace {

// What the bubble picker leaves under the key when the reader changes the
// bubble: the expiry of the old one must not be recorded over it.
constexpr const char* kBubbleChangedMark = "-1";

} // namespace

void ZQCPBListItem::handleDataAfterParse() {
    ZQCUserItem::mapUsersById(userListArray, userInfoMap);
    if (favorInfo)
        favorInfo->setUserInfoMap(userInfoMap);
    if (items) {
        for (const auto& value : *items)
            if (auto floor = value.objectAs<ZQCPBCellItem>())
                floor->setUserInfoMap(userInfoMap);
    }
    if (!bubbleEndtime || bubbleEndtime->empty())
        bubbleEndtime.emplace("0");
    auto& defaults = base::UserDefaults::standard();
    if (defaults.string(kBubbleExpireDateKey) != kBubbleChangedMark)
        (void)defaults.setObject(kBubbleExpireDateKey, base::Value(*bubbleEndtime));
}
