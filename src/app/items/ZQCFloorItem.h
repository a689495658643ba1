#pragma once

#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

class ZQRichTextVO;

// One floor-in-floor reply, or one post appended to a first floor.
class ZQCFloorItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> iFloorId;
    std::optional<std::string> uIdAuthor;
    // Completed from the user map of the floor that holds it.
    std::shared_ptr<ZQCUserItem> authorInfo;
    // Seconds since 1970 as delivered; the thread page puts its display text here.
    std::optional<std::string> iReplayTime;
    std::shared_ptr<base::Array> contentArray;
    bool isFloorOwner = false;
    bool isCurrentUserAuthor = false;
    std::optional<std::string> isManager;
    // The laid-out reply, set by the thread page or the floor page.
    std::shared_ptr<ZQRichTextVO> iRichTextVO;

    // The author's display name (blue, 12 points) put in front of the laid-out
    // reply's text; nothing without a laid-out reply.
    void createAttributedString();
    // The height of `reply`'s row on the floor page (the floor page passes the
    // receiver): the receiver's cellHeight, grown when the reply's time (with
    // room for the manager button when `isManager` or the reply is the
    // user's own) does not fit behind the reply's last line.
    double calculateCellHeight(const ZQCFloorItem& reply, bool isManager) const;

    BASE_MAPPING_RULES({
        {"iFloorId", "id"},
        {"uIdAuthor", "author_id"},
        {"authorInfo", "author"},
        {"iReplayTime", "time"},
        {"contentArray", "content"},
    })
    BASE_OBJECT(ZQCFloorItem, ZQCIMBaseMessageItem, iFloorId, uIdAuthor, authorInfo, iReplayTime, contentArray,
                isFloorOwner, isCurrentUserAuthor, isManager)
};
