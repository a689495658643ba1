/*
 * Builds group items and group lists with fixed contents for tests, so that a test only names what
 * it cares about.
 */
#pragma once

#include "app/items/ZQCGroupListIDL.h"

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// The counts are the same for every group, 36 members of at most 200, so pictures and texts stay
// comparable.
inline std::shared_ptr<ZQCIMGroupListItem> groupItem(const std::string& id, const std::string& name,
                                                     const std::string& intro = "一起拍照，一起出游") {
    auto group = std::make_shared<ZQCIMGroupListItem>();
    group->groupID = id;
    group->groupName = name;
    group->groupInfo = intro;
    group->memberNum = "36";
    group->maxMemberNum = "200";
    return group;
}

// A list of groups named by their ids, with rights to create groups or not.
inline std::shared_ptr<ZQCGroupListIDL> groupList(const std::vector<std::string>& ids, bool withPerm = true) {
    // Id "7" gives a group named "群7". Without rights groupPerm stays null instead of holding an
    // item that denies them.
    auto list = std::make_shared<ZQCGroupListIDL>();
    list->groupList = base::Array::create();
    for (const auto& id : ids)
        list->groupList->add(base::Value(groupItem(id, "群" + id)));
    if (withPerm)
        list->groupPerm = std::make_shared<ZQCIMGroupPermItem>();
    return list;
}

} // namespace zqtest
