/*
 * Holds one featured thread's card as read from the reply, with counts, time and type kept as
 * text. A day's list creates these items through its element class.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// A featured thread card. Its id (titleId) is the one a featured like sends.
class ZQCChoicenessItem : public ZQCBaseItem {
public:
    // Stays nullopt when the reply has no "ftid", so check it before using it as an id.
    std::optional<std::string> titleId;
    std::optional<std::string> title;
    std::optional<std::string> type;
    std::optional<std::string> abstract;
    // The rule names no element class, so the elements are not mapped to an item class of their
    // own.
    std::shared_ptr<base::Array> thumbnailArr;
    std::optional<std::string> publishTime;
    std::optional<std::string> tag;
    // A count kept as text; convert it before comparing or adding, since "9" sorts after "10" as a
    // string.
    std::optional<std::string> zanSum;
    std::optional<std::string> fromFname;
    std::optional<std::string> threadSnum;
    std::optional<std::string> forder;

    BASE_MAPPING_RULES({
        {"titleId", "ftid"},
        {"title", "title"},
        {"type", "type"},
        {"abstract", "abstract"},
        {"thumbnailArr", "thumbnail"},
        {"publishTime", "publish_time"},
        {"tag", "tag"},
        {"zanSum", "zansum"},
        {"fromFname", "fromfname"},
        {"threadSnum", "threadsnum"},
        {"forder", "forder"},
    })
    BASE_OBJECT(ZQCChoicenessItem, ZQCBaseItem, titleId, title, type, abstract, thumbnailArr, publishTime, tag, zanSum, fromFname, threadSnum, forder)
};
