#include "app/items/ZQCIMIDLFactory.h"

#include "platform/base/ClassInfo.h"

#include <utility>

namespace {

constexpr std::pair<int32_t, std::string_view> kItemClasses[] = {
    {1001, "ZQCIMOnlineIDL"},
    {103002, "ZQCGroupListIDL"},
    {103003, "ZQCGroupListIDL"},
    {103004, "ZQCIMGroupDetailIDL"},
    {103005, "ZQCIMGroupUserListIDL"},
    {103006, "ZQCIMGroupGradeIDL"},
    {103007, "ZQCSearchGroupIDL"},
    {103009, "ZQCNearbyGroupListIDL"},
    {103010, "ZQCQueryGroupPlaceItem"},
    {103011, "ZQCQueryGroupCountItemIDL"},
    {103012, "ZQCHotGroupListIDL"},
    {103013, "ZQCIMQueryPrizeIDL"},
    {103101, "ZQCIMGroupCreateIDL"},
    {103102, "ZQCIMGroupUpdateIDL"},
    {202001, "ZQCGroupMsgSendIDL"},
    {202003, "ZQCGroupMsgIDL"},
    {202006, "ZQCIMNewMessageNoticeIDL"},
    {205004, "ZQCIMGetPeerInfoIDL"},
    {208001, "ZQCOfficialForumDetailItem"},
    {208002, "ZQCQueryHistoryMsgIDL"},
    {303006, "ZQCForumMenuIDL"},
    {303008, "ZQCGameCenterIDL"},
    {303010, "ZQCPostStateIDL"},
};

} // namespace

std::string_view ZQCIMIDLFactory::itemClassName(int32_t cmd) {
    for (const auto& [command, name] : kItemClasses) {
        if (command == cmd)
            return name;
    }
    return {};
}

std::shared_ptr<ZQCIMBaseMessageItem> ZQCIMIDLFactory::createIDLItem(int32_t cmd) {
    const std::string_view name = itemClassName(cmd);
    if (const base::ClassInfo* cls = name.empty() ? nullptr : base::ClassRegistry::find(name)) {
        if (auto item = std::dynamic_pointer_cast<ZQCIMBaseMessageItem>(cls->create()))
            return item;
    }
    return std::make_shared<ZQCIMBaseMessageItem>();
}
