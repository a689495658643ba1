#include "app/items/ZQCFavorItem.h"

#include "app/items/ZQCUserItem.h"

namespace {

// Ids may arrive as numbers; the map is keyed by their text.
std::optional<std::string> idText(const base::Value& id) {
    if (const std::string* text = id.string())
        return *text;
    if (auto number = id.number())
        return number->stringValue();
    return std::nullopt;
}

} // namespace

void ZQCFavorItem::setUserInfoMap(std::shared_ptr<base::Dictionary> map) {
    if (map == userInfoMap)
        return;
    userInfoMap = std::move(map);
    if ((favorerList && !favorerList->empty()) || !userInfoMap || !favorerIdList || favorerIdList->empty())
        return;
    if (!favorerList)
        favorerList = base::Array::create();
    for (size_t i = 0; i < favorerIdList->count(); ++i) {
        auto id = idText((*favorerIdList)[i]);
        auto user = id ? userInfoMap->lookup(*id).objectAs<ZQCUserItem>() : nullptr;
        if (!user)
            continue;
        auto favorer = std::make_shared<ZQCFavorerItem>();
        favorer->uId = user->uID;
        favorer->uNameShow = user->uNameShow;
        favorer->portrait = user->uPortrait;
        favorer->userType = user->uType;
        favorer->verifyed = user->verifyed;
        favorerList->add(base::Value(favorer));
    }
}
