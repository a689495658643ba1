#pragma once

#include "app/items/ZQCAbsenceKeeping.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCIMGroupUserListItem.h"
#include "app/items/ZQCIMGroupUserPermission.h"
#include "app/items/ZQCIMMsgUserItem.h"

#include <memory>
#include <optional>
#include <string>

// The result items of the group, group-activity and random chat-room
// commands, with the records they hold. Numbers arrive as decimal texts.

// A group's record in its detail answer.
class ZQCIMGroupDetail : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> name;
    std::optional<std::string> intro;
    std::optional<std::string> portrait;
    std::optional<std::string> position;
    std::optional<std::string> business;
    std::optional<std::string> isHidePosition;
    std::optional<std::string> flag;
    std::optional<std::string> lng;
    std::optional<std::string> lat;
    std::optional<std::string> notice;
    std::optional<std::string> album;
    std::optional<std::string> authorId;
    std::optional<std::string> authorName;
    std::optional<std::string> authorPortrait;
    std::optional<std::string> createTime;
    std::optional<std::string> grade;
    std::optional<std::string> maxMemberNum;
    std::optional<std::string> memberNum;
    std::optional<std::string> groupType;
    std::optional<std::string> forumId;
    std::optional<std::string> forumName;
    std::optional<std::string> nickName;

    BASE_MAPPING_RULES({
        {"groupId", "groupId"},
        {"name", "name"},
        {"intro", "intro"},
        {"portrait", "portrait"},
        {"position", "position"},
        {"business", "business"},
        {"isHidePosition", "isHidePosition"},
        {"flag", "flag"},
        {"lng", "lng"},
        {"lat", "lat"},
        {"notice", "notice"},
        {"album", "album"},
        {"authorId", "authorId"},
        {"authorName", "authorName"},
        {"authorPortrait", "authorPortrait"},
        {"createTime", "createTime"},
        {"grade", "grade"},
        {"maxMemberNum", "maxMemberNum"},
        {"memberNum", "memberNum"},
        {"groupType", "groupType"},
        {"forumId", "forumId"},
        {"forumName", "forumName"},
        {"nickName", "nickName"},
    })
    BASE_OBJECT(ZQCIMGroupDetail, ZQCIMBaseMessageItem, groupId, name, intro, portrait, position, business,
                isHidePosition, flag, lng, lat, notice, album, authorId, authorName, authorPortrait, createTime, grade,
                maxMemberNum, memberNum, groupType, forumId, forumName, nickName)
};

// A picture of a group's photo wall.
class ZQCIMGroupDetailPhoto : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> smallurl;
    std::optional<std::string> bigurl;
    std::optional<std::string> picId;

    BASE_MAPPING_RULES({
        {"smallurl", "smallurl"},
        {"bigurl", "bigurl"},
        {"picId", "picId"},
    })
    BASE_OBJECT(ZQCIMGroupDetailPhoto, ZQCIMBaseMessageItem, smallurl, bigurl, picId)
};

// A group's activity summary.
class ZQCIMGroupActivitiesItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> activityId;
    std::optional<std::string> activityTitle;
    std::optional<std::string> isEnd;

    BASE_MAPPING_RULES({
        {"activityId", "activityId"},
        {"activityTitle", "activityTitle"},
        {"isEnd", "isEnd"},
    })
    BASE_OBJECT(ZQCIMGroupActivitiesItem, ZQCIMBaseMessageItem, activityId, activityTitle, isEnd)
};

// A group's detail (103004).
class ZQCIMGroupDetailIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCIMGroupDetail> group;
    std::shared_ptr<base::Array> photo;
    std::optional<std::string> joinGroupNum;
    std::optional<std::string> canJoinGroupNum;
    std::optional<std::string> isJoin;
    std::optional<std::string> isGroupManager;
    std::optional<std::string> hideRecommendGroup;
    std::shared_ptr<base::Array> member;
    std::shared_ptr<ZQCIMGroupActivitiesItem> groupActivities;

    BASE_MAPPING_RULES({
        {"group", "group"},
        {"photo", "photo", &ZQCIMGroupDetailPhoto::staticClassInfo},
        {"joinGroupNum", "joinGroupNum"},
        {"canJoinGroupNum", "canJoinGroupNum"},
        {"isJoin", "isJoin"},
        {"isGroupManager", "isGroupManager"},
        {"hideRecommendGroup", "hideRecommendGroup"},
        {"member", "member", &ZQCIMMsgUserItem::staticClassInfo},
        {"groupActivities", "activity"},
    })
    BASE_OBJECT(ZQCIMGroupDetailIDL, ZQCIMBaseMessageItem, group, photo, joinGroupNum, canJoinGroupNum, isJoin,
                isGroupManager, hideRecommendGroup, member, groupActivities)
};

