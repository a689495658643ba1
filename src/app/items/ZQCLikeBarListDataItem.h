#pragma once

#include "app/items/ZQCBarDataItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// One page of the liked-forums list, plain or split into official and other
// forums, with the forums liked in common with a viewed user.
class ZQCLikeBarListDataItem : public ZQCBaseItem {
public:
    std::shared_ptr<base::Array> barList;
    std::shared_ptr<base::Array> officialForumList;
    std::shared_ptr<base::Array> nonOfficialForumList;
    std::shared_ptr<base::Array> commonBarList;
    std::shared_ptr<base::Array> commonOfficialForumList;
    std::shared_ptr<base::Array> commonNonOfficialForumList;
    std::optional<std::string> hasMore;
    // Forums collected across pages by id, filled by the merging model.
    std::shared_ptr<base::Dictionary> barIDDict;

    // Empties every list in place (holders keep their references) and
    // clears hasMore.
    void reset();

    BASE_MAPPING_RULES({
        {"barList", "forum_list", &ZQCBarDataItem::staticClassInfo},
        {"officialForumList", "forum_list/gconforum", &ZQCBarDataItem::staticClassInfo},
        {"nonOfficialForumList", "forum_list/non-gconforum", &ZQCBarDataItem::staticClassInfo},
        {"commonBarList", "common_forum_list", &ZQCBarDataItem::staticClassInfo},
        {"commonOfficialForumList", "common_forum_list/gconforum", &ZQCBarDataItem::staticClassInfo},
        {"commonNonOfficialForumList", "common_forum_list/non-gconforum", &ZQCBarDataItem::staticClassInfo},
        {"hasMore", "has_more"},
    })
    BASE_OBJECT(ZQCLikeBarListDataItem, ZQCBaseItem, barList, officialForumList, nonOfficialForumList, commonBarList,
                commonOfficialForumList, commonNonOfficialForumList, hasMore, barIDDict)
};
