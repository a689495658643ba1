#pragma once

#include "app/items/ZQCActivityHeadInfo.h"
#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCColorEggItem.h"
#include "app/items/ZQCCommonGroupItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsPage.h"
#include "app/items/ZQCFrsTabInfoItem.h"
#include "app/items/ZQCFrsTopNotice.h"
#include "app/items/ZQCGconAccountItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCStarActivityItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/items/ZQCUserItem.h"

#include <memory>
#include <optional>
#include <string>

// The reply of a forum page and of its more-threads request: the forum, the
// page of threads, the reader's rights and state there, and the header's
// blocks. After a fill it drops an empty notice and resolves every thread's
// author through one user map.
class ZQCFrsDataListItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCFrsBarInfo> barInfo;
    std::shared_ptr<ZQCFrsPage> page;
    std::shared_ptr<base::Array> threadList;
    // Ids of further threads, asked for with the more-threads request: a
    // JSON reply's values as they come, a protobuf reply's as decimal text.
    std::shared_ptr<base::Array> threadIdList;
    std::optional<std::string> fortune_bag;
    std::optional<std::string> fortuneDesc;
    // The anti-forgery token the forum page's manager actions send. Taken
    // fresh from each reply: never archived.
    std::optional<std::string> zqs;
    std::optional<std::string> forbid_info;
    // Non-zero when the reader may start a thread here.
    std::optional<std::string> ifpost;
    std::shared_ptr<ZQCStarInfo> starInfo;
    std::optional<base::Number> isManager;
    std::optional<std::string> uid;
    std::optional<std::string> isMember;
    std::shared_ptr<ZQCCommonGroupItem> group;
    std::shared_ptr<base::Array> userListArray;
    // User id → ZQCUserItem, shared with every thread.
    std::shared_ptr<base::Dictionary> userInfoMap = base::Dictionary::create();
    std::optional<base::Number> enabledSendVoice;
    std::optional<std::string> disabledSendVoiceTips;
    std::shared_ptr<ZQCFrsTopNotice> topNotice;
    std::optional<base::Number> isNewCDNUrl;
    // The reader's posting restrictions, its token never archived.
    std::shared_ptr<ZQCAntiStatItem> antiStat;
    std::optional<std::string> bubbleUrl;
    std::optional<std::string> bubbleFormat;
    std::optional<std::string> bubbleEndtime;
    std::optional<std::string> tailIsSelected;
    std::shared_ptr<ZQCGconAccountItem> gconAccount;
    std::shared_ptr<base::Array> starActivities;
    // Holiday words that decorate the threads whose titles hold one.
    std::shared_ptr<base::Array> colorEggArray;
    std::shared_ptr<ZQCActivityHeadInfo> activityHeadInfo;
    std::shared_ptr<base::Array> frsTabInfo;

    // The forum page's protobuf transform declares text as the element
    // class of the ids.
    void setOtherConfig() override;
    // Drops an empty notice, enters the listed users into the map (adding
    // to what it holds) and hands the map to every thread.
    void handleDataAfterParse() override;

    bool isTransientProperty(std::string_view name) const override { return name == "zqs"; }

    BASE_MAPPING_RULES({
        {"barInfo", "forum"},
        {"page", "page"},
        {"threadList", "thread_list", &ZQCFrsDataItem::staticClassInfo},
        {"threadIdList", "thread_id_list"},
        {"fortune_bag", "fortune_bag"},
        {"fortuneDesc", "fortune_desc"},
        {"zqs", "anti/zqs"},
        {"forbid_info", "anti/forbid_info"},
        {"ifpost", "anti/ifpost"},
        {"starInfo", "frs_star"},
        {"isManager", "user/is_manager"},
        {"uid", "user/id"},
        {"isMember", "user/is_mem"},
        {"enabledSendVoice", "anti/ifvoice"},
        {"disabledSendVoiceTips", "anti/voice_message"},
        {"topNotice", "forum/top_notice"},
        {"isNewCDNUrl", "is_new_url"},
        {"group", "group"},
        {"antiStat", "anti"},
        {"activityHeadInfo", "activityhead"},
        {"bubbleUrl", "user/bimg_url"},
        {"bubbleFormat", "user/ios_bimg_format"},
        {"bubbleEndtime", "user/bimg_end_time"},
        {"tailIsSelected", "user/is_select_tail"},
        {"gconAccount", "gcon_account"},
        {"userListArray", "user_list", &ZQCUserItem::staticClassInfo},
        {"starActivities", "star_enter", &ZQCStarActivityItem::staticClassInfo},
        {"colorEggArray", "color_egg", &ZQCColorEggItem::staticClassInfo},
        {"frsTabInfo", "frs_tab_info", &ZQCFrsTabInfoItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCFrsDataListItem, ZQCIMBaseMessageItem, barInfo, page, threadList, threadIdList, fortune_bag,
                fortuneDesc, zqs, forbid_info, ifpost, starInfo, isManager, uid, isMember, group, userListArray,
                userInfoMap, enabledSendVoice, disabledSendVoiceTips, topNotice, isNewCDNUrl, antiStat, bubbleUrl,
                bubbleFormat, bubbleEndtime, tailIsSelected, gconAccount, starActivities, colorEggArray,
                activityHeadInfo, frsTabInfo)
};
