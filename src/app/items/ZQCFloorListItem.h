#pragma once

#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCManagerItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCUserItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The answer of a floor page (302002): one page of the replies inside a floor,
// the floor itself, its thread and forum, and the reader's posting rights.
class ZQCFloorListItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> page_size;
    std::optional<std::string> current_page;
    std::optional<std::string> total_count;
    std::optional<std::string> total_page;
    std::shared_ptr<base::Array> subpostArray;
    std::shared_ptr<ZQCPBCellItem> pbItem;
    std::optional<std::string> barName;
    std::optional<std::string> forumId;
    std::optional<std::string> threadId;
    std::shared_ptr<ZQCUserItem> author;
    std::optional<std::string> postTitle;
    std::optional<std::string> zqs;
    std::optional<std::string> ifpost;
    std::optional<std::string> forbidInfo;
    std::optional<base::Number> enabledSendVoice;
    std::optional<std::string> disabledSendVoiceTips;
    std::shared_ptr<base::Array> managerArr;

    // Taken fresh from each answer: never archived.
    bool isTransientProperty(std::string_view name) const override { return name == "zqs"; }

    BASE_MAPPING_RULES({
        {"page_size", "page/page_size"},
        {"current_page", "page/current_page"},
        {"total_count", "page/total_count"},
        {"total_page", "page/total_page"},
        {"subpostArray", "subpost_list", &ZQCFloorItem::staticClassInfo},
        {"pbItem", "post"},
        {"barName", "forum/name"},
        {"forumId", "forum/id"},
        {"threadId", "thread/id"},
        {"author", "thread/author"},
        {"postTitle", "thread/title"},
        {"zqs", "anti/zqs"},
        {"ifpost", "anti/ifpost"},
        {"forbidInfo", "anti/forbid_info"},
        {"enabledSendVoice", "anti/ifvoice"},
        {"disabledSendVoiceTips", "anti/voice_message"},
        {"managerArr", "forum/managers", &ZQCManagerItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCFloorListItem, ZQCIMBaseMessageItem, page_size, current_page, total_count, total_page, subpostArray, pbItem, barName, forumId, threadId, author, postTitle, zqs, ifpost, forbidInfo, enabledSendVoice, disabledSendVoiceTips, managerArr)
};