// A page of a group's members (103005).
class ZQCIMGroupUserListIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> memberNum;
    std::shared_ptr<base::Array> userList;
    std::shared_ptr<ZQCIMGroupUserPermission> permission;

    BASE_MAPPING_RULES({
        {"memberNum", "memberNum"},
        {"userList", "userList", &ZQCIMGroupUserListItem::staticClassInfo},
        {"permission", "permission"},
    })
    BASE_OBJECT(ZQCIMGroupUserListIDL, ZQCIMBaseMessageItem, memberNum, userList, permission)
};

// A group's record in its grade answer.
class ZQCIMGroupGradeInfo : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> name;
    std::optional<std::string> grade;
    std::optional<std::string> activeDay;

    BASE_MAPPING_RULES({
        {"groupId", "groupId"},
        {"name", "name"},
        {"grade", "grade"},
        {"activeDay", "activeDay"},
    })
    BASE_OBJECT(ZQCIMGroupGradeInfo, ZQCIMBaseMessageItem, groupId, name, grade, activeDay)
};

// One grade level of groups.
class ZQCIMGroupGradeItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> grade;
    std::optional<std::string> intro;
    std::optional<std::string> thresholdDay;
    std::optional<std::string> maxMemberNum;

    BASE_MAPPING_RULES({
        {"grade", "grade"},
        {"intro", "intro"},
        {"thresholdDay", "thresholdDay"},
        {"maxMemberNum", "maxMemberNum"},
    })
    BASE_OBJECT(ZQCIMGroupGradeItem, ZQCIMBaseMessageItem, grade, intro, thresholdDay, maxMemberNum)
};

// A group's grade and the levels (103006).
class ZQCIMGroupGradeIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCIMGroupGradeInfo> groupInfo;
    std::shared_ptr<base::Array> gradeInfos;

    BASE_MAPPING_RULES({
        {"groupInfo", "groupInfo"},
        {"gradeInfos", "gradeInfos", &ZQCIMGroupGradeItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCIMGroupGradeIDL, ZQCIMBaseMessageItem, groupInfo, gradeInfos)
};

// A group found by its id.
class ZQCSearchGroupItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupID;
    std::optional<std::string> forumID;
    std::optional<std::string> groupName;
    std::optional<std::string> groupInfo;
    std::optional<std::string> groupPortrait;
    std::optional<std::string> maxMemberNum;
    std::optional<std::string> memberNum;
    std::optional<std::string> groupOwnerID;
    std::optional<std::string> groupOwnerName;

    BASE_MAPPING_RULES({
        {"groupID", "groupId"},
        {"forumID", "forumId"},
        {"groupName", "name"},
        {"groupInfo", "intro"},
        {"groupPortrait", "portrait"},
        {"maxMemberNum", "maxMemberNum"},
        {"memberNum", "memberNum"},
        {"groupOwnerID", "authorId"},
        {"groupOwnerName", "authorName"},
    })
    BASE_OBJECT(ZQCSearchGroupItem, ZQCIMBaseMessageItem, groupID, forumID, groupName, groupInfo, groupPortrait,
                maxMemberNum, memberNum, groupOwnerID, groupOwnerName)
};

// The answer of a search for a group id (103007).
class ZQCSearchGroupIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCSearchGroupItem> group;

    BASE_MAPPING_RULES({
        {"group", "group"},
    })
    BASE_OBJECT(ZQCSearchGroupIDL, ZQCIMBaseMessageItem, group)
};

// One hot group.
class ZQCHotGroupItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> activeDay;
    std::optional<std::string> album;
    std::optional<std::string> authorId;
    std::optional<std::string> authorName;
    std::optional<std::string> createTime;
    std::optional<std::string> distance;
    std::optional<std::string> flag;
    std::optional<std::string> forumId;
    std::optional<std::string> forumName;
    std::optional<std::string> forumShowName;
    std::optional<std::string> grade;
    std::optional<std::string> groupId;
    std::optional<std::string> groupType;
    std::optional<std::string> intro;
    std::optional<std::string> lat;
    std::optional<std::string> lng;
    std::optional<std::string> maxMemberNum;
    std::optional<std::string> memberNum;
    std::optional<std::string> name;
    std::optional<std::string> notice;
    std::optional<std::string> portrait;
    std::optional<std::string> position;
    std::optional<std::string> qrcode;
    std::optional<std::string> status;

    BASE_MAPPING_RULES({
        {"activeDay", "activeDay"},
        {"album", "album"},
        {"authorId", "authorId"},
        {"authorName", "authorName"},
        {"createTime", "createTime"},
        {"distance", "distance"},
        {"flag", "flag"},
        {"forumId", "forumId"},
        {"forumName", "forumName"},
        {"forumShowName", "forumShowName"},
        {"grade", "grade"},
        {"groupId", "groupId"},
        {"groupType", "groupType"},
        {"intro", "intro"},
        {"lat", "lat"},
        {"lng", "lng"},
        {"maxMemberNum", "maxMemberNum"},
        {"memberNum", "memberNum"},
        {"name", "name"},
        {"notice", "notice"},
        {"portrait", "portrait"},
        {"position", "position"},
        {"qrcode", "qrcode"},
        {"status", "status"},
    })
    BASE_OBJECT(ZQCHotGroupItem, ZQCIMBaseMessageItem, activeDay, album, authorId, authorName, createTime, distance,
                flag, forumId, forumName, forumShowName, grade, groupId, groupType, intro, lat, lng, maxMemberNum,
                memberNum, name, notice, portrait, position, qrcode, status)
};

