// The IM service's schema: the shared records of im.proto and every command
// file, each field's name, number, label and type, and each file's package,
// import and message order, pinned from the descriptors the program embeds.
#include "app/wire/SchemaTestSupport.h"
#include "app/wire/WireTestSupport.h"

#include "app/wire/ZQCWireSchema.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace imschematest {

using google::protobuf::Descriptor;
using google::protobuf::FileDescriptor;
using wiretest::declaredFields;

// Hands out a reference to the shared ZQCWireSchema, which serves the tests in two ways. The first
// three tests list messages and files as text, pass both tables to expectMessagesAndFiles, and two
// of them then compare descriptor pointers where short type names are ambiguous. The last test
// uses the same schema as a message factory and moves records between text, wire bytes and
// reflection. Descriptors must come from this one schema, because protobuf identifies a type by
// its descriptor's address, and the same definition loaded into a second pool would compare
// unequal.
const ZQCWireSchema& schema() {
    return ZQCWireSchema::shared();
}

using wiretest::expectMessagesAndFiles;
using wiretest::FileCase;
using wiretest::MessageCase;

// Covers the records declared directly in package protobuf, which the command packages refer to. A
// changed number or type here reaches several commands at once: UserInfo, for example, is used
// inside MsgInfo and ZhiBoInfoTW, and again by the UpdateClientInfo answer.
TEST(IMSchema, SharedRecordsHoldTheServicesFieldsInTheServicesOrder) {
    // A row pairs a full message name with its fields as "label name number type", joined by a
    // comma and a space. Numbers are written out because they need not follow position: Zan goes
    // from num 1 to isLiked 3. Long rows are adjacent literals that the compiler joins with
    // nothing between them, so a break needs its space inside a quote: "optional
    // canCreateOfficialNum 9 " followed by "int32" gives "9 int32", and without that trailing
    // space it would read "9int32".
    static const MessageCase kRecords[] = {
        {"protobuf.Error", "optional errorno 1 int32, optional usermsg 2 string"},
        {"protobuf.UserPermission", "optional isGroupOwner 1 int32, optional isGroupManager 2 int32"},
        {"protobuf.GroupPermission",
         "optional isForumManager 1 int32, optional canCreateNormal 2 int32, optional canCreateOfficial 3 int32, "
         "optional canCreatePersonal 4 int32, optional createNormalTip 5 string, optional createOfficialTip 6 string, "
         "optional createPersonalTip 7 string, optional canCreateNormalNum 8 int32, optional canCreateOfficialNum 9 "
         "int32, optional canCreatePersonalNum 10 int32"},
        {"protobuf.ZshowInfo", "optional icon 1 string, optional name 2 string, optional url 3 string"},
        {"protobuf.UserInfo",
         "optional userId 1 int64, optional userName 2 string, optional nickName 3 string, optional portrait 4 "
         "string, optional sex 5 int32, optional position 6 string, optional lng 7 double, optional lat 8 double, "
         "optional inTime 9 int32, optional loginTime 10 int32, optional lastReplyTime 11 int32, optional sysGroupId "
         "12 int32, optional permission 13 UserPermission, repeated zshowIcon 14 ZshowInfo, optional userType 15 "
         "int32"},
        {"protobuf.MaskInfo",
         "optional userId 1 int64, optional maskGids 2 string, optional remindMask 3 int32, optional maskUids 4 "
         "string, optional shieldStatus 5 int32, optional maskFids 6 string"},
        {"protobuf.GroupInfo",
         "optional groupId 1 int32, optional forumId 2 int32, optional name 3 string, optional intro 4 string, "
         "optional portrait 5 string, optional position 6 string, optional business 7 string, optional lng 8 double, "
         "optional lat 9 double, optional notice 10 string, optional album 11 string, optional status 12 int32, "
         "optional flag 13 int32, optional authorId 14 int64, optional authorName 15 string, optional authorPortrait "
         "16 string, optional createTime 17 int32, optional maxMemberNum 18 int32, optional memberNum 19 int32, "
         "optional groupType 20 int32, optional lastMsgId 21 int64, optional grade 22 int32, optional distance 23 "
         "int32, optional isHidePosition 24 int32, optional forumName 25 string, optional nickName 26 string, optional "
         "activeDay 27 int32, optional isGroupManager 28 int32, optional authorIsMeizhi 29 int32, optional "
         "lastMsgTime 30 int32, optional forumShowName 31 string, optional isNewlyCreate 32 int32, optional "
         "isRecentlyReply 33 int32, optional isMemberGroup 34 int32"},
        {"protobuf.GradeInfo",
         "optional grade 1 int32, optional intro 2 string, optional thresholdDay 3 int32, optional maxMemberNum 4 "
         "int32"},
        {"protobuf.MsgInfo",
         "optional msgId 1 int64, optional groupId 2 int32, optional msgType 3 int32, optional userId 4 int64, "
         "optional content 5 string, optional status 6 int32, optional duration 7 int32, optional createTime 8 int32, "
         "optional recordId 9 int64, optional userInfo 10 UserInfo, optional toUid 11 int64, optional toUserInfo 12 "
         "UserInfo, optional link 13 string, optional stat 14 string, optional taskId 15 int64, optional isFriend 16 "
         "int32"},
        {"protobuf.PusherMsgInfo",
         "optional groupId 1 int32, optional msgId 2 int64, optional pushTime 3 int64, optional type 4 int32, "
         "optional content 5 string, optional et 6 string, optional groupType 7 int32"},
        {"protobuf.GroupLastId", "optional groupId 1 int32, optional lastMsgId 2 int64"},
        {"protobuf.Photo", "optional smallurl 1 string, optional bigurl 2 string, optional picId 3 string"},
        {"protobuf.ActivityInfo",
         "optional activityId 1 int32, optional activityTitle 2 string, optional isEnd 3 int32"},
        {"protobuf.LiveGroupInfo",
         "optional name 1 string, optional status 2 int32, optional forumId 3 int32, optional authorName 4 string, "
         "optional authorId 5 int64, optional groupType 6 int32, optional publisherId 7 int64, optional publisherName "
         "8 string, optional createTime 9 int32, optional groupId 10 int32, optional deviceId 11 int32, optional "
         "streamId 12 string, optional intro 13 string, optional background 14 string, optional portrait 15 string, "
         "optional startTime 16 int32, optional publisherPortrait 17 string, optional listeners 18 int32, optional "
         "likers 19 int32, optional isLiving 20 int32, optional playUrl 21 string, optional gagers 22 int32, optional "
         "portraitId 23 string, optional lastMsgId 24 int64, optional forumName 25 string, optional flag 26 int32, "
         "optional fromType 27 int32, optional isVip 28 int32, optional label 29 LiveGroupLabel, optional signature "
         "30 string, repeated backgrounds 31 Photo, optional avatar 32 Photo"},
        {"protobuf.ConfigVersion", "optional sync 1 string, optional plugin 2 string"},
        {"protobuf.ForumRalatedInfo",
         "optional forumId 1 int32, optional name 2 string, optional avatar 3 string, optional level 4 int32, "
         "optional curScore 5 int32, optional leftScore 6 int32"},
        {"protobuf.LiveGroupLabel", "optional labelId 1 int32, optional labelName 2 string, optional type 3 int32"},
        {"protobuf.ZhiBoInfoTW",
         "optional threadId 1 uint64, optional livecoverSrc 2 string, optional livecoverSrcBsize 3 string, optional "
         "postNum 4 uint32, optional replyNum 5 uint32, optional zan 6 Zan, optional forumName 7 string, optional "
         "forumId 8 uint64, optional lastModifiedTime 9 uint64, optional title 10 string, optional content 11 string, "
         "optional userInfo 12 UserInfo"},
        {"protobuf.Zan",
         "optional num 1 int32, optional isLiked 3 int32, optional lastTime 4 int32, repeated likerId 5 "
         "int64"},
    };
    // A file row gives path, package, import and then the message names in declaration order,
    // separated by single spaces. Declaration order is not dependency order: LiveGroupInfo stands
    // before the LiveGroupLabel it uses, and ZhiBoInfoTW before Zan. Sorting the names so that
    // used types come first would therefore describe a different file.
    static const FileCase kFiles[] = {
        {"im.proto", "protobuf", "",
         "Error UserPermission GroupPermission ZshowInfo UserInfo MaskInfo GroupInfo GradeInfo MsgInfo PusherMsgInfo "
         "GroupLastId Photo ActivityInfo LiveGroupInfo ConfigVersion ForumRalatedInfo LiveGroupLabel ZhiBoInfoTW Zan"},
    };
    // The rows give a message-typed field only its type's short name, so "UserInfo" reads the same
    // for protobuf.UserInfo and for protobuf.GetMaskInfo.UserInfo. Text comparison cannot tell the
    // two apart, which is why a comparison of descriptor pointers follows the table check.
    expectMessagesAndFiles(kRecords, kFiles);
    // Message-typed fields name the shared records themselves.
    EXPECT_EQ(schema().findMessage("protobuf.MsgInfo")->FindFieldByName("toUserInfo")->message_type(),
              schema().findMessage("protobuf.UserInfo"));
}

