#pragma once

#include "app/items/ZQCActivityItem.h"
#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCIconInfo.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCMedalItem.h"
#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBNewsInfoItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCUserItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The reply of a thread page: one page of floors and what the page needs
// around them (forum, thread and starter, paging, the reader's rights and
// state, the users the floors name, likes, additions, place, news, promotions).
class ZQCPBListItem : public ZQCIMBaseMessageItem {
public:
    // Where the bubble picker marks that the reader changed the bubble; the
    // thread page records the bubble's expiry there otherwise.
    static constexpr const char* kBubbleExpireDateKey = "BubbleExpireDate";

    std::optional<std::string> barName;
    std::optional<std::string> forumId;
    std::optional<std::string> postTitle;
    std::optional<std::string> threadId;
    std::optional<std::string> iReplayNum;
    // Only JSON replies carry it.
    std::optional<base::Number> postTime;
    std::optional<std::string> currentPage;
    std::optional<std::string> isHasNext;
    std::optional<std::string> isHasPrev;
    std::optional<std::string> totalPage;
    std::shared_ptr<base::Array> items;
    // "1" or "2": the reader has stored the thread.
    std::optional<std::string> favoriateStatus;
    std::optional<std::string> favoriatePid;
    // The reader's anti-forgery token, sent back with writes. Taken fresh
    // from each reply: never archived.
    std::optional<std::string> zqs;
    // "1" or "2": the reader manages the forum.
    std::optional<std::string> forumOwnerType;
    // Below 1: no paid membership.
    std::optional<base::Number> userVipLevel;
    // 0: the reader may not reply, and is shown forbidInfo.
    std::optional<std::string> ifpost;
    std::optional<std::string> forbidInfo;
    std::optional<base::Number> tIsNTitle;
    // The thread author's icons; only JSON replies carry them.
    std::shared_ptr<base::Array> zshowIcon;
    std::shared_ptr<base::Array> userMedals;
    std::optional<std::string> floorOwnerId;
    std::optional<std::string> postAuthorName;
    // "0" disables the floor button.
    std::optional<std::string> threadAuthorType;
    std::optional<std::string> iUserPortrait;
    std::optional<std::string> iUserGender;
    std::optional<std::string> iUserLevel;
    std::optional<std::string> firstFloorID;
    std::optional<base::Number> isLivePost;
    std::optional<std::string> createTime;
    std::shared_ptr<base::Array> userListArray;
    std::optional<std::string> livePostUrl;
    std::shared_ptr<ZQCPBAddPostItem> addPostItem;
    // The reader's posting restrictions, its token never archived.
    std::shared_ptr<ZQCAntiStatItem> antiStatItem;
    std::optional<base::Number> enabledSendVoice;
    std::optional<std::string> disabledSendVoiceTips;
    std::optional<base::Number> isNewImageUrl;
    std::shared_ptr<ZQCFavorItem> favorInfo;
    std::shared_ptr<ZQCLocationItem> locationItem;
    std::shared_ptr<ZQCPBNewsInfoItem> newsInfoItem;
    std::shared_ptr<base::Array> appList;
    // Expiry of the reader's post bubble; "0" rather than empty after a fill.
    std::optional<std::string> bubbleEndtime;
    std::optional<std::string> tailIsSelected;
    std::optional<base::Number> isActivity;
    std::shared_ptr<base::Array> actInfo;
    // Set by the thread page.
    std::optional<std::string> showPostTime;
    int32_t topPostFlag = 0;
    bool isFinePost = false;
    std::shared_ptr<ZQCPBCellItem> firstLoorItem;
    // User id → ZQCUserItem of every listed user with an id.
    std::shared_ptr<base::Dictionary> userInfoMap = base::Dictionary::create();

    // Enters the listed users into the map, hands it to the likes and to
    // every floor, and records the bubble's expiry unless the reader has
    // just changed the bubble.
    void handleDataAfterParse() override;

    bool isTransientProperty(std::string_view name) const override { return name == "zqs"; }

    BASE_MAPPING_RULES({
        {"barName", "forum/name"},
        {"forumId", "forum/id"},
        {"postTitle", "thread/title"},
        {"threadId", "thread/id"},
        {"iReplayNum", "thread/reply_num"},
        {"postTime", "time"},
        {"currentPage", "page/current_page"},
        {"isHasNext", "page/has_more"},
        {"isHasPrev", "page/has_prev"},
        {"totalPage", "page/total_page"},
        {"items", "post_list", &ZQCPBCellItem::staticClassInfo},
        {"favoriateStatus", "thread/collect_status"},
        {"favoriatePid", "thread/collect_mark_pid"},
        {"zqs", "anti/zqs"},
        {"forumOwnerType", "user/is_manager"},
        {"userVipLevel", "user/pay_member_info/props_id"},
        {"ifpost", "anti/ifpost"},
        {"forbidInfo", "anti/forbid_info"},
        {"tIsNTitle", "thread/is_ntitle"},
        {"zshowIcon", "author/zshow_icon", &ZQCMedalItem::staticClassInfo},
        {"userMedals", "author/iconinfo", &ZQCIconInfo::staticClassInfo},
        {"floorOwnerId", "thread/author/id"},
        {"postAuthorName", "thread/author/name_show"},
        {"threadAuthorType", "thread/author/type"},
        {"iUserPortrait", "thread/author/portrait"},
        {"iUserGender", "thread/author/gender"},
        {"iUserLevel", "thread/author/level_id"},
        {"firstFloorID", "thread/post_id"},
        {"isLivePost", "thread/topic/is_lpost"},
        {"createTime", "thread/create_time"},
        {"userListArray", "user_list", &ZQCUserItem::staticClassInfo},
        {"livePostUrl", "thread/topic/link"},
        {"addPostItem", "add_post"},
        {"antiStatItem", "anti"},
        {"enabledSendVoice", "anti/ifvoice"},
        {"disabledSendVoiceTips", "anti/voice_message"},
        {"isNewImageUrl", "is_new_url"},
        {"favorInfo", "thread/zan"},
        {"locationItem", "location"},
        {"newsInfoItem", "news_info"},
        {"appList", "banner_list/app", &ZQCPromotionItem::staticClassInfo},
        {"bubbleEndtime", "user/bimg_end_time"},
        {"tailIsSelected", "user/is_select_tail"},
        {"isActivity", "thread/is_activity"},
        {"actInfo", "thread/act_info", &ZQCActivityItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCPBListItem, ZQCIMBaseMessageItem, barName, forumId, postTitle, threadId, iReplayNum, postTime,
                currentPage, isHasNext, isHasPrev, totalPage, items, favoriateStatus, favoriatePid, zqs, forumOwnerType,
                userVipLevel, ifpost, forbidInfo, tIsNTitle, zshowIcon, userMedals, floorOwnerId, postAuthorName,
                threadAuthorType, iUserPortrait, iUserGender, iUserLevel, firstFloorID, isLivePost, createTime,
                userListArray, livePostUrl, addPostItem, antiStatItem, enabledSendVoice, disabledSendVoiceTips,
                isNewImageUrl, favorInfo, locationItem, newsInfoItem, appList, bubbleEndtime, tailIsSelected,
                isActivity, actInfo, showPostTime, topPostFlag, isFinePost, firstLoorItem, userInfoMap)
};