// A page of hot groups (103012).
class ZQCHotGroupListIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> hasMore;
    std::shared_ptr<base::Array> groupItemsArray;

    BASE_MAPPING_RULES({
        {"hasMore", "hasMore"},
        {"groupItemsArray", "groups", &ZQCHotGroupItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCHotGroupListIDL, ZQCIMBaseMessageItem, hasMore, groupItemsArray)
};

// The prize of a group chat.
class ZQCPrizeItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> name;
    std::optional<std::string> type;
    std::optional<std::string> link;
    std::optional<std::string> subType;
    std::optional<std::string> abstract;
    std::optional<std::string> prizeId;
    std::optional<std::string> opTime;

    BASE_MAPPING_RULES({
        {"name", "name"},
        {"type", "type"},
        {"link", "link"},
        {"subType", "subType"},
        {"abstract", "abstract"},
        {"prizeId", "prizeId"},
        {"opTime", "opTime"},
    })
    BASE_OBJECT(ZQCPrizeItem, ZQCIMBaseMessageItem, name, type, link, subType, abstract, prizeId, opTime)
};

// A group chat's prize (103013).
class ZQCIMQueryPrizeIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> msgInOneDay;
    std::optional<std::string> noSendMsgTip;
    std::shared_ptr<ZQCPrizeItem> prize;

    BASE_MAPPING_RULES({
        {"msgInOneDay", "msgInOneDay"},
        {"noSendMsgTip", "noSendMsgTip"},
        {"prize", "prize"},
    })
    BASE_OBJECT(ZQCIMQueryPrizeIDL, ZQCIMBaseMessageItem, msgInOneDay, noSendMsgTip, prize)
};

// A group activity in full (103015).
class ZQCGroupActiVitiesDetailItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> activityId;
    std::optional<std::string> groupId;
    std::optional<std::string> userId;
    std::optional<std::string> gActivityArea;
    std::optional<std::string> gActivityContent;
    std::optional<std::string> gActivityTime;
    std::optional<std::string> gActivityTitle;
    std::optional<std::string> isEnd;
    std::optional<std::string> activityPortrait;
    std::optional<std::string> userName;

    BASE_MAPPING_RULES({
        {"activityId", "activityId"},
        {"groupId", "groupId"},
        {"userId", "userId"},
        {"gActivityArea", "gActivityArea"},
        {"gActivityContent", "gActivityContent"},
        {"gActivityTime", "gActivityTime"},
        {"gActivityTitle", "gActivityTitle"},
        {"isEnd", "isEnd"},
        {"activityPortrait", "activityPortrait"},
        {"userName", "userName"},
    })
    BASE_OBJECT(ZQCGroupActiVitiesDetailItem, ZQCIMBaseMessageItem, activityId, groupId, userId, gActivityArea,
                gActivityContent, gActivityTime, gActivityTitle, isEnd, activityPortrait, userName)
};

// A group's record after it was created or updated.
class ZQCIMGroupUpdateRespItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> forumId;
    std::optional<std::string> name;
    std::optional<std::string> intro;
    std::optional<std::string> portrait;
    std::optional<std::string> position;
    std::optional<std::string> lng;
    std::optional<std::string> lat;
    std::optional<std::string> business;
    std::optional<std::string> notice;
    std::optional<std::string> album;
    std::optional<std::string> status;
    std::optional<std::string> authorId;
    std::optional<std::string> authorName;
    std::optional<std::string> createTime;
    std::optional<std::string> maxMemberNum;
    std::optional<std::string> memberNum;
    std::optional<std::string> groupType;

    BASE_MAPPING_RULES({
        {"groupId", "groupId"},
        {"forumId", "forumId"},
        {"name", "name"},
        {"intro", "intro"},
        {"portrait", "portrait"},
        {"position", "position"},
        {"lng", "lng"},
        {"lat", "lat"},
        {"business", "business"},
        {"notice", "notice"},
        {"album", "album"},
        {"status", "status"},
        {"authorId", "authorId"},
        {"authorName", "authorName"},
        {"createTime", "createTime"},
        {"maxMemberNum", "maxMemberNum"},
        {"memberNum", "memberNum"},
        {"groupType", "groupType"},
    })
    BASE_OBJECT(ZQCIMGroupUpdateRespItem, ZQCIMBaseMessageItem, groupId, forumId, name, intro, portrait, position, lng,
                lat, business, notice, album, status, authorId, authorName, createTime, maxMemberNum, memberNum,
                groupType)
};

