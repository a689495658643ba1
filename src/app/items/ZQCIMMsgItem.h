#pragma once

#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCIMMsgUserItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQChatNetImageView;
class ZQRichTextVO;

// Marks a system message of a random chat room as an interest event (event
// id 202) of one user.
class ZQCIMMsgInterestEventItem : public base::Object {
public:
    bool isInterestEvent = false;
    int32_t interestEventId = 0;
    std::optional<std::string> interestUserId;

    void reset() {
        isInterestEvent = false;
        interestEventId = 0;
        interestUserId.reset();
    }

    BASE_OBJECT(ZQCIMMsgInterestEventItem, base::Object, isInterestEvent, interestEventId, interestUserId)
};

// One chat message as the whole IM side sees it. Ids are decimal texts in a
// scale of one hundred (server ids times 100); lists order by `recordId` as
// 64-bit integers. The display fields are filled by the display preparation.
class ZQCIMMsgItem : public ZQCIMBaseMessageItem {
public:
    // Sending states (`sendingStatus`, stored as "msg_state").
    static constexpr int32_t kStatusNone = 0;
    static constexpr int32_t kStatusDelivered = 1;
    static constexpr int32_t kStatusFailed = 2;
    static constexpr int32_t kStatusSending = 3;
    static constexpr int32_t kStatusRead = 4;
    static constexpr int32_t kStatusLocalCard = 5;

    // Display kinds (`mediaType`).
    enum MediaType : int32_t {
        kMediaText = 0,
        kMediaPicture = 1,
        kMediaVoice = 2,
        kMediaSystem = 3,
        kMediaBigEmoticon = 4,
        kMediaGroupInvitation = 5,
        kMediaRoomTopic = 6,
        kMediaGroupActivity = 7,
        kMediaOfficialForumCard = 8,
        kMediaShare = 9,
        kMediaRobotCard = 10,
        kMediaQRCodeShare = 11,
        kMediaChatTipCard = 12,
    };

    // Big emoticon.
    std::optional<std::string> path;
    std::optional<std::string> icon;
    std::optional<std::string> packet_name;
    std::optional<std::string> faceName;
    std::optional<std::string> pid;
    // Room topic.
    std::optional<std::string> chatTopicTitle;
    std::optional<std::string> chatTopicContent;

    std::optional<std::string> msgId;
    std::optional<std::string> groupId;
    std::optional<std::string> msgType;
    std::optional<std::string> userId;
    std::optional<std::string> toUid;
    std::optional<std::string> toUserType;
    // JSON text; its form depends on `msgType`.
    std::optional<std::string> content;
    std::optional<std::string> duration;
    std::optional<std::string> createTime;
    std::optional<std::string> recordId;
    std::optional<std::string> link;
    std::optional<std::string> stat;
    std::optional<std::string> taskId;
    std::optional<std::string> isFriend;
    std::shared_ptr<ZQCIMMsgUserItem> userInfo;
    std::shared_ptr<ZQCIMMsgUserItem> toUserInfo;

    // Group-news rows.
    std::optional<std::string> state;
    std::optional<std::string> timeStr;
    // 1 for the account's own message.
    int32_t style = 0;
    bool canDisplayTime = false;
    int32_t sendingStatus = kStatusNone;
    int32_t mediaType = kMediaText;
    // 1 received and unplayed, 2 played or own.
    int32_t isRead = 0;
    int32_t nProgress = 0;
    std::shared_ptr<ZQCCreateActivitiesItem> createGroupActivitiesItem;
    // Laid out by the rich-text layer; not kept in archives.
    std::shared_ptr<ZQRichTextVO> iRichTextVO;
    std::optional<std::string> sendText;
    bool isConforming = false;
    std::optional<std::string> sys_gid;
    std::shared_ptr<ZQCIMMsgInterestEventItem> interestEventItem;
    int32_t officialForumMsgType = 0;
    int32_t robotMsgType = 0;
    std::shared_ptr<base::Array> contentArr;
    std::shared_ptr<base::Dictionary> contentDic;
    bool isInChat = true;
    int32_t msgUserType = 0;
    int32_t msgToUserType = 0;
    std::optional<std::string> msgAddFriendButtonType;
    std::optional<std::string> lastReadMsgId;
    int32_t officalViewedCount = 0;
    // The picture view a person tapped: the photo browser opens out of it.
    std::shared_ptr<ZQChatNetImageView> imageViewForAnimation;

    // Parsing leaves the item as mapped.
    void handleDataAfterParse() override {}

    BASE_MAPPING_RULES({
        {"msgId", "msgId"},
        {"groupId", "groupId"},
        {"msgType", "msgType"},
        {"userId", "userId"},
        {"toUid", "toUid"},
        {"content", "content"},
        {"duration", "duration"},
        {"createTime", "createTime"},
        {"recordId", "recordId"},
        {"link", "link"},
        {"stat", "stat"},
        {"taskId", "taskId"},
        {"isFriend", "isFriend"},
        {"userInfo", "userInfo"},
        {"toUserInfo", "toUserInfo"},
    })
    BASE_OBJECT(ZQCIMMsgItem, ZQCIMBaseMessageItem, path, icon, packet_name, faceName, pid, chatTopicTitle,
                chatTopicContent, msgId, groupId, msgType, userId, toUid, toUserType, content, duration, createTime,
                recordId, link, stat, taskId, isFriend, userInfo, toUserInfo, state, timeStr, style, canDisplayTime,
                sendingStatus, mediaType, isRead, nProgress, sendText, isConforming, sys_gid, officialForumMsgType,
                robotMsgType, isInChat, msgUserType, msgToUserType, msgAddFriendButtonType, lastReadMsgId,
                officalViewedCount)
};