// Covers seven commands, each with a request file and an answer file that share one package. The
// package keeps the repeated names DataReq and DataRes apart between commands, while inside one
// package the two files must not both declare the same name. That is why a row needs the full
// name: "DataReq" alone would fit any of the seven.
TEST(IMSchema, SessionClientAndMaskCommandsHoldTheServicesMessages) {
    // The position of the data block differs between requests. It is field 1 in most of them, but
    // UpdateClientInfoReqIdl puts cuid first and data second, so its data tag is 12 where
    // ClearClientInfoReqIdl has 0a. Coordinates vary too: this DataReq has lat 4 before lng 5,
    // while the shared UserInfo has lng 7 before lat 8. Both are doubles, so swapped numbers would
    // still parse and merely exchange the values; only the listed numbers show the difference.
    static const MessageCase kMessages[] = {
        // 1001
        {"protobuf.UpdateClientInfo.DataReq",
         "optional nxuss 1 string, optional device 2 string, optional secretKey 3 bytes, optional lat 4 double, "
         "optional lng 5 double, optional width 6 int32, optional height 7 int32, optional unread_msg 8 int32, "
         "optional pub_env 9 int32, optional project 10 string, optional groupId 11 int32"},
        {"protobuf.UpdateClientInfo.UpdateClientInfoReqIdl", "optional cuid 1 string, optional data 2 DataReq"},
        {"protobuf.UpdateClientInfo.UpdateClientInfoResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.UpdateClientInfo.DataRes",
         "repeated groupInfo 1 GroupInfo, optional userInfo 2 UserInfo, optional maskInfo 3 MaskInfo, repeated "
         "heartbeatInterval 4 int32, optional configVersion 5 ConfigVersion, optional isUserAvailable 6 int64"},
        // 1002
        {"protobuf.ClearClientInfo.ClearClientInfoReqIdl", "optional data 1 DataReq"},
        {"protobuf.ClearClientInfo.DataReq", "optional unread_msg 1 int32, optional groupId 2 int32"},
        {"protobuf.ClearClientInfo.ClearClientInfoResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.ClearClientInfo.DataRes", ""},
        // 104001
        {"protobuf.LogStat.LogStatReqIdl", "optional data 1 DataReq"},
        {"protobuf.LogStat.DataReq", "optional stType 1 string, optional stExt 2 string"},
        {"protobuf.LogStat.LogStatResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.LogStat.DataRes", ""},
        // 104101
        {"protobuf.UpdateMask.UpdateMaskReqIdl", "optional data 1 DataReq"},
        {"protobuf.UpdateMask.DataReq", "optional maskRemind 1 int32, optional gids 2 string, optional isAdd 3 int32"},
        {"protobuf.UpdateMask.UpdateMaskResIdl", "optional error 1 Error"},
        // 104102
        {"protobuf.UpdateMaskInfo.UpdateMaskInfoReqIdl", "optional data 1 DataReq"},
        {"protobuf.UpdateMaskInfo.DataReq", "optional type 1 uint32, optional isMask 2 uint32, optional list 3 string"},
        {"protobuf.UpdateMaskInfo.UpdateMaskInfoResIdl", "optional error 1 Error"},
        // 104103
        {"protobuf.GetMaskInfo.GetMaskInfoReqIdl", "optional data 1 DataReq"},
        {"protobuf.GetMaskInfo.DataReq", "optional type 1 uint32"},
        {"protobuf.GetMaskInfo.GetMaskInfoResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.GetMaskInfo.DataRes", "optional isMask 1 uint32, optional list 2 string, repeated users 3 UserInfo"},
        {"protobuf.GetMaskInfo.UserInfo", "optional name 1 string, optional portrait 2 string, optional uid 3 int64"},
        // 202101
        {"protobuf.CommitPusherCount.DataReq",
         "optional pusherCount 1 int64, optional upFlowSize 2 int64, optional downFlowSize 3 int64, optional "
         "enterForeCount 4 int64"},
        {"protobuf.CommitPusherCount.CommitPusherCountReqIdl", "optional data 1 DataReq"},
        {"protobuf.CommitPusherCount.DataRes", ""},
        {"protobuf.CommitPusherCount.CommitPusherCountResIdl", "optional error 1 Error, optional data 2 DataRes"},
    };
    // The order of the last column varies from file to file and has to be taken from the file
    // itself: updateClientInfoReq.proto declares DataReq before its ReqIdl,
    // clearClientInfoReq.proto the other way round. The path starts with a lower-case letter while
    // the package part starts with a capital, so neither can be copied into the other column.
    static const FileCase kFiles[] = {
        {"updateClientInfo/updateClientInfoReq.proto", "protobuf.UpdateClientInfo", "im.proto",
         "DataReq UpdateClientInfoReqIdl"},
        {"updateClientInfo/updateClientInfoRes.proto", "protobuf.UpdateClientInfo", "im.proto",
         "UpdateClientInfoResIdl DataRes"},
        {"clearClientInfo/clearClientInfoReq.proto", "protobuf.ClearClientInfo", "im.proto",
         "ClearClientInfoReqIdl DataReq"},
        {"clearClientInfo/clearClientInfoRes.proto", "protobuf.ClearClientInfo", "im.proto",
         "ClearClientInfoResIdl DataRes"},
        {"logStat/logStatReq.proto", "protobuf.LogStat", "im.proto", "LogStatReqIdl DataReq"},
        {"logStat/logStatRes.proto", "protobuf.LogStat", "im.proto", "LogStatResIdl DataRes"},
        {"updateMask/updateMaskReq.proto", "protobuf.UpdateMask", "im.proto", "UpdateMaskReqIdl DataReq"},
        {"updateMask/updateMaskRes.proto", "protobuf.UpdateMask", "im.proto", "UpdateMaskResIdl"},
        {"updateMaskInfo/updateMaskInfoReq.proto", "protobuf.UpdateMaskInfo", "", "UpdateMaskInfoReqIdl DataReq"},
        {"updateMaskInfo/updateMaskInfoRes.proto", "protobuf.UpdateMaskInfo", "im.proto", "UpdateMaskInfoResIdl"},
        {"getMaskInfo/getMaskInfoReq.proto", "protobuf.GetMaskInfo", "", "GetMaskInfoReqIdl DataReq"},
        {"getMaskInfo/getMaskInfoRes.proto", "protobuf.GetMaskInfo", "im.proto", "GetMaskInfoResIdl DataRes UserInfo"},
        {"commitPusherCount/commitPusherCountReq.proto", "protobuf.CommitPusherCount", "im.proto",
         "DataReq CommitPusherCountReqIdl"},
        {"commitPusherCount/commitPusherCountRes.proto", "protobuf.CommitPusherCount", "im.proto",
         "DataRes CommitPusherCountResIdl"},
    };
    // A message has two entries in this test, its fields in kMessages and its short name in the
    // row of the file that declares it. GetMaskInfo.UserInfo, for instance, has its own field row
    // and is also the third name of getMaskInfoRes.proto. A message added, renamed or moved needs
    // both places edited.
    expectMessagesAndFiles(kMessages, kFiles);
}

