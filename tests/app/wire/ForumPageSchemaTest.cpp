/*
 * Pins the descriptors that ZQCWireSchema serves for the forum-page commands against tables
 * written out by hand. The first test renders each listed message through fieldsOf and compares
 * the text, then walks back from the messages to their files to see that the listed files hold no
 * message without a row. The second reaches a file through one of its messages and compares the
 * order of the declarations in it. The third leaves the descriptors and sends real messages
 * through bytes and back, to show that values and unknown fields come out as they went in. All
 * three look messages up by full name in the one shared schema.
 */
#include "app/wire/WireTestSupport.h"

#include "app/wire/ZQCWireSchema.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// A message's fields in declaration order, "name number type" with
// "repeated " in front of a repeated one; message types by their short name.
std::string fieldsOf(const Descriptor& message) {
    // Stays empty for a message without fields, so such a message would be expected as "".
    std::string out;
    // field(i) counts by position in the declaration, not by field number, so moving a field
    // changes the text even when its number stays. Gaps show up in the numbers: UserInfo goes from
    // "gender 4" straight to "intro 6".
    for (int i = 0; i < message.field_count(); ++i) {
        const FieldDescriptor& field = *message.field(i);
        // The text has no place for a required label or an explicit default, so these are ruled
        // out here for every field rendered. It has to be an EXPECT: the ASSERT macros return
        // without a value and don't compile in a function that returns a string. The caller's
        // SCOPED_TRACE is printed along with a failure.
        EXPECT_FALSE(field.is_required() || field.has_default_value()) << field.full_name();
        // The separator goes in front of every field but the first, which leaves no trailing comma
        // to allow for in the tables.
        if (!out.empty())
            out += ", ";
        if (field.is_repeated())
            out += "repeated ";
        // For the first field of SignInfo this appends "user_info 1 ", and the next statement
        // completes it to "user_info 1 SignUser".
        out += field.name() + " " + std::to_string(field.number()) + " ";
        // message_type() is null for a field that holds no message, and type_name() then gives the
        // declared type. That keeps int32, uint32 and sint32 apart, which differ in range or
        // encoding. For a message field type_name() would say just "message", hence the short
        // name. It leaves out the package, so Error reads the same in zqclient and protobuf rows.
        out += field.message_type() ? field.message_type()->name() : field.type_name();
    }
    return out;
}

