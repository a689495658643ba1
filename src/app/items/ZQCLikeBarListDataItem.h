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
    ZQCLikeBarListDataItem() {
        addMappingRules({
            {"barList", "forum_list"},
            {"officialForumList", "forum_list/gconforum"},
            {"nonOfficialForumList", "forum_list/non-gconforum"},
            {"commonBarList", "common_forum_list"},
            {"commonOfficialForumList", "common_forum_list/gconforum"},
            {"commonNonOfficialForumList", "common_forum_list/non-gconforum"},
            {"hasMore", "has_more"},
        });
        addMappingRuleArrayProperty("barList", ZQCBarDataItem::staticClassInfo());
        addMappingRuleArrayProperty("officialForumList", ZQCBarDataItem::staticClassInfo());
        addMappingRuleArrayProperty("nonOfficialForumList", ZQCBarDataItem::staticClassInfo());
        addMappingRuleArrayProperty("commonBarList", ZQCBarDataItem::staticClassInfo());
        addMappingRuleArrayProperty("commonOfficialForumList", ZQCBarDataItem::staticClassInfo());
        addMappingRuleArrayProperty("commonNonOfficialForumList", ZQCBarDataItem::staticClassInfo());
    }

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

    BASE_OBJECT(ZQCLikeBarListDataItem, ZQCBaseItem, barList, officialForumList, nonOfficialForumList, commonBarList,
                commonOfficialForumList, commonNonOfficialForumList, hasMore, barIDDict)
};