// The group just created (103101).
class ZQCIMGroupCreateIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCIMGroupUpdateRespItem> group;

    BASE_MAPPING_RULES({
        {"group", "group"},
    })
    BASE_OBJECT(ZQCIMGroupCreateIDL, ZQCIMBaseMessageItem, group)
};

// The group just updated (103102).
class ZQCIMGroupUpdateIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCIMGroupUpdateRespItem> group;

    BASE_MAPPING_RULES({
        {"group", "group"},
    })
    BASE_OBJECT(ZQCIMGroupUpdateIDL, ZQCIMBaseMessageItem, group)
};

// A group activity just added or edited (103120).
class ZQCAddGActivitiesIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupID;
    std::optional<std::string> activityId;
    std::optional<std::string> gActivityArea;
    std::optional<std::string> gActivityContent;
    std::optional<std::string> gActivityTime;
    std::optional<std::string> gActivityTitle;
    std::optional<std::string> commitType;

    BASE_MAPPING_RULES({
        {"groupID", "groupID"},
        {"activityId", "activityId"},
        {"gActivityArea", "gActivityArea"},
        {"gActivityContent", "gActivityContent"},
        {"gActivityTime", "gActivityTime"},
        {"gActivityTitle", "gActivityTitle"},
        {"commitType", "commitType"},
    })
    BASE_OBJECT(ZQCAddGActivitiesIDL, ZQCIMBaseMessageItem, groupID, activityId, gActivityArea, gActivityContent,
                gActivityTime, gActivityTitle, commitType)
};

// A topic of a random chat room.
class ZQCChatroomTopicItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> title;
    std::optional<std::string> content;

    BASE_MAPPING_RULES({
        {"title", "title"},
        {"content", "content"},
    })
    BASE_OBJECT(ZQCChatroomTopicItem, ZQCIMBaseMessageItem, title, content)
};

// The random chat room just entered (106101).
class ZQCEnterChatRoomIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupID;
    std::optional<std::string> userNum;
    std::optional<std::string> maxUserNum;
    std::optional<std::string> durationTime;
    std::optional<std::string> silenceTime;
    std::optional<std::string> averageWaitTime;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> lastID;
    std::shared_ptr<base::Array> userList;
    std::shared_ptr<base::Array> topicList;

    BASE_MAPPING_RULES({
        {"groupID", "groupId"},
        {"userNum", "userNum"},
        {"maxUserNum", "maxUserNum"},
        {"durationTime", "durationTime"},
        {"silenceTime", "silenceTime"},
        {"averageWaitTime", "averageWaitTime"},
        {"title", "title"},
        {"content", "content"},
        {"lastID", "lastMsgId"},
        {"userList", "userList", &ZQCIMMsgUserItem::staticClassInfo},
        {"topicList", "topicList", &ZQCChatroomTopicItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCEnterChatRoomIDL, ZQCIMBaseMessageItem, groupID, userNum, maxUserNum, durationTime, silenceTime,
                averageWaitTime, title, content, lastID, userList, topicList)
};

// A random chat room's state (106001).
class ZQCQueryChatRoomInfoIDL : public ZQCIMBaseMessageItem, public ZQCAbsenceKeeping {
public:
    std::optional<std::string> userNum;
    std::optional<std::string> maxUserNum;
    std::optional<std::string> status;
    std::optional<std::string> leftTime;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> lastMsgId;
    std::shared_ptr<base::Array> userList;

    BASE_MAPPING_RULES({
        {"userNum", "userNum"},
        {"maxUserNum", "maxUserNum"},
        {"status", "status"},
        {"leftTime", "leftTime"},
        {"title", "title"},
        {"content", "content"},
        {"lastMsgId", "lastMsgId"},
        {"userList", "userList", &ZQCIMMsgUserItem::staticClassInfo},
    })
    // The room reads a missing status as "open" and a missing time as "no
    // change", so neither may turn into "0".
    bool keepsAbsence(std::string_view property) const override {
        return property == "status" || property == "leftTime";
    }

    BASE_OBJECT(ZQCQueryChatRoomInfoIDL, ZQCIMBaseMessageItem, userNum, maxUserNum, status, leftTime, title, content,
                lastMsgId, userList)
};