// Every message of the forum-page commands' files, of the group query
// (103002) and of the IM records it carries, field by field with the types
// the service gives them.
TEST(ForumPageSchema, EveryMessageHoldsTheServicesFieldsAndTypes) {
    // One row of the table: a message and the exact text fieldsOf must return for it.
    struct Case {
        // Full name with its package. The short name would not do, since DataReq and DataRes occur
        // in many of the packages below.
        const char* message;
        // Adjacent literals are joined by the compiler, so a row may break anywhere, even inside a
        // field as in "ip_int " followed by "25 int32". The space before the break belongs to the
        // text and must be kept.
        const char* fields;
    };
    // The order of the rows has no effect on the result; the proto names between them just group
    // the rows. Within a row the order of the fields counts. A new message in one of the files
    // listed in kFiles needs a row here, or the sweep at the end of the test fails.
    static const Case kCases[] = {
        // "frsPage/frsPageReq.proto"
        {"zqclient.FrsPage.DataReq",
         "kw 1 string, rn 2 int32, rn_need 3 int32, is_good 4 int32, cid 5 int32, withcal 6 int32, noval 7 int32, "
         "with_group 8 int32, need_badge 9 int32, frs_rn 10 int32, scr_w 11 int32, scr_h 12 int32, scr_dip 13 double, "
         "q_type 14 int32, pn 15 int32, st_type 16 string, ctime 17 int32, data_size 18 int32, net_error 19 int32, "
         "check_login 20 bool, forum_name 21 string, result_num 22 int32, class_id 23 int32, ip_str 24 string, ip_int "
         "25 int32, module_name 26 string, st_param 27 int32, smile_grade 28 int32, support_noun 29 bool, login 30 "
         "bool, user_id 31 int64, user_name 32 string, no_un 33 int32, portrait 34 string, mobile 35 string, email 36 "
         "string, debug 37 bool, cookie 38 string, common 39 CommonReq, lastids 40 string, issdk 41 int32, da_idfa 42 "
         "string, platform 43 string"},
        {"zqclient.FrsPage.FrsPageReqIdl", "data 1 DataReq"},
        // "frsPage/frsPageRes.proto"
        {"zqclient.FrsPage.ActivityHead",
         "activity_type 1 int32, activity_title 2 string, repeated head_imgs 3 HeadImgs, top_size 4 Size"},
        {"zqclient.FrsPage.HeadImgs",
         "img_url 1 string, pc_url 2 string, title 3 string, subtitle 4 string, btn_text 5 string"},
        {"zqclient.FrsPage.GconAccount", "has_account 1 int32, menu_name 2 string"},
        {"zqclient.FrsPage.SignUser",
         "user_id 1 int64, is_sign_in 2 int32, user_sign_rank 3 int32, sign_time 4 int32, cont_sign_num 5 int32, "
         "cout_total_sign_num 6 int32, is_org_disabled 7 int32, c_sign_num 8 int32, hun_sign_num 9 int32, "
         "total_resign_num 10 int32, miss_sign_num 11 int32"},
        {"zqclient.FrsPage.Forum", "forum_id 1 int64, level1_dir_name 2 string"},
        {"zqclient.FrsPage.RankInfo", "sign_count 1 int32, sign_rank 2 int32, member_count 3 int32, dir_rate 4 double"},
        {"zqclient.FrsPage.SignForum",
         "is_on 1 int32, is_filter 2 int32, forum_info 3 Forum, current_rank_info 4 RankInfo, yesterday_rank_info 5 "
         "RankInfo, weekly_rank_info 6 RankInfo, level1_dir_name 7 string, level2_dir_name 8 string, monthly_rank_info "
         "9 RankInfo, forum_id 10 int64"},
        {"zqclient.FrsPage.SignInfo", "user_info 1 SignUser, forum_info 2 SignForum"},
        {"zqclient.FrsPage.Zhibo", "forum 1 int64, tid 2 int64, status 3 int32, type 4 int32, int1 5 int32, has_lpost "
                                   "6 int32, lpost_type 7 int32"},
        {"zqclient.FrsPage.Manager", "id 1 int64, name 2 string"},
        {"zqclient.FrsPage.Calendar", "d 1 int32, t 2 string, rank 3 int32, sign_type 4 int32"},
        {"zqclient.FrsPage.Classify", "name 1 string, id 2 int64, class_id 3 int32, class_name 4 string"},
        {"zqclient.FrsPage.ForumButton", "is_blueV 1 int32"},
        {"zqclient.FrsPage.PostPrefix", "mode 1 int32, text 2 string, type 3 string, time 4 string"},
        {"zqclient.FrsPage.TopNotice", "title 1 string, title_link 2 string, author 3 string, id 4 int32"},
        {"zqclient.FrsPage.TagInfo",
         "forum_id 1 int64, tag_id 2 int32, tag_name 3 string, color 4 int32, hot_value 5 int32, tag_type 6 int32, "
         "tag_level 7 int32, influence 8 int32, relation_weight 9 int32, op_time 10 int32"},
        {"zqclient.FrsPage.Banner",
         "banner_url 1 string, banner_type 2 int32, value 3 string, type 4 int32, desc 5 string"},
        {"zqclient.FrsPage.Badges", "badge_id 1 int32, badge_url 2 string, webview 3 string"},
        {"zqclient.FrsPage.RecommendForum",
         "name 1 string, avatar 2 string, link 3 string, st_param 4 string, member_num 5 int32, thread_num 6 int32"},
        {"zqclient.FrsPage.AnchorPower",
         "have_power 1 int32, anchor_message 2 string, can_add_live_post 3 int32, can_del_live_post 4 int32"},
        {"zqclient.FrsPage.TopCode", "img_url 1 string, game_link 2 string, summary 3 string, code_link 4 string, "
                                     "get_type 5 int32, surplusgift 6 string, giftworth 7 int64"},
        {"zqclient.FrsPage.TopNews", "news_link 1 string, summary 2 string"},
        {"zqclient.FrsPage.ShowIcon", "icon 1 string, name 2 string, url 3 string"},
        {"zqclient.FrsPage.PostInfo", "common_post_pic 1 string, large_post_pic 2 string"},
        {"zqclient.FrsPage.CommonForum", "common_forum 1 string"},
        {"zqclient.FrsPage.UserInfo", "user_id 1 int64, portrait 2 string, user_name 3 string, gender 4 int32, intro 6 "
                                      "string, zshow_icon 7 ShowIcon"},
        {"zqclient.FrsPage.CommonDistance", "distance 1 uint32, time 2 uint32, is_hide 3 uint32"},
        {"zqclient.FrsPage.RecomUserInfo",
         "user_info 1 UserInfo, repeated common_forum 2 CommonForum, repeated post_info 3 PostInfo, pos_name 4 string, "
         "message 5 string, distanceinfo 6 CommonDistance"},
        {"zqclient.FrsPage.ForumInfo",
         "id 1 int64, name 2 string, first_class 3 string, second_class 4 string, is_exists 5 int32, is_like 6 int32, "
         "user_level 7 int32, level_name 8 string, member_num 9 int32, thread_num 10 int32, post_num 11 int32, "
         "has_frs_star 12 int32, cur_score 13 int32, levelup_score 14 int32, sign_in_info 15 SignInfo, zhibo 16 Zhibo, "
         "repeated managers 17 Manager, repeated forum_sign_calendar 18 Calendar, is_search_people 19 int32, tids 20 "
         "string, repeated good_classify 21 Classify, is_readonly 22 string, album_open_photo_frs 23 int32, avatar 24 "
         "string, slogan 25 string, has_postpre 26 int32, forum_button 27 ForumButton, top_notice 28 TopNotice, "
         "has_paper 29 int32, is_stage_forum 30 int32, meizhi_tag 31 int32, banner 32 Banner, banner_list 33 "
         "BannerList, repeated badges 34 Badges, level_id 35 int32, is_forbidden 36 int32, favo_type 37 int32, "
         "tag_info 38 TagInfo, post_prefix 39 PostPrefix, superboy 40 string, is_support_local 41 int32, "
         "is_local_effect 42 int32, repeated recommend_forum 43 RecommendForum, anchor_power 44 AnchorPower, "
         "worldcupinfo 45 WorldCup, has_game 46 int32, game_url 47 string, recommend_user_info 48 RecomUserInfo, "
         "can_use_accelerate 49 int32, accelerate_cotent 50 string, top_code 51 TopCode, news_info 52 TopNews, "
         "repeated game_card 53 GameInfo, game_name 54 string"},
        {"zqclient.FrsPage.Info", "user_num 1 int32, post_num 2 int32"},
        {"zqclient.FrsPage.Fans", "start_time 1 int32, left_time 2 int32, open 3 int32, is_get 4 int32, num 5 int32"},
        {"zqclient.FrsPage.Focus", "time 1 int32, title 2 string, link 3 string"},
        {"zqclient.FrsPage.PhotoInfo", "pic 1 string, num 2 int32"},
        {"zqclient.FrsPage.Video", "pic 1 string, num 2 int32"},
        {"zqclient.FrsPage.Music", "pic 1 string, num 2 int32, sid 3 int32, isopen 4 int32"},
        {"zqclient.FrsPage.Good", "num 1 int32"},
        {"zqclient.FrsPage.Identify", "is_identify 1 int32, id 2 string"},
        {"zqclient.FrsPage.Size", "width 1 int32, height 2 int32"},
        {"zqclient.FrsPage.Ticket", "time 1 int32, url 2 string"},
        {"zqclient.FrsPage.StarInfo",
         "has_frs_star 1 int32, top 2 string, head 3 string, gender 4 int32, info 5 Info, fans 6 Fans, repeated focus "
         "7 Focus, photo 8 PhotoInfo, video 9 Video, music 10 Music, mv 11 Music, good 12 Good, identify 13 Identify, "
         "top_size 14 Size, head_size 15 Size, trade 16 Ticket"},
        {"zqclient.FrsPage.Group", "hide_recommend_group 1 int32, group_count 2 int32"},
        {"zqclient.FrsPage.WorldCupNews", "title 1 string, url 2 string"},
        {"zqclient.FrsPage.WorldCupPk", "sum_game 1 string, sum_bonus 2 string, prize_url 3 string, url 4 string"},
        {"zqclient.FrsPage.WorldCupLottery", "url 1 string"},
        {"zqclient.FrsPage.WorldCupGameTeam", "name 1 string, logo_url 2 string"},
        {"zqclient.FrsPage.WorldCupGame",
         "title 1 string, status 2 string, url 3 string, repeated team 4 WorldCupGameTeam"},
        {"zqclient.FrsPage.WorldCup",
         "news 1 WorldCupNews, pk 2 WorldCupPk, lottery 3 WorldCupLottery, game 4 WorldCupGame"},
        {"zqclient.FrsPage.StarEnter",
         "icon 1 string, title 2 string, weight 3 int32, type 4 int32, url 5 string, time 6 int32"},
        {"zqclient.FrsPage.ColorEgg", "repeated holiday_words 1 string, style_flag 2 int32"},
        {"zqclient.FrsPage.DataRes",
         "user 1 User, forum 2 ForumInfo, frs_star 3 StarInfo, page 4 Page, anti 5 Anti, group 6 Group, repeated "
         "thread_list 7 ThreadInfo, repeated thread_id_list 8 int64, is_new_url 9 int32, fortune_bag 10 int32, time 11 "
         "int32, ctime 12 int32, logid 13 int64, server_time 14 int32, info 15 Info, repeated forum_livegroup_list 16 "
         "AnchorInfo, repeated user_list 17 User, gcon_account 18 GconAccount, fortune_desc 19 string, repeated "
         "star_enter 20 StarEnter, repeated color_egg 21 ColorEgg, repeated frs_tab_info 22 FrsTabInfo, activityhead "
         "23 ActivityHead, repeated twzhibo_info 24 ZhiBoInfoTW, novel 25 Novel"},
        {"zqclient.FrsPage.FrsPageResIdl", "error 1 Error, data 2 DataRes"},
        // "threadList/threadListReq.proto"
        {"zqclient.ThreadList.DataReq", "thread_ids 1 string, forum_id 2 uint64, need_abstract 3 uint32, st_type 4 "
                                        "uint32, scr_w 5 uint32, scr_h 6 uint32, q_type 7 uint32, common 8 CommonReq"},
        {"zqclient.ThreadList.ThreadListReqIdl", "data 1 DataReq"},
        // "threadList/threadListRes.proto"
        {"zqclient.ThreadList.DataRes", "repeated thread_list 1 ThreadInfo, repeated user_list 2 User"},
        {"zqclient.ThreadList.ThreadListResIdl", "error 1 Error, data 2 DataRes"},
        // "getHotThread/getHotThreadReq.proto"
        {"zqclient.GetHotThread.DataReq",
         "forum_id 1 uint64, order_type 2 int32, need_abstract 3 int32, need_photo_pic 4 int32, pn 5 int32, rn 6 "
         "int32, scr_w 7 int32, scr_h 8 int32, scr_dip 9 double, q_type 10 int32, common 11 CommonReq"},
        {"zqclient.GetHotThread.GetHotThreadReqIdl", "data 1 DataReq"},
        // "getHotThread/getHotThreadRes.proto"
        {"zqclient.GetHotThread.DataRes", "repeated user_list 1 User, repeated thread_list 2 ThreadInfo, page 3 Page"},
        {"zqclient.GetHotThread.GetHotThreadResIdl", "data 1 DataRes, error 2 Error"},
        // "getBawuInfo/getBawuInfoReq.proto"
        {"zqclient.GetBawuInfo.GetBawuInfoReqIdl", "data 1 DataReq"},
        {"zqclient.GetBawuInfo.DataReq", "common 1 CommonReq, forum_id 2 uint64"},
        // "getBawuInfo/getBawuInfoRes.proto"
        {"zqclient.GetBawuInfo.GetBawuInfoResIdl", "data 1 DataRes, error 2 Error"},
        {"zqclient.GetBawuInfo.DataRes", "bawu_team_info 1 BawuTeam"},
        // "getLevelInfo/getLevelInfoReq.proto"
        {"zqclient.GetLevelInfo.DataReq", "forum_id 1 uint64, common 2 CommonReq"},
        {"zqclient.GetLevelInfo.GetLevelInfoReqIdl", "data 1 DataReq"},
        // "getLevelInfo/getLevelInfoRes.proto"
        {"zqclient.GetLevelInfo.DataRes",
         "repeated level_info 1 LevelInfo, is_like 2 int32, user_level 3 int32, level_name 4 string"},
        {"zqclient.GetLevelInfo.GetLevelInfoResIdl", "data 1 DataRes, error 2 Error"},
        // "forumMenu/forumMenuReq.proto"
        {"zqclient.ForumMenu.DataReq",
         "update_time 1 int32, forum_id 2 int32, st_param 3 int32, cookie 4 string, common 5 CommonReq"},
        {"zqclient.ForumMenu.ForumMenuReqIdl", "data 1 DataReq"},
        // "forumMenu/forumMenuRes.proto"
        {"zqclient.ForumMenu.SubMenu", "id 1 int32, forum_id 2 int32, level 3 int32, parent_id 4 int32, name 5 string, "
                                       "action_type 6 int32, update_time 7 int32, content 8 string"},
        {"zqclient.ForumMenu.Menu", "id 1 int32, forum_id 2 int32, level 3 int32, name 4 string, action_type 5 int32, "
                                    "create_time 6 int32, content 7 string, repeated sub_menu 8 SubMenu"},
        {"zqclient.ForumMenu.DataRes", "repeated parent_menu 1 Menu, update_time 2 int32, has_menu 3 int32"},
        {"zqclient.ForumMenu.ForumMenuResIdl", "error 1 Error, data 2 DataRes"},
        // "getForumDetail/getForumDetailReq.proto"
        {"zqclient.GetForumDetail.DataReq", "forum_id 1 int64, common 2 CommonReq"},
        {"zqclient.GetForumDetail.GetForumDetailReqIdl", "data 1 DataReq"},
        // "getForumDetail/getForumDetailRes.proto"
        {"zqclient.GetForumDetail.DataRes", "forum_info 1 RecommendForumInfo, repeated thread_list 2 SimpleThreadInfo"},
        {"zqclient.GetForumDetail.GetForumDetailResIdl", "error 1 Error, data 2 DataRes"},
        // "getMemberInfo/getMemberInfoReq.proto"
        {"zqclient.GetMemberInfo.DataReq", "forum_id 1 uint64, common 2 CommonReq"},
        {"zqclient.GetMemberInfo.GetMemberInfoReqIdl", "data 1 DataReq"},
        // "getMemberInfo/getMemberInfoRes.proto"
        {"zqclient.GetMemberInfo.GetMemberInfoResIdl", "data 1 DataRes, error 2 Error"},
        {"zqclient.GetMemberInfo.DataRes",
         "repeated member_group_info 1 MemberGroupInfo, forum_member_info 2 ForumMember"},
        // "getForumLevelList/getForumLevelListReq.proto"
        {"zqclient.GetForumLevelList.DataReq", "forum_id 1 int64, common 2 CommonReq"},
        {"zqclient.GetForumLevelList.GetForumLevelListReqIdl", "data 1 DataReq"},
        // "getForumLevelList/getForumLevelListRes.proto"
        {"zqclient.GetForumLevelList.ForumLevelInfo", "id 1 int32, name 2 string"},
        {"zqclient.GetForumLevelList.DataRes", "repeated forum_level_info 1 ForumLevelInfo"},
        {"zqclient.GetForumLevelList.GetForumLevelListResIdl", "error 1 Error, data 2 DataRes"},
        // "queryGroupsByFid/queryGroupsByFidReq.proto"
        {"protobuf.QueryGroupsByFid.DataReq",
         "forumId 1 int32, type 2 int32, offset 3 int32, rn 4 int32, height 5 int32, width 6 int32"},
        {"protobuf.QueryGroupsByFid.QueryGroupsByFidReqIdl", "data 1 DataReq"},
        // "queryGroupsByFid/queryGroupsByFidRes.proto"
        {"protobuf.QueryGroupsByFid.DataRes", "repeated groups 1 GroupInfo, groupPerm 2 GroupPermission"},
        {"protobuf.QueryGroupsByFid.QueryGroupsByFidResIdl", "error 1 Error, data 2 DataRes"},
        // "im.proto"
        {"protobuf.Error", "errorno 1 int32, usermsg 2 string"},
        {"protobuf.GroupInfo",
         "groupId 1 int32, forumId 2 int32, name 3 string, intro 4 string, portrait 5 string, position 6 string, "
         "business 7 string, lng 8 double, lat 9 double, notice 10 string, album 11 string, status 12 int32, flag 13 "
         "int32, authorId 14 int64, authorName 15 string, authorPortrait 16 string, createTime 17 int32, maxMemberNum "
         "18 int32, memberNum 19 int32, groupType 20 int32, lastMsgId 21 int64, grade 22 int32, distance 23 int32, "
         "isHidePosition 24 int32, forumName 25 string, nickName 26 string, activeDay 27 int32, isGroupManager 28 "
         "int32, authorIsMeizhi 29 int32, lastMsgTime 30 int32, forumShowName 31 string, isNewlyCreate 32 int32, "
         "isRecentlyReply 33 int32, isMemberGroup 34 int32"},
        {"protobuf.GroupPermission",
         "isForumManager 1 int32, canCreateNormal 2 int32, canCreateOfficial 3 int32, canCreatePersonal 4 int32, "
         "createNormalTip 5 string, createOfficialTip 6 string, createPersonalTip 7 string, canCreateNormalNum 8 "
         "int32, canCreateOfficialNum 9 int32, canCreatePersonalNum 10 int32"},
        {"zqclient.PbPage.PostBanner",
         "banner_pic 1 string, banner_name 2 string, banner_position 3 uint32, link_type 4 uint32, "
         "banner_url 5 string, client_type 6 uint32"},
    };
    // Files that must be covered completely. The names have to be spelled as the descriptors
    // report them, directory included, because they serve as keys into the map filled below. Each
    // file also needs at least one row in kCases, as the map learns of a file through its
    // messages. im.proto is not listed, so its rows are compared without asking for the rest of
    // that file.
    static const char* const kFiles[] = {
        "frsPage/frsPageReq.proto",
        "frsPage/frsPageRes.proto",
        "threadList/threadListReq.proto",
        "threadList/threadListRes.proto",
        "getHotThread/getHotThreadReq.proto",
        "getHotThread/getHotThreadRes.proto",
        "getBawuInfo/getBawuInfoReq.proto",
        "getBawuInfo/getBawuInfoRes.proto",
        "getLevelInfo/getLevelInfoReq.proto",
        "getLevelInfo/getLevelInfoRes.proto",
        "forumMenu/forumMenuReq.proto",
        "forumMenu/forumMenuRes.proto",
        "getForumDetail/getForumDetailReq.proto",
        "getForumDetail/getForumDetailRes.proto",
        "getMemberInfo/getMemberInfoReq.proto",
        "getMemberInfo/getMemberInfoRes.proto",
        "getForumLevelList/getForumLevelListReq.proto",
        "getForumLevelList/getForumLevelListRes.proto",
        "queryGroupsByFid/queryGroupsByFidReq.proto",
        "queryGroupsByFid/queryGroupsByFidRes.proto",
        // im.proto's other records: IMSchemaTest.
    };
    // Full names of the messages that have a row, for the sweep over kFiles.
    std::set<std::string> named;
    // Files met while going through the rows, by name. The pointers are borrowed: a FileDescriptor
    // belongs to its descriptor pool and must not be deleted here.
    std::map<std::string, const google::protobuf::FileDescriptor*> files;
    for (const Case& c : kCases) {
        // Adds the message name to any failure in this round, including those raised inside
        // fieldsOf, which would otherwise name just the field.
        SCOPED_TRACE(c.message);
        const Descriptor* message = ZQCWireSchema::shared().findMessage(c.message);
        // Ends the whole test when a name is unknown, since the next lines dereference the
        // pointer. Later rows and the sweep over the files are then not run.
        ASSERT_TRUE(message);
        // An EXPECT, so that one differing message does not hide differences in the rows after it.
        EXPECT_EQ(fieldsOf(*message), c.fields);
        // A row counts as covering its message even if the comparison above failed; the sweep asks
        // for missing rows, not for wrong ones.
        named.insert(c.message);
        // Messages of the same file store the same pointer again under the same key, so the map
        // ends up with one entry per file.
        files[message->file()->name()] = message->file();
    }
    // No message of these files goes unchecked.
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        // Must come before the lookups with files[name]: operator[] would insert a null pointer
        // for an absent file, and the loop would then dereference it.
        ASSERT_TRUE(files.count(name));
        // Goes through the top-level messages of the file; message_type_count() does not include
        // nested ones. For threadListRes.proto these are DataRes and ThreadListResIdl, and both
        // have rows. A third message added there without a row would be missing from the set, and
        // the failure would print its full name.
        for (int i = 0; i < files[name]->message_type_count(); ++i)
            EXPECT_TRUE(named.count(files[name]->message_type(i)->full_name()))
                << files[name]->message_type(i)->full_name();
    }
}

