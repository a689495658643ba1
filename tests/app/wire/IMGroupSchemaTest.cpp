// The IM group, group-activity and chat-room commands' schema: every file's
// package, import and message order and every field's name, number, label and
// type, compared both ways with the descriptors the program embeds.
#include "app/wire/SchemaTestSupport.h"

#include "app/wire/ZQCWireSchema.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>

// The program's embedded descriptor set (proto/ZQWireSchema.h).
std::span<const uint8_t> zqWireDescriptorSet();

namespace imgroupschematest {

using wiretest::FileCase;
using wiretest::MessageCase;

// Checks hand-written tables of messages and files against the protobuf descriptors built into the
// program, and does so by two routes. The tables first go to the shared schema checker; then the
// raw descriptor set is parsed again and its file names are collected by package, which finds
// files no table mentions. The second test looks messages up through ZQCWireSchema and follows
// field types to the shared records. A new command therefore needs its messages, its two files and
// its package entered here, and the file count raised. Neither test depends on the other having
// run.
TEST(IMGroupSchema, EveryCommandFileHoldsTheServicesMessages) {
    // Each row is a message's full name and its fields as label, name, number and type. The full
    // name is needed because DataReq and DataRes recur in package after package. Numbers that
    // break the usual pattern are deliberate: data is 4 in QueryGroupGradeReqIdl and 2 in the
    // DelGroup and QueryPrize requests, and error is 4 in ReportGroupResIdl. Longitude and
    // latitude also change places: lat 1, lng 2 in QueryGroupsByLocation, but lng 1, lat 2 in
    // QueryGroupCount. Both are doubles, so a swap would still parse and quietly exchange the two.
    static const MessageCase kMessages[] = {
        // 103002 queryGroupsByFid
        {"protobuf.QueryGroupsByFid.DataReq",
         "optional forumId 1 int32, optional type 2 int32, optional offset 3 int32, optional rn 4 int32, optional "
         "height 5 int32, optional width 6 int32"},
        {"protobuf.QueryGroupsByFid.QueryGroupsByFidReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryGroupsByFid.DataRes", "repeated groups 1 GroupInfo, optional groupPerm 2 GroupPermission"},
        {"protobuf.QueryGroupsByFid.QueryGroupsByFidResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103003 queryGroupsByUid
        {"protobuf.QueryGroupsByUid.DataReq",
         "optional width 1 int32, optional height 2 int32, optional friendId 3 int64, optional isGuest 4 int32"},
        {"protobuf.QueryGroupsByUid.QueryGroupsByUidReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryGroupsByUid.DataRes",
         "repeated groups 1 GroupInfo, optional groupPerm 2 GroupPermission, repeated commonGroups 3 GroupInfo, "
         "optional groupnum 4 int32, optional commongroupnum 5 int32"},
        {"protobuf.QueryGroupsByUid.QueryGroupsByUidResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103004 queryGroupDetail
        {"protobuf.QueryGroupDetail.DataReq",
         "optional groupId 1 int32, optional smallHeight 2 int32, optional smallWidth 3 int32, optional bigHeight 4 "
         "int32, optional bigWidth 5 int32, optional from 6 string"},
        {"protobuf.QueryGroupDetail.QueryGroupDetailReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryGroupDetail.DataRes",
         "optional group 1 GroupInfo, repeated photo 2 Photo, repeated member 3 UserInfo, optional joinGroupNum 4 "
         "int32, optional canJoinGroupNum 5 int32, optional isJoin 6 int32, optional isGroupManager 7 int32, optional "
         "hideRecommendGroup 8 int32, optional canCreateMember 9 int32, optional alreadyCreateNum 10 int32, optional "
         "leftCreateNum 11 int32, optional activity 12 ActivityInfo"},
        {"protobuf.QueryGroupDetail.QueryGroupDetailResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103005 queryGroupUserList
        {"protobuf.QueryGroupUserList.DataReq",
         "optional groupId 1 int32, optional offset 2 int32, optional rn 3 int32, optional orderType 4 int32"},
        {"protobuf.QueryGroupUserList.QueryGroupUserListReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryGroupUserList.DataRes",
         "optional memberNum 1 int32, repeated userList 2 UserInfo, optional permission 3 UserPermission"},
        {"protobuf.QueryGroupUserList.QueryGroupUserListResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103006 queryGroupGrade
        {"protobuf.QueryGroupGrade.DataReq", "optional groupId 1 int32"},
        {"protobuf.QueryGroupGrade.QueryGroupGradeReqIdl", "optional data 4 DataReq"},
        {"protobuf.QueryGroupGrade.MemberPerm", "optional isAuthor 1 int32, optional canCreateMember 2 int32, optional "
                                                "alreadyCreateNum 3 int32, optional leftCreateNum 4 int32"},
        {"protobuf.QueryGroupGrade.DataRes", "optional groupInfo 1 GroupInfo, repeated gradeInfos 2 GradeInfo, "
                                             "optional memberPerm 3 MemberPerm, repeated memberGradeInfos 4 GradeInfo"},
        {"protobuf.QueryGroupGrade.QueryGroupGradeResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103007 searchGroup
        {"protobuf.SearchGroup.DataReq", "optional groupId 1 int32"},
        {"protobuf.SearchGroup.SearchGroupReqIdl", "optional data 1 DataReq"},
        {"protobuf.SearchGroup.DataRes", "optional group 1 GroupInfo"},
        {"protobuf.SearchGroup.SearchGroupResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103009 queryGroupsByLocation
        {"protobuf.QueryGroupsByLocation.DataReq",
         "optional lat 1 double, optional lng 2 double, optional offset 3 int32, optional rn 4 int32, optional geo 5 "
         "int32, optional width 6 int32, optional height 7 int32"},
        {"protobuf.QueryGroupsByLocation.QueryGroupsByLocationReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryGroupsByLocation.Business", "optional business 1 string, repeated groups 2 GroupInfo"},
        {"protobuf.QueryGroupsByLocation.DataRes",
         "repeated groups 1 Business, optional geo 2 int32, optional offset 3 int32, optional hasMore 4 int32"},
        {"protobuf.QueryGroupsByLocation.QueryGroupsByLocationResIdl",
         "optional error 1 Error, optional data 2 DataRes"},
        // 103010 queryGroupLocation
        {"protobuf.QueryGroupLocation.DataReq",
         "optional groupId 1 int32, optional lng 2 double, optional lat 3 double"},
        {"protobuf.QueryGroupLocation.QueryGroupLocationReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryGroupLocation.DataRes", "optional position 1 string, repeated business 2 string"},
        {"protobuf.QueryGroupLocation.QueryGroupLocationResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103011 queryGroupCount
        {"protobuf.QueryGroupCount.DataReq", "optional lng 1 double, optional lat 2 double"},
        {"protobuf.QueryGroupCount.QueryGroupCountReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryGroupCount.Banner", "optional link 1 string, optional picUrl 2 string"},
        {"protobuf.QueryGroupCount.DataRes", "optional userGroupCount 1 int32, optional localGroupCount 2 int32, "
                                             "optional banner 3 Banner, optional position 4 string"},
        {"protobuf.QueryGroupCount.QueryGroupCountResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103012 queryHotGroups
        {"protobuf.QueryHotGroups.DataReq",
         "optional offset 1 int32, optional rn 2 int32, optional height 3 int32, optional width 4 int32"},
        {"protobuf.QueryHotGroups.QueryHotGroupsReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryHotGroups.DataRes", "repeated groups 1 GroupInfo, optional hasMore 2 int32"},
        {"protobuf.QueryHotGroups.QueryHotGroupsResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103013 queryPrize
        {"protobuf.QueryPrize.DataReq", "optional groupId 1 int32"},
        {"protobuf.QueryPrize.QueryPrizeReqIdl", "optional error 1 Error, optional data 2 DataReq"},
        {"protobuf.QueryPrize.PrizeInfo",
         "optional name 1 string, optional type 2 int32, optional link 3 string, repeated picList 4 string, optional "
         "subType 5 int32, optional abstract 6 string, optional prizeId 7 int32, optional opTime 8 int32"},
        {"protobuf.QueryPrize.DataRes",
         "optional msgInOneDay 1 int32, optional noSendMsgTip 2 string, optional prize 3 PrizeInfo"},
        {"protobuf.QueryPrize.QueryPrizeResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103015 queryGroupActivity
        {"protobuf.QueryGroupActivity.DataReq", "optional activityId 1 int32, optional from 2 int32"},
        {"protobuf.QueryGroupActivity.QueryGroupActivityReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryGroupActivity.DataRes",
         "optional activityId 1 int32, optional groupId 2 int32, optional userId 3 int64, optional gActivityTitle 4 "
         "string, optional gActivityTime 5 int64, optional gActivityContent 6 string, optional gActivityArea 7 string, "
         "optional isEnd 8 int32, optional activityPortrait 9 string, optional userName 10 string"},
        {"protobuf.QueryGroupActivity.QueryGroupActivityResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103101 addGroup
        {"protobuf.AddGroup.DataReq",
         "optional forumId 1 int32, optional name 2 string, optional intro 3 string, optional portrait 4 string, "
         "optional position 5 string, optional business 6 string, optional lng 7 double, optional lat 8 double, "
         "optional groupType 9 int32, optional flag 10 int32, optional page_from_dim 11 string"},
        {"protobuf.AddGroup.AddGroupReqIdl", "optional data 1 DataReq"},
        {"protobuf.AddGroup.DataRes", "optional group 1 GroupInfo"},
        {"protobuf.AddGroup.AddGroupResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103102 updateGroup
        {"protobuf.UpdateGroup.UpdateGroupReqIdl", "optional data 1 GroupInfo"},
        {"protobuf.UpdateGroup.DataRes", "optional group 1 GroupInfo"},
        {"protobuf.UpdateGroup.UpdateGroupResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103103 reportGroup
        {"protobuf.ReportGroup.DataReq", "optional groupId 1 int32, optional reportType 2 int32"},
        {"protobuf.ReportGroup.ReportGroupReqIdl", "optional data 1 DataReq"},
        {"protobuf.ReportGroup.ReportGroupResIdl", "optional error 4 Error"},
        // 103104 delGroup
        {"protobuf.DelGroup.DataReq", "optional groupId 1 int32"},
        {"protobuf.DelGroup.DelGroupReqIdl", "optional data 2 DataReq"},
        {"protobuf.DelGroup.DataRes", "optional groupId 1 int32"},
        {"protobuf.DelGroup.DelGroupResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103110 applyJoinGroup
        {"protobuf.ApplyJoinGroup.DataReq", "optional groupId 1 int32, optional userMsg 2 string, optional "
                                            "inviteUserId 3 int64, optional joinType 4 int32"},
        {"protobuf.ApplyJoinGroup.ApplyJoinGroupReqIdl", "optional data 1 DataReq"},
        {"protobuf.ApplyJoinGroup.DataRes", "optional groupId 1 int32"},
        {"protobuf.ApplyJoinGroup.ApplyJoinGroupResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103111 addGroupUsers
        {"protobuf.AddGroupUsers.DataReq",
         "optional groupId 1 int32, optional userIds 2 string, optional sysMsgId 3 int32, optional sysGroupId 4 int32, "
         "optional decision 5 int32, optional inviteUserId 6 int64, optional joinType 7 int32"},
        {"protobuf.AddGroupUsers.AddGroupUsersReqIdl", "optional data 1 DataReq"},
        {"protobuf.AddGroupUsers.DataRes", "optional groupId 1 int32"},
        {"protobuf.AddGroupUsers.AddGroupUsersResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103112 delGroupUsers
        {"protobuf.DelGroupUsers.DataReq", "optional groupId 1 int32, optional userIds 2 string"},
        {"protobuf.DelGroupUsers.DelGroupUsersReqIdl", "optional data 1 DataReq"},
        {"protobuf.DelGroupUsers.DataRes", "optional groupId 1 int32"},
        {"protobuf.DelGroupUsers.DelGroupUsersResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103120 addGroupActivity
        {"protobuf.AddGroupActivity.DataReq",
         "optional groupId 1 int32, optional activityId 2 int32, optional gActivityTitle 3 string, optional "
         "gActivityContent 4 string, optional gActivityArea 5 string, optional gActivityTime 6 int64, optional "
         "commitType 7 int32"},
        {"protobuf.AddGroupActivity.AddGroupActivityReqIdl", "optional data 1 DataReq"},
        {"protobuf.AddGroupActivity.DataRes",
         "optional groupId 1 int32, optional groupName 2 string, optional gActivityTitle 3 string, optional "
         "gActivityTime 4 int64, optional activityId 5 int64, optional gActivityArea 6 string"},
        {"protobuf.AddGroupActivity.AddGroupActivityResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 103121 delGroupActivity
        {"protobuf.DelGroupActivity.DataReq", "optional groupId 1 int32, optional activityId 2 int32"},
        {"protobuf.DelGroupActivity.DelGroupActivityReqIdl", "optional data 1 DataReq"},
        {"protobuf.DelGroupActivity.DataRes",
         "optional groupId 1 int32, optional groupName 2 string, optional activityId 3 int32, optional isEnd 4 int32"},
        {"protobuf.DelGroupActivity.DelGroupActivityResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 106001 queryChatroomInfo
        {"protobuf.QueryChatroomInfo.DataReq", "optional groupId 1 int32"},
        {"protobuf.QueryChatroomInfo.QueryChatroomInfoReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryChatroomInfo.DataRes",
         "optional userNum 1 int32, repeated userList 2 UserInfo, optional maxUserNum 3 int32, optional status 4 "
         "int32, optional leftTime 5 int32, optional title 6 string, optional content 7 string, optional lastMsgId 8 "
         "int64"},
        {"protobuf.QueryChatroomInfo.QueryChatroomInfoResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 106101 enterChatroom
        {"protobuf.EnterChatroom.DataReq", "optional lastGroupId 1 int32"},
        {"protobuf.EnterChatroom.EnterChatroomReqIdl", "optional data 1 DataReq"},
        {"protobuf.EnterChatroom.ChatroomTopic", "optional title 1 string, optional content 2 string"},
        {"protobuf.EnterChatroom.DataRes",
         "optional groupId 1 int32, optional userNum 2 int32, optional maxUserNum 3 int32, repeated userList 4 "
         "UserInfo, optional durationTime 5 int32, optional silenceTime 6 int32, optional averageWaitTime 7 int32, "
         "optional title 8 string, optional content 9 string, repeated topicList 10 ChatroomTopic, optional lastMsgId "
         "11 int64"},
        {"protobuf.EnterChatroom.EnterChatroomResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 106102 quitChatroom
        {"protobuf.QuitChatroom.DataReq", "optional groupId 1 int32, optional needFreeze 2 int32"},
        {"protobuf.QuitChatroom.QuitChatroomReqIdl", "optional data 1 DataReq"},
        {"protobuf.QuitChatroom.QuitChatroomResIdl", "optional error 1 Error"},
        // 106103 updateChatroomTopic
        {"protobuf.UpdateChatroomTopic.DataReq",
         "optional groupId 1 int32, optional title 2 string, optional content 3 string"},
        {"protobuf.UpdateChatroomTopic.UpdateChatroomTopicReqIdl", "optional data 1 DataReq"},
        {"protobuf.UpdateChatroomTopic.UpdateChatroomTopicResIdl", "optional error 1 Error"},
    };
    // Each row gives a file's path within the descriptor set, its package, its import and its
    // messages in order of declaration. A command's request and response files share one package,
    // which is why the request calls its record DataReq and the response DataRes: equal names
    // would collide. A message used by another in the same file stands before it, as in
    // "ChatroomTopic DataRes EnterChatroomResIdl". The import is listed even where no field needs
    // it: searchGroupReq.proto holds just an int32 and its envelope, yet names im.proto.
    static const FileCase kFiles[] = {
        {"queryGroupsByFid/queryGroupsByFidReq.proto", "protobuf.QueryGroupsByFid", "im.proto",
         "DataReq QueryGroupsByFidReqIdl"},
        {"queryGroupsByFid/queryGroupsByFidRes.proto", "protobuf.QueryGroupsByFid", "im.proto",
         "DataRes QueryGroupsByFidResIdl"},
        {"queryGroupsByUid/queryGroupsByUidReq.proto", "protobuf.QueryGroupsByUid", "im.proto",
         "DataReq QueryGroupsByUidReqIdl"},
        {"queryGroupsByUid/queryGroupsByUidRes.proto", "protobuf.QueryGroupsByUid", "im.proto",
         "DataRes QueryGroupsByUidResIdl"},
        {"queryGroupDetail/queryGroupDetailReq.proto", "protobuf.QueryGroupDetail", "im.proto",
         "DataReq QueryGroupDetailReqIdl"},
        {"queryGroupDetail/queryGroupDetailRes.proto", "protobuf.QueryGroupDetail", "im.proto",
         "DataRes QueryGroupDetailResIdl"},
        {"queryGroupUserList/queryGroupUserListReq.proto", "protobuf.QueryGroupUserList", "im.proto",
         "DataReq QueryGroupUserListReqIdl"},
        {"queryGroupUserList/queryGroupUserListRes.proto", "protobuf.QueryGroupUserList", "im.proto",
         "DataRes QueryGroupUserListResIdl"},
        {"queryGroupGrade/queryGroupGradeReq.proto", "protobuf.QueryGroupGrade", "im.proto",
         "DataReq QueryGroupGradeReqIdl"},
        {"queryGroupGrade/queryGroupGradeRes.proto", "protobuf.QueryGroupGrade", "im.proto",
         "MemberPerm DataRes QueryGroupGradeResIdl"},
        {"searchGroup/searchGroupReq.proto", "protobuf.SearchGroup", "im.proto", "DataReq SearchGroupReqIdl"},
        {"searchGroup/searchGroupRes.proto", "protobuf.SearchGroup", "im.proto", "DataRes SearchGroupResIdl"},
        {"queryGroupsByLocation/queryGroupsByLocationReq.proto", "protobuf.QueryGroupsByLocation", "im.proto",
         "DataReq QueryGroupsByLocationReqIdl"},
        {"queryGroupsByLocation/queryGroupsByLocationRes.proto", "protobuf.QueryGroupsByLocation", "im.proto",
         "Business DataRes QueryGroupsByLocationResIdl"},
        {"queryGroupLocation/queryGroupLocationReq.proto", "protobuf.QueryGroupLocation", "im.proto",
         "DataReq QueryGroupLocationReqIdl"},
        {"queryGroupLocation/queryGroupLocationRes.proto", "protobuf.QueryGroupLocation", "im.proto",
         "DataRes QueryGroupLocationResIdl"},
        {"queryGroupCount/queryGroupCountReq.proto", "protobuf.QueryGroupCount", "im.proto",
         "DataReq QueryGroupCountReqIdl"},
        {"queryGroupCount/queryGroupCountRes.proto", "protobuf.QueryGroupCount", "im.proto",
         "Banner DataRes QueryGroupCountResIdl"},
        {"queryHotGroups/queryHotGroupsReq.proto", "protobuf.QueryHotGroups", "im.proto",
         "DataReq QueryHotGroupsReqIdl"},
        {"queryHotGroups/queryHotGroupsRes.proto", "protobuf.QueryHotGroups", "im.proto",
         "DataRes QueryHotGroupsResIdl"},
        {"queryPrize/queryPrizeReq.proto", "protobuf.QueryPrize", "im.proto", "DataReq QueryPrizeReqIdl"},
        {"queryPrize/queryPrizeRes.proto", "protobuf.QueryPrize", "im.proto", "PrizeInfo DataRes QueryPrizeResIdl"},
        {"queryGroupActivity/queryGroupActivityReq.proto", "protobuf.QueryGroupActivity", "im.proto",
         "DataReq QueryGroupActivityReqIdl"},
        {"queryGroupActivity/queryGroupActivityRes.proto", "protobuf.QueryGroupActivity", "im.proto",
         "DataRes QueryGroupActivityResIdl"},
        {"addGroup/addGroupReq.proto", "protobuf.AddGroup", "", "DataReq AddGroupReqIdl"},
        {"addGroup/addGroupRes.proto", "protobuf.AddGroup", "im.proto", "DataRes AddGroupResIdl"},
        {"updateGroup/updateGroupReq.proto", "protobuf.UpdateGroup", "im.proto", "UpdateGroupReqIdl"},
        {"updateGroup/updateGroupRes.proto", "protobuf.UpdateGroup", "im.proto", "DataRes UpdateGroupResIdl"},
        {"reportGroup/reportGroupReq.proto", "protobuf.ReportGroup", "im.proto", "DataReq ReportGroupReqIdl"},
        {"reportGroup/reportGroupRes.proto", "protobuf.ReportGroup", "im.proto", "ReportGroupResIdl"},
        {"delGroup/delGroupReq.proto", "protobuf.DelGroup", "im.proto", "DataReq DelGroupReqIdl"},
        {"delGroup/delGroupRes.proto", "protobuf.DelGroup", "im.proto", "DataRes DelGroupResIdl"},
        {"applyJoinGroup/applyJoinGroupReq.proto", "protobuf.ApplyJoinGroup", "im.proto",
         "DataReq ApplyJoinGroupReqIdl"},
        {"applyJoinGroup/applyJoinGroupRes.proto", "protobuf.ApplyJoinGroup", "im.proto",
         "DataRes ApplyJoinGroupResIdl"},
        {"addGroupUsers/addGroupUsersReq.proto", "protobuf.AddGroupUsers", "im.proto", "DataReq AddGroupUsersReqIdl"},
        {"addGroupUsers/addGroupUsersRes.proto", "protobuf.AddGroupUsers", "im.proto", "DataRes AddGroupUsersResIdl"},
        {"delGroupUsers/delGroupUsersReq.proto", "protobuf.DelGroupUsers", "im.proto", "DataReq DelGroupUsersReqIdl"},
        {"delGroupUsers/delGroupUsersRes.proto", "protobuf.DelGroupUsers", "im.proto", "DataRes DelGroupUsersResIdl"},
        {"addGroupActivity/addGroupActivityReq.proto", "protobuf.AddGroupActivity", "im.proto",
         "DataReq AddGroupActivityReqIdl"},
        {"addGroupActivity/addGroupActivityRes.proto", "protobuf.AddGroupActivity", "im.proto",
         "DataRes AddGroupActivityResIdl"},
        {"delGroupActivity/delGroupActivityReq.proto", "protobuf.DelGroupActivity", "im.proto",
         "DataReq DelGroupActivityReqIdl"},
        {"delGroupActivity/delGroupActivityRes.proto", "protobuf.DelGroupActivity", "im.proto",
         "DataRes DelGroupActivityResIdl"},
        {"queryChatroomInfo/queryChatroomInfoReq.proto", "protobuf.QueryChatroomInfo", "im.proto",
         "DataReq QueryChatroomInfoReqIdl"},
        {"queryChatroomInfo/queryChatroomInfoRes.proto", "protobuf.QueryChatroomInfo", "im.proto",
         "DataRes QueryChatroomInfoResIdl"},
        {"enterChatroom/enterChatroomReq.proto", "protobuf.EnterChatroom", "im.proto", "DataReq EnterChatroomReqIdl"},
        {"enterChatroom/enterChatroomRes.proto", "protobuf.EnterChatroom", "im.proto",
         "ChatroomTopic DataRes EnterChatroomResIdl"},
        {"quitChatroom/quitChatroomReq.proto", "protobuf.QuitChatroom", "im.proto", "DataReq QuitChatroomReqIdl"},
        {"quitChatroom/quitChatroomRes.proto", "protobuf.QuitChatroom", "im.proto", "QuitChatroomResIdl"},
        {"updateChatroomTopic/updateChatroomTopicReq.proto", "protobuf.UpdateChatroomTopic", "im.proto",
         "DataReq UpdateChatroomTopicReqIdl"},
        {"updateChatroomTopic/updateChatroomTopicRes.proto", "protobuf.UpdateChatroomTopic", "im.proto",
         "UpdateChatroomTopicResIdl"},
    };
    // The exact types matter as much as the numbers, because int32 and int64 share one wire form
    // and a wrong one still parses. AddGroupActivity answers with an int64 activityId, while
    // QueryGroupActivity uses int32 for the same name; an id of 9000000000 read as int32 would
    // keep its low 32 bits and become 410065408. This call starts from the rows written above; the
    // block after it starts from the descriptor set, so that files without a row are noticed too.
    wiretest::expectMessagesAndFiles(kMessages, kFiles);

    // Nothing beyond these files lives in the commands' packages.
    static const std::set<std::string> kPackages = {"protobuf.QueryGroupsByFid",
                                                    "protobuf.QueryGroupsByUid",
                                                    "protobuf.QueryGroupDetail",
                                                    "protobuf.QueryGroupUserList",
                                                    "protobuf.QueryGroupGrade",
                                                    "protobuf.SearchGroup",
                                                    "protobuf.QueryGroupsByLocation",
                                                    "protobuf.QueryGroupLocation",
                                                    "protobuf.QueryGroupCount",
                                                    "protobuf.QueryHotGroups",
                                                    "protobuf.QueryPrize",
                                                    "protobuf.QueryGroupActivity",
                                                    "protobuf.AddGroup",
                                                    "protobuf.UpdateGroup",
                                                    "protobuf.ReportGroup",
                                                    "protobuf.DelGroup",
                                                    "protobuf.ApplyJoinGroup",
                                                    "protobuf.AddGroupUsers",
                                                    "protobuf.DelGroupUsers",
                                                    "protobuf.AddGroupActivity",
                                                    "protobuf.DelGroupActivity",
                                                    "protobuf.QueryChatroomInfo",
                                                    "protobuf.EnterChatroom",
                                                    "protobuf.QuitChatroom",
                                                    "protobuf.UpdateChatroomTopic"};
    // A FileDescriptorSet is protobuf's plain list of file descriptions, one entry for each .proto
    // file. It is parsed here directly instead of going through ZQCWireSchema, because a lookup by
    // name can only confirm names that are already known, whereas this list can be walked from end
    // to end.
    google::protobuf::FileDescriptorSet set;
    // The span is only a view and owns nothing. Parsing copies what it needs into `set`, so the
    // bytes are not used after the next line.
    const auto bytes = zqWireDescriptorSet();
    // ParseFromArray takes its size as an int, hence the cast from size_t; the set has to stay
    // below 2 GB for it to hold. ASSERT is used because a failed parse can leave `set` partly
    // filled, and the comparison below would then report missing files instead of the real cause.
    ASSERT_TRUE(set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    // A std::set keeps the names sorted and unique, so neither the order of the rows nor the order
    // of files in the descriptor set affects the comparison.
    std::set<std::string> expected;
    // The expected names come from the same rows the checker has just used, so there is no second
    // list of paths to keep in step. Entering the same path twice would collapse into one element
    // and show up in the count at the end.
    for (const FileCase& c : kFiles)
        expected.insert(c.file);
    // Filled from the descriptor set alone; the tables play no part in it except through the
    // package names.
    std::set<std::string> found;
    // Walks every file in the set, which also holds files that do not belong to these commands,
    // such as im.proto.
    for (const auto& file : set.file()) {
        // The package has to match in full. im.proto is in "protobuf", which is not in the list,
        // so it is left out although the listed packages begin with that word; matching by prefix
        // would pull it in and break the equality below.
        if (kPackages.count(file.package()))
            found.insert(file.name());
    }
    // Equality works in both directions. A third file added to "protobuf.AddGroup" would be in
    // `found` only, and a row whose file is no longer embedded would be in `expected` only. A
    // command entered in kFiles but not in kPackages fails as well, because its two files are
    // never collected. On failure both sets are printed, so the odd name can be read off directly.
    EXPECT_EQ(found, expected);
    // 25 packages with a request and a response file each make 50. The equality above cannot
    // replace this: if a command's two rows and its package were all removed, both sets would
    // shrink to 48 and still agree. The u suffix keeps the comparison with size() unsigned on both
    // sides.
    EXPECT_EQ(expected.size(), 50u);
}

// The shared records come from one file of the package "protobuf" that
// imports nothing, and every command file's message fields point at it.
TEST(IMGroupSchema, SharedRecordsComeFromImProto) {
    // Kept for the whole test: the last assertion compares a field's type with this same pointer.
    // That works because the lookups go through one shared schema, where a message has a single
    // descriptor.
    const auto* error = ZQCWireSchema::shared().findMessage("protobuf.Error");
    // The lines below dereference the descriptor, so a missing record has to end the test here.
    ASSERT_TRUE(error);
    // The name has to be exactly the one in the import column of kFiles, since protobuf finds an
    // imported file by that string.
    EXPECT_EQ(error->file()->name(), "im.proto");
    // The package is the parent of the commands' own packages. Protobuf resolves a type name from
    // the innermost scope outwards, so a file in "protobuf.AddGroup" can write plain Error or
    // GroupInfo and reach the records here, as long as its own package does not declare the same
    // name.
    EXPECT_EQ(error->file()->package(), "protobuf");
    // Nearly every command file imports this one, so anything it imported would become a
    // dependency of theirs too. Importing a command file that imports it back would form a cycle,
    // which protobuf rejects.
    EXPECT_EQ(error->file()->dependency_count(), 0);
    // UpdateGroup is the telling case among the requests: its package has no DataReq, and its data
    // field is the shared GroupInfo itself. An update is therefore written with GroupInfo's field
    // numbers, so renumbering that record changes this request as well as the answers that carry
    // groups.
    const auto* update = ZQCWireSchema::shared().findMessage("protobuf.UpdateGroup.UpdateGroupReqIdl");
    // Checked before use, as with the error record above; the next statement asks the descriptor
    // for a field.
    ASSERT_TRUE(update);
    // Compares addresses, not names or contents. Two records with identical fields in different
    // packages have different descriptors, so a private copy of GroupInfo inside
    // "protobuf.UpdateGroup" would fail here. FindFieldByName returns null for a name it does not
    // know, so the line relies on the `data` field that kMessages lists for this message.
    EXPECT_EQ(update->FindFieldByName("data")->message_type(),
              ZQCWireSchema::shared().findMessage("protobuf.GroupInfo"));
    // The report's answer differs from the other envelopes in having its error at number 4 and no
    // data field. It is looked at here to show that only the position is different, not the record
    // found there.
    const auto* report = ZQCWireSchema::shared().findMessage("protobuf.ReportGroup.ReportGroupResIdl");
    // Same precondition as before: the descriptor is dereferenced in the next line.
    ASSERT_TRUE(report);
    // `error` was shown above to come from im.proto, so being the same pointer ties this field to
    // that file. One Error record for these answers is what lets a single kind of error item serve
    // them, whatever number the envelope gives the field.
    EXPECT_EQ(report->FindFieldByName("error")->message_type(), error);
}

} // namespace imgroupschematest
