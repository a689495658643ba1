#pragma once

#include "app/items/ZQCIMGroupPermItem.h"

#include <memory>
#include <optional>
#include <string>

// What the create-group flow starts with: the reader's permissions, the
// forum the group is for (none: a personal group) and where the flow was
// started ("mygp", "bargp", "neargp"), passed on as "page_from_dim".
struct ZQCCreateGroupFlowStartItem {
    std::shared_ptr<ZQCIMGroupPermItem> imGroupPermItem;
    std::optional<std::string> forumID;
    std::optional<std::string> fromEntrance;

    // The caller sets fromEntrance afterwards.
    static std::shared_ptr<ZQCCreateGroupFlowStartItem>
    createGroupFlowStartItemWithForumID(std::optional<std::string> forumID,
                                        std::shared_ptr<ZQCIMGroupPermItem> groupPermItem) {
        auto item = std::make_shared<ZQCCreateGroupFlowStartItem>();
        item->forumID = std::move(forumID);
        item->imGroupPermItem = std::move(groupPermItem);
        return item;
    }
};
