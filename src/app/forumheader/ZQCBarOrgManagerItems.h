#pragma once

#include "app/items/ZQCBarOrgManagerInfo.h"
#include "app/items/ZQCTableViewItem.h"

#include "platform/base/Object.h"

#include <memory>
#include <optional>
#include <string>

// The bar-manager list's rows: a role's header, a row of two members and
// the spacer after a role.
class ZQCBarOrgManagerHeaderItem : public ZQCTableViewItem {
public:
    std::optional<std::string> sectionTitle;
    // The members left once the nameless are dropped, as decimal text.
    std::optional<std::string> sectionMemberNum;

    BASE_OBJECT(ZQCBarOrgManagerHeaderItem, ZQCTableViewItem, sectionTitle, sectionMemberNum)
};

class ZQCBarOrgManagerCellItem : public base::Object {
public:
    std::shared_ptr<ZQCBarOrgManagerInfo> leftSubViewItem;
    // Absent on the last row of an odd count.
    std::shared_ptr<ZQCBarOrgManagerInfo> rightSubViewItem;

    BASE_OBJECT(ZQCBarOrgManagerCellItem, base::Object, leftSubViewItem, rightSubViewItem)
};

class ZQCBarOrgManagerFooterItem : public ZQCTableViewItem {
public:
    BASE_OBJECT(ZQCBarOrgManagerFooterItem, ZQCTableViewItem)
};