// Covers fifteen commands with a request and an answer file each. Their answers carry error 1 and
// data 2, except PushNotifyResIdl, which starts with pushTime 1 and has no error block. On the
// wire its first field has the varint tag 08, where the other answers have the length-delimited
// tag 0a, so code that expects the common error and data shape cannot read a push.
TEST(IMSchema, MessageCommandsHoldTheServicesMessages) {
    // Similar fields must not be unified across commands. The Game record declares both
    // game_last_launchtime 1 and gameLastLaunchtime 2, two separate fields that a lookup by exact
    // name keeps apart. A partner's toUid is field 4 in the CommitPersonalMsg answer but field 3
    // in the CommitReceivedPmsg answer, and a forum id is an int32 in QueryForumDetail but a
    // string in SendMenuMsg. As in UpdateClientInfo, GetGroupMsgReqIdl has cuid 1 and moves its
    // data to field 2.
    static const MessageCase kMessages[] = {
        // 202001
        {"protobuf.CommitGroupMsg.CommitGroupMsgReqIdl", "optional data 1 DataReq"},
        {"protobuf.CommitGroupMsg.DataReq",
         "optional groupId 1 int32, optional msgType 2 int32, optional content 3 string, optional duration 4 int32, "
         "optional recordId 5 int64"},
        {"protobuf.CommitGroupMsg.DataRes",
         "optional msgId 1 int64, optional groupId 2 int32, optional recordId 3 int64"},
        {"protobuf.CommitGroupMsg.CommitGroupMsgResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 202003
        {"protobuf.GetGroupMsg.GetGroupMsgReqIdl", "optional cuid 1 string, optional data 2 DataReq"},
        {"protobuf.GetGroupMsg.DataReq",
         "optional width 1 int32, optional height 2 int32, optional smallWidth 3 int32, optional smallHeight 4 int32, "
         "optional pushTimes 5 string, repeated groupMids 6 GroupLastId, optional gettype 7 string, optional min_time "
         "8 string, optional max_time 9 string, optional process_type 10 string"},
        {"protobuf.GetGroupMsg.GetGroupMsgResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.GetGroupMsg.DataRes", "repeated groupMsg 1 GroupMsg, optional allowEggs 2 int32"},
        {"protobuf.GetGroupMsg.GroupMsg", "optional groupInfo 1 GroupInfo, repeated msgList 2 MsgInfo"},
        // 202004
        {"protobuf.DelGroupMsgs.DelGroupMsgsReqIdl", "optional data 1 DataReq"},
        {"protobuf.DelGroupMsgs.DataReq", "optional groupId 1 int32, optional msgIds 2 string"},
        {"protobuf.DelGroupMsgs.DelGroupMsgsResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.DelGroupMsgs.DataRes", "optional groupId 1 int32"},
        // 202005
        {"protobuf.UploadClientLog.UploadClientLogReqIdl", "optional data 1 DataReq"},
        {"protobuf.UploadClientLog.DataReq", "repeated client_log 1 ClientLog"},
        {"protobuf.UploadClientLog.ClientLog",
         "optional et 1 string, optional pushcnt 2 int32, optional net 3 string, optional process_type 4 int32"},
        {"protobuf.UploadClientLog.DataRes", ""},
        {"protobuf.UploadClientLog.UploadClientLogResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 202006
        {"protobuf.PushNotify.PushNotifyReqIdl", ""},
        {"protobuf.PushNotify.PushNotifyResIdl", "optional pushTime 1 int64, repeated multiMsg 2 PusherMsg"},
        {"protobuf.PushNotify.PusherMsg", "optional cmd 1 int32, optional data 2 PusherMsgInfo"},
        // 205001
        {"protobuf.CommitPersonalMsg.DataReq",
         "optional groupId 1 int32, optional toUid 2 int64, optional msgType 3 int32, optional content 4 string, "
         "optional duration 5 int32, optional recordId 6 int64, optional toUserType 7 int32, optional st_type 8 "
         "string"},
        {"protobuf.CommitPersonalMsg.CommitPersonalMsgReqIdl", "optional data 1 DataReq"},
        {"protobuf.CommitPersonalMsg.CommitPersonalMsgResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.CommitPersonalMsg.DataRes",
         "optional msgId 1 int64, optional groupId 2 int32, optional recordId 3 int64, optional toUid 4 int64, "
         "optional toUserType 5 int32"},
        // 205002
        {"protobuf.CommitInviteMsg.CommitInviteMsgReqIdl", "optional data 1 DataReq"},
        {"protobuf.CommitInviteMsg.DataReq",
         "optional groupId 1 int32, optional toUids 2 string, optional msgType 3 int32, optional content 4 string, "
         "optional duration 5 int32, optional recordId 6 int64"},
        {"protobuf.CommitInviteMsg.DataRes",
         "optional msgId 1 int64, optional groupId 2 int32, optional recordId 3 int64"},
        {"protobuf.CommitInviteMsg.CommitInviteMsgResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 205003
        {"protobuf.QueryUserInfos.QueryUserInfosReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryUserInfos.DataReq", "optional reqUserId 1 int64"},
        {"protobuf.QueryUserInfos.IconInfo",
         "optional name 1 string, optional weight 2 int32, optional iconUrl 3 string"},
        {"protobuf.QueryUserInfos.DataRes",
         "optional id 1 int64, optional name 2 string, optional nameShow 3 string, optional portrait 4 string, "
         "optional portraith 5 string, optional intro 6 string, optional sex 7 int32, optional hasConcerned 8 int32, "
         "optional isBlacklist 9 int32, optional meizhiLevel 10 int32, optional userType 11 int32, optional isCoreuser "
         "12 int32, optional superboy 13 int32, optional isInterestman 14 int32, repeated iconInfo 15 IconInfo, "
         "optional remindMask 16 int32"},
        {"protobuf.QueryUserInfos.QueryUserInfosResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 205004
        {"protobuf.GetPeerInfo.GetPeerInfoReqIdl", "optional data 1 DataReq"},
        {"protobuf.GetPeerInfo.DataReq", "optional peerUid 1 int64"},
        {"protobuf.GetPeerInfo.DataRes", "optional isAllowed 1 int32, optional lbs 2 string"},
        {"protobuf.GetPeerInfo.GetPeerInfoResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 205005
        {"protobuf.GetOnlineInfo.GetOnlineInfoReqIdl", "optional data 1 DataReq"},
        {"protobuf.GetOnlineInfo.DataReq", "optional timestamp 1 int32"},
        {"protobuf.GetOnlineInfo.GetOnlineInfoResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.GetOnlineInfo.DataRes", "optional gift 1 Gift, optional game 2 Game"},
        {"protobuf.GetOnlineInfo.Gift", "optional version 1 uint32"},
        {"protobuf.GetOnlineInfo.Game",
         "optional game_last_launchtime 1 uint64, optional gameLastLaunchtime 2 uint64, optional gameEnter 3 "
         "GameEnter, optional hasGameCenter 4 uint32"},
        {"protobuf.GetOnlineInfo.GameEnter",
         "optional libaoUrl 1 string, optional rateList 2 RateList, optional singleTagName 3 string"},
        {"protobuf.GetOnlineInfo.RateList", "repeated rate 1 uint32"},
        // 205006
        {"protobuf.CommitReceivedPmsg.CommitReceivedPmsgReqIdl", "optional data 1 DataReq"},
        {"protobuf.CommitReceivedPmsg.DataReq",
         "optional groupId 1 int32, optional toUid 2 int64, optional msgType 3 int32, optional msgId 4 int64, "
         "optional toUserType 5 int32, optional st_type 6 string"},
        {"protobuf.CommitReceivedPmsg.CommitReceivedPmsgResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.CommitReceivedPmsg.DataRes",
         "optional readMsgId 1 int64, optional groupId 2 int32, optional toUid 3 int64, optional toUserType 4 int32"},
        // 205101
        {"protobuf.SetLocation.DataReq", "optional toUid 1 int64, optional lng 2 string, optional lat 3 string"},
        {"protobuf.SetLocation.SetLocationReqIdl", "optional data 1 DataReq"},
        {"protobuf.SetLocation.SetLocationResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.SetLocation.DataRes", "optional location 1 LbsInfo"},
        {"protobuf.SetLocation.LbsInfo", "optional distance 1 string, optional time 2 int64, optional isHide 3 int32"},
        // 208001
        {"protobuf.QueryForumDetail.QueryForumDetailReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryForumDetail.DataReq", "optional forumId 1 int32, optional forumName 2 string"},
        {"protobuf.QueryForumDetail.QueryForumDetailResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.QueryForumDetail.DataRes", "optional portrait 1 string, optional authen 2 string"},
        // 208002
        {"protobuf.QueryHistoryMsg.QueryHistoryMsgReqIdl", "optional data 1 DataReq"},
        {"protobuf.QueryHistoryMsg.DataReq",
         "optional forumId 1 int32, optional userId 2 int64, optional id 3 int32, optional width 4 int32, optional "
         "height 5 int32, optional smallWidth 6 int32, optional smallHeight 7 int32"},
        {"protobuf.QueryHistoryMsg.MsgInfo",
         "optional sendTime 1 int64, optional type 2 int32, optional content 3 string, optional id 4 int32"},
        {"protobuf.QueryHistoryMsg.DataRes", "optional total 1 int32, repeated res 2 MsgInfo"},
        {"protobuf.QueryHistoryMsg.QueryHistoryMsgResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // 208003
        {"protobuf.SendMenuMsg.SendMenuMsgReqIdl", "optional data 1 DataReq"},
        {"protobuf.SendMenuMsg.DataReq", "optional rid 1 int32, optional user_id 2 int64, optional forum_id 3 string"},
        {"protobuf.SendMenuMsg.SendMenuMsgResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"protobuf.SendMenuMsg.DataRes", ""},
    };
    // The message lists also show which names a package declares for itself.
    // queryHistoryMsgRes.proto lists a MsgInfo of its own, whereas getGroupMsgRes.proto lists only
    // GetGroupMsgResIdl, DataRes and GroupMsg and takes its MsgInfo from the imported im.proto.
    static const FileCase kFiles[] = {
        {"commitGroupMsg/commitGroupMsgReq.proto", "protobuf.CommitGroupMsg", "im.proto",
         "CommitGroupMsgReqIdl DataReq"},
        {"commitGroupMsg/commitGroupMsgRes.proto", "protobuf.CommitGroupMsg", "im.proto",
         "DataRes CommitGroupMsgResIdl"},
        {"getGroupMsg/getGroupMsgReq.proto", "protobuf.GetGroupMsg", "im.proto", "GetGroupMsgReqIdl DataReq"},
        {"getGroupMsg/getGroupMsgRes.proto", "protobuf.GetGroupMsg", "im.proto", "GetGroupMsgResIdl DataRes GroupMsg"},
        {"delGroupMsgs/delGroupMsgsReq.proto", "protobuf.DelGroupMsgs", "im.proto", "DelGroupMsgsReqIdl DataReq"},
        {"delGroupMsgs/delGroupMsgsRes.proto", "protobuf.DelGroupMsgs", "im.proto", "DelGroupMsgsResIdl DataRes"},
        {"uploadClientLog/uploadClientLogReq.proto", "protobuf.UploadClientLog", "im.proto",
         "UploadClientLogReqIdl DataReq ClientLog"},
        {"uploadClientLog/uploadClientLogRes.proto", "protobuf.UploadClientLog", "im.proto",
         "DataRes UploadClientLogResIdl"},
        {"pushNotify/pushNotifyReq.proto", "protobuf.PushNotify", "im.proto", "PushNotifyReqIdl"},
        {"pushNotify/pushNotifyRes.proto", "protobuf.PushNotify", "im.proto", "PushNotifyResIdl PusherMsg"},
        {"commitPersonalMsg/commitPersonalMsgReq.proto", "protobuf.CommitPersonalMsg", "im.proto",
         "DataReq CommitPersonalMsgReqIdl"},
        {"commitPersonalMsg/commitPersonalMsgRes.proto", "protobuf.CommitPersonalMsg", "im.proto",
         "CommitPersonalMsgResIdl DataRes"},
        {"commitInviteMsg/commitInviteMsgReq.proto", "protobuf.CommitInviteMsg", "im.proto",
         "CommitInviteMsgReqIdl DataReq"},
        {"commitInviteMsg/commitInviteMsgRes.proto", "protobuf.CommitInviteMsg", "im.proto",
         "DataRes CommitInviteMsgResIdl"},
        {"queryUserInfos/queryUserInfosReq.proto", "protobuf.QueryUserInfos", "im.proto",
         "QueryUserInfosReqIdl DataReq"},
        {"queryUserInfos/queryUserInfosRes.proto", "protobuf.QueryUserInfos", "im.proto",
         "IconInfo DataRes QueryUserInfosResIdl"},
        {"getPeerInfo/getPeerInfoReq.proto", "protobuf.GetPeerInfo", "im.proto", "GetPeerInfoReqIdl DataReq"},
        {"getPeerInfo/getPeerInfoRes.proto", "protobuf.GetPeerInfo", "im.proto", "DataRes GetPeerInfoResIdl"},
        {"getOnlineInfo/getOnlineInfoReq.proto", "protobuf.GetOnlineInfo", "im.proto", "GetOnlineInfoReqIdl DataReq"},
        {"getOnlineInfo/getOnlineInfoRes.proto", "protobuf.GetOnlineInfo", "im.proto",
         "GetOnlineInfoResIdl DataRes Gift Game GameEnter RateList"},
        {"commitReceivedPmsg/commitReceivedPmsgReq.proto", "protobuf.CommitReceivedPmsg", "im.proto",
         "CommitReceivedPmsgReqIdl DataReq"},
        {"commitReceivedPmsg/commitReceivedPmsgRes.proto", "protobuf.CommitReceivedPmsg", "im.proto",
         "CommitReceivedPmsgResIdl DataRes"},
        {"setLocation/setLocationReq.proto", "protobuf.SetLocation", "im.proto", "DataReq SetLocationReqIdl"},
        {"setLocation/setLocationRes.proto", "protobuf.SetLocation", "im.proto", "SetLocationResIdl DataRes LbsInfo"},
        {"queryForumDetail/queryForumDetailReq.proto", "protobuf.QueryForumDetail", "im.proto",
         "QueryForumDetailReqIdl DataReq"},
        {"queryForumDetail/queryForumDetailRes.proto", "protobuf.QueryForumDetail", "im.proto",
         "QueryForumDetailResIdl DataRes"},
        {"queryHistoryMsg/queryHistoryMsgReq.proto", "protobuf.QueryHistoryMsg", "im.proto",
         "QueryHistoryMsgReqIdl DataReq"},
        {"queryHistoryMsg/queryHistoryMsgRes.proto", "protobuf.QueryHistoryMsg", "im.proto",
         "MsgInfo DataRes QueryHistoryMsgResIdl"},
        {"sendMenuMsg/sendMenuMsgReq.proto", "protobuf.SendMenuMsg", "im.proto", "SendMenuMsgReqIdl DataReq"},
        {"sendMenuMsg/sendMenuMsgRes.proto", "protobuf.SendMenuMsg", "im.proto", "SendMenuMsgResIdl DataRes"},
    };
    // Both QueryHistoryMsg.DataRes and GetGroupMsg.GroupMsg show a repeated field of type
    // "MsgInfo" in their rows, yet they mean different records: the first has sendTime as field 1,
    // the shared one has msgId there. The table check sees the same word in both, so the two
    // pointer comparisons after it settle which record is meant.
    expectMessagesAndFiles(kMessages, kFiles);
    // The two files' own records are not the shared ones of the same name.
    EXPECT_NE(schema().findMessage("protobuf.QueryHistoryMsg.MsgInfo"), schema().findMessage("protobuf.MsgInfo"));
    // A .proto file resolves an unqualified type name from the innermost package outwards. If
    // protobuf.GetGroupMsg ever gained a MsgInfo of its own, msgList could silently switch to it
    // while its row still read "repeated msgList 2 MsgInfo". This comparison would then fail.
    EXPECT_EQ(schema().findMessage("protobuf.GetGroupMsg.GroupMsg")->FindFieldByName("msgList")->message_type(),
              schema().findMessage("protobuf.MsgInfo"));
}

// Repeated numbers go out one tag per value and are read in either form;
// 64-bit ids and counters keep every bit; fields the schema does not declare
// and strings that are not UTF-8 come back out as they went in.
TEST(IMSchema, RecordsKeepTheirBytesAsTheServiceSendsThem) {
    // One record in two notations that must convert into each other. The bytes are spelled out as
    // hex instead of being produced during the test, so a change in the serializer's output cannot
    // alter the expectation along with the result.
    struct Case {
        const char* name;
        const char* type;
        const char* text;  // the record in protobuf's text form
        const char* bytes; // the same record as protoc --encode writes it
    };
    // A tag is the field number times 8 plus the wire type, and a varint holds seven bits per
    // byte, lowest group first, with the top bit set on all but the last byte. Field 4 as a varint
    // has tag 20, and 180 is 52 + 1*128, giving b4 01. The int32 value -1 is sign-extended to 64
    // bits before encoding, hence nine ff bytes and 01, the same ten bytes that the largest uint64
    // gives for threadId. Cutting ids to 32 bits would break the 9000000000 rows.
    static const Case kCases[] = {
        {"heartbeat intervals unpacked", "protobuf.UpdateClientInfo.DataRes",
         "heartbeatInterval: 180 heartbeatInterval: 60", "20 b4 01 20 3c"},
        {"rates unpacked", "protobuf.GetOnlineInfo.RateList", "rate: 1 rate: 300", "08 01 08 ac 02"},
        {"likers unpacked", "protobuf.Zan", "likerId: 1 likerId: 9000000000", "28 01 28 80 b4 c4 c3 21"},
        {"counters beyond 2^31", "protobuf.CommitPusherCount.DataReq", "pusherCount: 3000000000 upFlowSize: 9000000000",
         "08 80 bc c1 96 0b 10 80 b4 c4 c3 21"},
        {"a partner beyond 2^31 and a 32-bit group", "protobuf.CommitPersonalMsg.DataReq",
         "groupId: 2147483647 toUid: 9000000000", "08 ff ff ff ff 07 10 80 b4 c4 c3 21"},
        {"a negative group id as ten bytes", "protobuf.GroupLastId", "groupId: -1 lastMsgId: 2",
         "08 ff ff ff ff ff ff ff ff ff 01 10 02"},
        {"the thread id of a live record", "protobuf.ZhiBoInfoTW", "threadId: 18446744073709551615",
         "08 ff ff ff ff ff ff ff ff ff 01"},
    };
    // Each case runs in both directions: text to bytes first, then the expected bytes back to a
    // record. The second half parses the literal bytes and not the serializer's own output, so
    // matching errors in writing and reading cannot cancel out.
    for (const Case& c : kCases) {
        // Adds the case name to failures raised in this iteration, since the assertion lines are
        // shared by the whole table.
        SCOPED_TRACE(c.name);
        auto record = wiretest::messageFromText(schema(), c.type, c.text);
        // An ASSERT leaves the whole test function, so a record that cannot be built also ends the
        // cases after it. It has to stop here because the following lines dereference the pointer.
        // The EXPECT checks below only record a failure and let the loop go on.
        ASSERT_TRUE(record);
        // This is where the unpacked form is pinned. Rates 1 and 300 must come out as 08 01 08 ac
        // 02, with the tag 08 before each value; a packed field would give 0a 03 01 ac 02 instead.
        EXPECT_EQ(wiretest::bytesOf(*record), wiretest::bytesFromHex(c.bytes));
        // The new message is made from the first one's own descriptor, so both have exactly the
        // same type and their text forms can be compared.
        auto read = schema().newMessage(*record->GetDescriptor());
        // The partial parse does not insist on required fields, so a false result here means
        // malformed wire data and nothing about missing values.
        ASSERT_TRUE(read->ParsePartialFromString(wiretest::bytesFromHex(c.bytes)));
        // Comparing the printed form covers field values and their order within repeated fields:
        // 180 then 60 must not return as 60 then 180.
        EXPECT_EQ(read->ShortDebugString(), record->ShortDebugString());
    }

    // The counterpart of Case for input that starts as bytes, because undeclared fields and packed
    // input cannot be described by the plain text form used above.
    struct Kept {
        // More than a label: a name that begins with "packed" exempts the row from the
        // byte-for-byte comparison at the end of the loop. Renaming a row, or starting an
        // unrelated one with that word, changes what is checked.
        const char* name;
        const char* type;
        const char* bytes;
        // Matched as a part of the printed record, not as the whole of it. An empty string skips
        // this one check and leaves the others in force.
        const char* read; // what the reader sees
    };
    // Field 4 with wire type 2 has tag 22, followed by the length 3 and the values b4 01 and 3c
    // without tags of their own. Undeclared field 9 as a varint has tag 48. Field 40 gives 40*8 =
    // 320, which is 64 + 2*128 and needs the two-byte tag c0 02; GroupInfo's declared numbers end
    // at 34. In the user name, c3 opens a two-byte UTF-8 sequence, but 28 is not a continuation
    // byte, so the string is invalid.
    static const Kept kKept[] = {
        {"packed heartbeat intervals", "protobuf.UpdateClientInfo.DataRes", "22 03 b4 01 3c",
         "heartbeatInterval: 180 heartbeatInterval: 60"},
        {"packed rates", "protobuf.GetOnlineInfo.RateList", "0a 03 01 ac 02", "rate: 1 rate: 300"},
        {"an undeclared field 9 of an empty answer block", "protobuf.CommitPusherCount.DataRes", "48 05", ""},
        {"an undeclared field 40 after a known one", "protobuf.GroupInfo", "08 07 c0 02 05", "groupId: 7"},
        {"a user name that is not UTF-8", "protobuf.UserInfo", "08 01 12 02 c3 28", ""},
    };
    // Each row is parsed, written and parsed again. The text forms of the two reads must agree for
    // every row, and rows that are not packed must also give back their input bytes.
    for (const Kept& c : kKept) {
        SCOPED_TRACE(c.name);
        // Kept in a variable because the same input is needed twice, once for parsing and once as
        // the expected output at the end.
        const std::string bytes = wiretest::bytesFromHex(c.bytes);
        auto record = schema().newMessage(*schema().findMessage(c.type));
        // Success is part of what is tested. Undeclared fields must be accepted and stored, and
        // the invalid user name must not cause a rejection, as it would with a string field that
        // enforces UTF-8.
        ASSERT_TRUE(record->ParsePartialFromString(bytes));
        // A search is used instead of equality because protobuf also prints unknown fields, by
        // number. The GroupInfo row prints its undeclared field 40 after "groupId: 7", so the full
        // text is longer than the expected part.
        if (*c.read != '\0') {
            EXPECT_NE(record->ShortDebugString().find(c.read), std::string::npos) << record->ShortDebugString();
        }
        // Packed input is written back unpacked; anything else unchanged.
        auto again = schema().newMessage(*record->GetDescriptor());
        // Feeds the written bytes back in, which gives the packed rows a check of their own. The
        // input 22 03 b4 01 3c is written as 20 b4 01 20 3c, the same length but different bytes,
        // and only another read shows that both stand for 180 and 60.
        ASSERT_TRUE(again->ParsePartialFromString(wiretest::bytesOf(*record)));
        // Since the printed form includes unknown fields, this also fails if an undeclared field
        // is lost between writing and reading.
        EXPECT_EQ(again->ShortDebugString(), record->ShortDebugString());
        // With a start position of 0, rfind can match only at the very beginning, so this tests
        // for a prefix. The word "packed" further inside a name does not count.
        if (std::string(c.name).rfind("packed", 0) != 0) {
            // Protobuf writes unknown fields after the known ones, so byte equality depends on the
            // order of the input. The row with field 40 satisfies this by placing it after
            // groupId; with the two swapped, the output would have the same content in a different
            // order and this check would fail.
            EXPECT_EQ(wiretest::bytesOf(*record), bytes);
        }
    }
    // The table row for this record leaves its printed form unchecked, because protobuf's text
    // output escapes bytes such as c3. The value is therefore read again here in raw form, to show
    // that the program itself gets the original two bytes and not only that they survive
    // rewriting.
    auto user = schema().newMessage(*schema().findMessage("protobuf.UserInfo"));
    ASSERT_TRUE(user->ParsePartialFromString(wiretest::bytesFromHex("08 01 12 02 c3 28")));
    // The message is built at run time and has no generated accessors, so the field is looked up
    // by name. It must come from the message's own descriptor, because reflection accepts only
    // fields that belong to that type.
    const auto* userName = user->GetDescriptor()->FindFieldByName("userName");
    // The explicit length 2 makes the expected value exactly the bytes c3 and 28. A reader that
    // replaced or dropped the invalid byte would return a different string and fail here.
    EXPECT_EQ(user->GetReflection()->GetString(*user, userName), std::string("\xc3\x28", 2));
}

} // namespace imschematest
