#pragma once

#include "app/items/ZQCActivityItem.h"
#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCFrsAbstractItem.h"
#include "app/items/ZQCFrsMediaItem.h"
#include "app/items/ZQCFrsVoiceInfo.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCIconInfo.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCMedalItem.h"
#include "app/items/ZQCUserItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// One thread of a forum page (also of the friends' posts and the hot-thread
// lists, and each floor shown under a thread). After a fill it turns its
// abstract and media into the content elements the cell draws; given the
// page's user map it resolves its author.
class ZQCFrsDataItem : public ZQCIMBaseMessageItem {
public:
    // For a floor: the post id.
    std::optional<std::string> tID;
    std::optional<std::string> tTitle;
    std::optional<base::Number> tReplyNum;
    // Seconds since 1970 of the last reply.
    std::optional<base::Number> tLastTimeInt;
    std::optional<std::string> tTimeline;
    std::optional<std::string> tForumId;
    std::optional<std::string> tForumName;
    // Only JSON replies carry it.
    std::shared_ptr<ZQCAntiStatItem> tAntiStat;
    std::optional<base::Number> tIsTop;
    std::optional<base::Number> tIsMemberTop;
    std::optional<base::Number> tIsGood;
    std::optional<base::Number> tIsLive;
    std::optional<base::Number> tIsActivity;
    // The thread has no title of its own.
    std::optional<base::Number> tIsNTitle;
    // Key into the user map.
    std::optional<std::string> uIdAuthor;
    std::shared_ptr<ZQCUserItem> authorInfo;
    // Copied from the reply by the forum page: shows the manager bar.
    std::optional<base::Number> uIsManager;
    std::shared_ptr<base::Array> userMedals;
    std::shared_ptr<base::Array> zshowIcon;
    std::shared_ptr<base::Array> pContent;
    std::shared_ptr<base::Array> pMedia;
    // Content elements built after each fill.
    std::shared_ptr<base::Array> pContentArray;
    std::shared_ptr<base::Array> pMediaArray;
    std::shared_ptr<base::Array> pMediaCount;
    // The video-kit clip among the media, when clips may be shown.
    std::shared_ptr<ZQCFrsMediaItem> xiaoYingItem;
    std::shared_ptr<base::Array> voiceInfo;
    std::optional<std::string> firstPostId;
    std::shared_ptr<ZQCFavorItem> favorInfo;
    std::shared_ptr<ZQCLocationItem> locaitonItem;
    std::shared_ptr<base::Array> actInfo;
    std::shared_ptr<base::Array> postList;
    // The page's user map, shared with the reply item; see setUserInfoMap().
    std::shared_ptr<base::Dictionary> userInfoMap;
    std::optional<std::string> hotWeight;
    // Set by lists other than the forum page.
    bool isNotFrsData = false;
    // Row heights the forum page caches with abstracts shown and hidden; 0
    // until computed.
    float itemHeight = 0;
    float absItemHeight = 0;
    double frsItemHeight = 0;
    bool needRefreshData = false;
    bool hasVoice = false;
    // The title holds one of the page's holiday words.
    bool needShowColorEgg = false;
    bool isHotThread = false;
    // The last row of a list is 10 points shorter.
    bool isLastItem = false;

    // Builds pContentArray, pMediaArray and xiaoYingItem afresh.
    void handleDataAfterParse() override;

    // Whether clips made with the video kit may be shown: the video kit
    // manager stands above the items, so start-up installs its switch.
    // Without one, clips are shown as plain videos.
    using ClipSwitch = std::function<bool()>;
    static void setCanShowXiaoYing(ClipSwitch canShow);
    // Holds the map, hands it to the like record and every floor, and takes
    // the author and the author's icons from it.
    void setUserInfoMap(std::shared_ptr<base::Dictionary> map);
    // setUserInfoMap(map) on every thread of `threads`.
    static void shareUserInfoMap(const std::shared_ptr<base::Array>& threads,
                                 const std::shared_ptr<base::Dictionary>& map);

    // A restored thread resolves its author again from its restored map.
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    BASE_MAPPING_RULES({
        {"tID", "id"},
        {"tTitle", "title"},
        {"tReplyNum", "reply_num"},
        {"tLastTimeInt", "last_time_int"},
        {"tIsTop", "is_top"},
        {"tIsMemberTop", "is_membertop"},
        {"tIsGood", "is_good"},
        {"tIsLive", "is_livepost"},
        {"tIsActivity", "is_activity"},
        {"uIdAuthor", "author_id"},
        {"userMedals", "author/iconinfo", &ZQCIconInfo::staticClassInfo},
        {"tIsNTitle", "is_ntitle"},
        {"tTimeline", "timeline"},
        {"tForumId", "fid"},
        {"tForumName", "fname"},
        {"tAntiStat", "anti"},
        {"zshowIcon", "author/zshow_icon", &ZQCMedalItem::staticClassInfo},
        {"pContent", "abstract", &ZQCFrsAbstractItem::staticClassInfo},
        {"pMedia", "media", &ZQCFrsMediaItem::staticClassInfo},
        {"pMediaCount", "media_num"},
        {"voiceInfo", "voice_info", &ZQCFrsVoiceInfo::staticClassInfo},
        {"postList", "post_list", "ZQCFrsDataItem"},
        {"firstPostId", "first_post_id"},
        {"locaitonItem", "location"},
        {"favorInfo", "zan"},
        {"actInfo", "act_info", &ZQCActivityItem::staticClassInfo},
        {"hotWeight", "hot_weight"},
    })
    BASE_OBJECT(ZQCFrsDataItem, ZQCIMBaseMessageItem, tID, tTitle, tReplyNum, tLastTimeInt, tTimeline, tForumId,
                tForumName, tAntiStat, tIsTop, tIsMemberTop, tIsGood, tIsLive, tIsActivity, tIsNTitle, uIdAuthor,
                authorInfo, uIsManager, userMedals, zshowIcon, pContent, pMedia, pContentArray, pMediaArray,
                pMediaCount, xiaoYingItem, voiceInfo, firstPostId, favorInfo, locaitonItem, actInfo, postList,
                userInfoMap, hotWeight, isNotFrsData, itemHeight, absItemHeight, frsItemHeight, needRefreshData,
                hasVoice, needShowColorEgg, isHotThread, isLastItem)
};