// The order of messages in a file has no influence on the encoded bytes, and the test above
// doesn't notice it either, because it collects names in a set. The order differs between files:
// GetBawuInfoReqIdl stands before its DataReq, while GetHotThreadReqIdl stands after it.
TEST(ForumPageSchema, FilesDeclareTheirMessagesInTheServicesOrder) {
    struct Case {
        // Serves to find the file, so any top-level or nested message of that file would do. It is
        // written without the leading "zqclient.", which the loop puts in front.
        const char* anyMessage;
        // Short names of all top-level messages of the file, separated by single spaces.
        const char* order;
    };
    // Holds a selection of the files from the test above. The query-group files are in package
    // protobuf, so a row for one of them would also need the fixed prefix in the loop to change.
    static const Case kCases[] = {
        {"FrsPage.FrsPageResIdl",
         "ActivityHead HeadImgs GconAccount SignUser Forum RankInfo SignForum SignInfo Zhibo Manager Calendar Classify "
         "ForumButton PostPrefix TopNotice TagInfo Banner Badges RecommendForum AnchorPower TopCode TopNews ShowIcon "
         "PostInfo CommonForum UserInfo CommonDistance RecomUserInfo ForumInfo Info Fans Focus PhotoInfo Video Music "
         "Good Identify Size Ticket StarInfo Group WorldCupNews WorldCupPk WorldCupLottery WorldCupGameTeam "
         "WorldCupGame WorldCup StarEnter ColorEgg DataRes FrsPageResIdl"},
        {"FrsPage.FrsPageReqIdl", "DataReq FrsPageReqIdl"},
        {"GetBawuInfo.GetBawuInfoReqIdl", "GetBawuInfoReqIdl DataReq"},
        {"GetBawuInfo.GetBawuInfoResIdl", "GetBawuInfoResIdl DataRes"},
        {"GetHotThread.GetHotThreadReqIdl", "DataReq GetHotThreadReqIdl"},
        {"GetLevelInfo.GetLevelInfoResIdl", "DataRes GetLevelInfoResIdl"},
        {"ForumMenu.ForumMenuReqIdl", "DataReq ForumMenuReqIdl"},
        {"ForumMenu.ForumMenuResIdl", "SubMenu Menu DataRes ForumMenuResIdl"},
        {"GetMemberInfo.GetMemberInfoReqIdl", "DataReq GetMemberInfoReqIdl"},
        {"GetMemberInfo.GetMemberInfoResIdl", "GetMemberInfoResIdl DataRes"},
        {"GetForumLevelList.GetForumLevelListReqIdl", "DataReq GetForumLevelListReqIdl"},
        {"GetForumLevelList.GetForumLevelListResIdl", "ForumLevelInfo DataRes GetForumLevelListResIdl"},
        {"GetForumDetail.GetForumDetailResIdl", "DataRes GetForumDetailResIdl"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.anyMessage);
        // The std::string around the prefix is needed, as two C strings can't be joined with +.
        const Descriptor* message = ZQCWireSchema::shared().findMessage(std::string("zqclient.") + c.anyMessage);
        ASSERT_TRUE(message);
        std::string order;
        // The parentheses around the conditional matter: + binds tighter than ?:, and without them
        // each message after the first would add a space and no name. For forumMenuRes.proto the
        // string grows from "SubMenu" to "SubMenu Menu" and ends as "SubMenu Menu DataRes
        // ForumMenuResIdl".
        for (int i = 0; i < message->file()->message_type_count(); ++i)
            order += (i ? " " : "") + message->file()->message_type(i)->name();
        // Compares the complete list, so an added, a missing and a moved message each make it
        // fail.
        EXPECT_EQ(order, c.order);
    }
}

