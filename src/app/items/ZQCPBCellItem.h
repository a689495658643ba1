#pragma once

#include "app/items/ZQCActivityItem.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPBSignatureItem.h"
#include "app/items/ZQCPBTailInfoItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQRichTextVO;

// One floor (post) of a thread page with its floor-in-floor replies, appended
// posts, signature, tail, place and bubble background.
class ZQCPBCellItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> iPostID;
    // "1" is the thread's first floor.
    std::optional<std::string> iFloorNum;
    std::optional<std::string> iTime;
    std::optional<std::string> iReplayNum;
    std::shared_ptr<ZQCUserItem> authorInfo;
    std::optional<std::string> uIdAuthor;
    std::shared_ptr<ZQCLocationItem> locationItem;
    std::shared_ptr<base::Array> contentArray;
    std::shared_ptr<base::Array> replyFloorArray;
    // The bubble background: its picture and its format, decimal values
    // joined by "_" (content insets top, bottom, left, right, the minimum
    // height, the stretch caps bottom and left; each used at half its value)
    // in full or as a short form of the first five.
    std::optional<std::string> bimg_url;
    std::optional<std::string> bimg_format;
    std::shared_ptr<base::Array> addPostList;
    std::shared_ptr<ZQCPBTailInfoItem> tailInfoItem;
    std::shared_ptr<ZQCPBSignatureItem> signatureItem;
    // User id → ZQCUserItem; set through setUserInfoMap().
    std::shared_ptr<base::Dictionary> userInfoMap;
    std::shared_ptr<ZQCPBTopViewItem> topViewItem;
    bool isFloorOwner = false;
    bool isDisPlayFloor = false;
    bool isFavoriate = false;
    bool currentUsrIsFloorOwner = false;
    bool isCurrentUserAuthor = false;
    bool needRefresh = false;
    bool moreFloorShouldDisplay = false;
    int32_t topPostFlag = 0;
    bool isFinePost = false;
    bool isLivePost = false;
    bool isActivity = false;
    std::shared_ptr<ZQCActivityItem> activityItem;
    std::optional<std::string> postTitle;
    std::optional<std::string> forumTitle;
    std::optional<std::string> forumPortrait;
    std::optional<std::string> attentionNum;
    std::optional<std::string> forumOwnerType;
    std::optional<base::Number> isNTitle;
    std::shared_ptr<base::Dictionary> xiaoYingInfo;
    // The laid-out content and signature, set by the thread page.
    std::shared_ptr<ZQRichTextVO> iRichTextVO;
    std::shared_ptr<ZQRichTextVO> iSignatureRichTextVO;

    // Holds the page's users and completes missing authors from them: the
    // floor's own (unless it has a user id) and its replies' and appended
    // posts'. The same map again changes nothing.
    void setUserInfoMap(std::shared_ptr<base::Dictionary> map);

    // The floor is drawn on a bubble: a picture and a full format, or a short
    // form the bubble table knows.
    bool isHavingBubbleImg() const;
    // The content's insets inside the bubble (a value below 1 counts 0).
    ui::EdgeInsets getBubbleImg() const;
    // The stretch caps of a format (its full form for a short one) as left
    // and bottom; all 0 unless a bubble is used.
    static ui::EdgeInsets getBubbleImgLeftAndBottomInset(const std::optional<std::string>& format, bool isUsingBubble);
    // The format's minimum height, else the vertical insets plus 30; 0
    // without a bubble.
    int64_t getBubbleImgMinHeight() const;
    // Every bubble is the screen width less 30.
    static int64_t getBubbleImgCommonWidth();

    BASE_MAPPING_RULES({
        {"iPostID", "id"},
        {"iFloorNum", "floor"},
        {"iTime", "time"},
        {"iReplayNum", "sub_post_number"},
        {"authorInfo", "author"},
        {"uIdAuthor", "author_id"},
        {"locationItem", "lbs_info"},
        {"contentArray", "content"},
        {"replyFloorArray", "sub_post_list/sub_post_list", &ZQCFloorItem::staticClassInfo},
        {"bimg_url", "bimg_url"},
        {"bimg_format", "ios_bimg_format"},
        {"addPostList", "add_post_list/add_post_list", &ZQCFloorItem::staticClassInfo},
        {"tailInfoItem", "tail_info"},
        {"signatureItem", "signature"},
    })
    BASE_OBJECT(ZQCPBCellItem, ZQCIMBaseMessageItem, iPostID, iFloorNum, iTime, iReplayNum, authorInfo, uIdAuthor,
                locationItem, contentArray, replyFloorArray, bimg_url, bimg_format, addPostList, tailInfoItem,
                signatureItem, userInfoMap, topViewItem, isFloorOwner, isDisPlayFloor, isFavoriate,
                currentUsrIsFloorOwner, isCurrentUserAuthor, needRefresh, moreFloorShouldDisplay, topPostFlag,
                isFinePost, isLivePost, isActivity, activityItem, postTitle, forumTitle, forumPortrait, attentionNum,
                forumOwnerType, isNTitle, xiaoYingInfo)
};
