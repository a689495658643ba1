#pragma once

#include "app/items/ZQCBarOrgMemberCurrentStatus.h"
#include "app/items/ZQCBarOrgMemberGroupItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// A forum's member tab: the reader's standing there and the member groups in
// the reply's order.
class ZQCBarOrgMemberItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCBarOrgMemberCurrentStatus> currentStatus;
    std::shared_ptr<base::Array> barOrgSectionArr;

    BASE_MAPPING_RULES({
        {"currentStatus", "forum_member_info"},
        {"barOrgSectionArr", "member_group_info", &ZQCBarOrgMemberGroupItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCBarOrgMemberItem, ZQCIMBaseMessageItem, currentStatus, barOrgSectionArr)
};