// Two round trips. The first starts from text and covers wide values, a negative number and a
// repeated field; the second starts from raw bytes, because text can't name a field by a name the
// schema doesn't have.
TEST(ForumPageSchema, SixtyFourBitValuesAndUndeclaredFieldsSurviveARoundTrip) {
    // user_id and giftworth beyond 32 bits, a negative int32 as a ten-byte
    // varint, and a field 5 of UserInfo, which the schema leaves unused.
    auto page = wiretest::messageFromText(ZQCWireSchema::shared(), "zqclient.FrsPage.ForumInfo", R"(
        sign_in_info { user_info { user_id: 9000000000 } forum_info { current_rank_info { sign_rank: -1 } } }
        top_code { giftworth: 9000000000 } recommend_forum { name: "a" } recommend_forum { name: "b" })");
    // Stops here if no message came back from the text, before it is dereferenced.
    ASSERT_TRUE(page);
    // An empty message built from the descriptor of the first one, so both have the same type and
    // the bytes are read with the same fields.
    auto again = ZQCWireSchema::shared().newMessage(*page->GetDescriptor());
    ASSERT_TRUE(again->ParseFromString(wiretest::bytesOf(*page)));
    // The text form covers the set fields at every depth and keeps the order of the two
    // recommend_forum entries. A 64-bit value cut to 32 bits on the way would show: 9000000000
    // would come back as 410065408.
    EXPECT_EQ(again->ShortDebugString(), page->ShortDebugString());
    // 10 is the tag of sign_rank, field 2 as a varint: 2 * 8 + 0 = 16. An int32 of -1 is extended
    // to 64 one bits, sent seven at a time: nine bytes ff carry 63 of them and 01 the last. As
    // sint32 the value would take the single byte 01 instead. The search relies on hexOf giving
    // lowercase digits without separators.
    EXPECT_NE(wiretest::hexOf(*page).find("10ffffffffffffffffff01"), std::string::npos);

    // 08 01 is field 1, user_id, with value 1. 2a is 5 * 8 + 2, field 5 with a length in front; 01
    // is that length and 78 the letter x.
    const std::string userWithField5 = wiretest::bytesFromHex("08 01 2a 01 78");
    auto user = ZQCWireSchema::shared().newMessage(*ZQCWireSchema::shared().findMessage("zqclient.FrsPage.UserInfo"));
    // An undeclared field is no parse error; protobuf puts it among the unknown fields of the
    // message.
    ASSERT_TRUE(user->ParseFromString(userWithField5));
    // Equality of the bytes depends on the order of the input. Known fields are written first and
    // unknown ones after them, so field 5 has to come last in the input; with a field 6 behind it,
    // the two would change places in the output.
    EXPECT_EQ(wiretest::bytesOf(*user), userWithField5);
}

} // namespace
