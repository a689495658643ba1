/*
 * Holds the wire schema to tables written out here and checks how messages built from it parse and
 * serialize. Two tests hand a table of messages and a table of files to expectMessagesAndFiles,
 * which looks each message up in the shared ZQCWireSchema, compares its fields as text and then
 * checks the files those messages came from. The other two build messages from the same schema and
 * feed them hand-made bytes to pin down merging, 64-bit ids, packed values and unknown fields. The
 * tests only read the schema and need no order among themselves. A changed field or message has to
 * be changed in its table as well.
 */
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

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

using wiretest::declaredFields;

// Each case's message with its fields, and each file, proto2 on client.proto
// alone, declaring exactly the cases' messages in the order given.
template <class Case, size_t N>
void expectMessagesAndFiles(const Case (&cases)[N], const std::map<std::string, std::string>& fileOrders) {
    // Works in two passes. The first checks the messages and collects their full names and the
    // files declaring them; the second checks those files against the names. A file is thus
    // reached only through its messages, and a new file needs rows in both tables.
    std::set<std::string> named;
    std::map<std::string, const google::protobuf::FileDescriptor*> files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The lookup takes the full name, package included. Many packages have a DataRes of their
        // own, so the short name would not tell them apart.
        const Descriptor* message = ZQCWireSchema::shared().findMessage(c.message);
        // A missing message ends this function at once, since the lines below dereference it. The
        // remaining cases and all the file checks are then skipped, so the first such failure
        // should be cleared before judging the rest.
        ASSERT_TRUE(message);
        // The whole message is compared as one string. Each field is written as label, name,
        // number and short type name, and fields are joined by a comma and a space, as in
        // "optional error 1 Error, optional data 2 DataRes". A renumbered, renamed, retyped, added
        // or dropped field therefore fails here, and so does a slip in the table's spacing.
        EXPECT_EQ(declaredFields(*message), c.fields);
        named.insert(c.message);
        // Keyed by the name the descriptor gives, which has to match the keys of fileOrders,
        // folder included. Several messages of one file store the same pointer again.
        files[message->file()->name()] = message->file();
    }
    for (const auto& [name, order] : fileOrders) {
        SCOPED_TRACE(name);
        // Has to come before the lookup below: operator[] on a map inserts a null pointer for an
        // unknown name, and that would then be dereferenced. It fails when no case names a message
        // of the file.
        ASSERT_TRUE(files.count(name));
        const auto& file = *files[name];
        // The syntax decides behaviour and not just spelling. In proto2 a repeated number is
        // written unpacked unless its field says otherwise, which the packed and unpacked test
        // further down relies on.
        EXPECT_EQ(file.syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO2);
        // Counts enums at the top of the file. Kinds and flags in these messages are plain
        // integers or bools, so a value the client does not know still arrives as a number.
        EXPECT_EQ(file.enum_type_count(), 0);
        // ASSERT, because the next line reads dependency 0 and needs it to exist.
        ASSERT_EQ(file.dependency_count(), 1);
        // Types a file uses without declaring them, such as Error, CommonReq, User or ThreadInfo,
        // have to come in through this one import.
        EXPECT_EQ(file.dependency(0)->name(), "client.proto");
        std::string declared;
        // Descriptors list messages in the order the file declares them, and only those at the top
        // level; a message nested in another would not appear in this string.
        for (int i = 0; i < file.message_type_count(); ++i) {
            // The space goes before each name but the first, so two messages give "DataRes
            // PbFloorResIdl" with nothing trailing.
            declared += (i ? " " : "") + file.message_type(i)->name();
            // No message of these files goes unchecked.
            EXPECT_TRUE(named.count(file.message_type(i)->full_name())) << file.message_type(i)->full_name();
        }
        // Compared after the loop, so a message that is new to a file fails twice: once for having
        // no case and once for changing this string.
        EXPECT_EQ(declared, order);
    }
}

// Every message of the thread-page, featured-content and posting replies,
// field by field as the service gives them, and the order in which each file
// declares its messages.
TEST(ThreadPageSchema, EveryMessageHoldsTheServicesFieldsAndTypes) {
    // The helper is a template that reads the members message and fields by name, so each test can
    // keep its own local Case as long as both names stay.
    struct Case {
        const char* message;
        const char* fields;
    };
    // The numbering of the reply envelopes is not uniform. Most here put error at 1 and data at 2,
    // but FineFrsPageResIdl and FineZanResIdl put data at 1 and error at 2. Copying a row from one
    // command to another would swap the two blocks, and since both are length-delimited messages
    // the wire type alone would not show it. Types vary in the same way: ftid is int64 in the
    // FineFrsPage reply and uint64 in the FineZan request.
    static const Case kCases[] = {
        // "pbPage/pbPageRes.proto"
        {"zqclient.PbPage.NewsInfo",
         "optional news_link 1 string, optional summary 2 string, optional position 3 uint32"},
        {"zqclient.PbPage.PostBanner",
         "optional banner_pic 1 string, optional banner_name 2 string, optional banner_position 3 uint32, "
         "optional link_type 4 uint32, optional banner_url 5 string, optional client_type 6 uint32"},
        {"zqclient.PbPage.PbPageResIdl", "optional error 1 Error, optional data 2 DataRes"},
        {"zqclient.PbPage.DataRes",
         "optional user 1 User, optional forum 2 SimpleForum, optional page 3 Page, optional anti 4 Anti, "
         "optional add_post 5 AddPost, repeated post_list 6 Post, optional has_floor 7 int32, optional thread 8 "
         "ThreadInfo, optional location 9 Lbs, optional is_new_url 10 int32, repeated post_banner 11 PostBanner, "
         "optional banner_list 12 BannerList, repeated user_list 13 User, optional server_time 14 int32, optional "
         "news_info 15 NewsInfo, repeated recommend_threads 16 RecommendThread, repeated fine_banner 17 FineBannerPb"},
        {"zqclient.PbPage.AddPost",
         "optional create_time 1 int32, optional post_id 2 string, optional already_count 3 int32, optional "
         "total_count 4 int32, optional last_addition_content 5 string, optional last_addition_time 6 int32, "
         "optional warn_msg 7 string"},
        // "pbFloor/pbFloorRes.proto"
        {"zqclient.PbFloor.DataRes",
         "optional page 1 Page, optional anti 2 Anti, optional post 3 Post, repeated subpost_list 4 SubPostList, "
         "optional thread 5 ThreadInfo, optional forum 6 SimpleForum, optional server_time 7 int32"},
        {"zqclient.PbFloor.PbFloorResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // "fineFrsPage/fineFrsPageRes.proto"
        {"zqclient.FineFrsPage.Pic",
         "optional small_pic 1 string, optional big_pic 2 string, optional water_pic 3 string"},
        {"zqclient.FineFrsPage.FineThreadInfo",
         "optional ftid 1 int64, optional title 2 string, optional type 3 int32, optional abstract 4 string, repeated "
         "thumbnail 5 string, optional publish_time 6 int32, optional tag 7 string, optional zansum 8 int64, optional "
         "threadsnum 9 int64, optional fromfname 10 string, optional forumid 11 uint64, optional twzhibo_info 12 "
         "ZhiBoInfoTW, optional thread_type 13 int32, optional forder 14 int32"},
        {"zqclient.FineFrsPage.EverydayThread",
         "repeated fine_thread_list 1 FineThreadInfo, optional show_time 2 int32"},
        {"zqclient.FineFrsPage.FineFrsPageResIdl", "optional data 1 DataRes, optional error 2 Error"},
        {"zqclient.FineFrsPage.DataRes",
         "repeated fine_banner 1 FineBanner, repeated everyday_thread 2 EverydayThread, optional has_more 3 int32, "
         "repeated tag_list 4 string, repeated hot_thread 5 Hot_Thread"},
        {"zqclient.FineFrsPage.FineBanner",
         "optional ftid 1 int64, optional title 2 string, optional pic_url 3 string, optional link_url 4 string, "
         "optional type 5 int32, optional twzhibo_info 6 ZhiBoInfoTW"},
        {"zqclient.FineFrsPage.Hot_Thread",
         "optional thread_id 1 uint64, optional forum_id 2 uint64, optional forum_name 3 string, optional title 4 "
         "string, optional reply_num 5 uint32, optional create_time 6 uint64, optional zan_num 7 uint32, optional "
         "abstract 8 string, optional type 9 uint32, repeated pics 10 Pic, optional is_good 11 uint32, optional "
         "is_top 12 uint32, optional is_membertop 13 uint32, optional is_activity 14 uint32, optional is_livepost 15 "
         "uint32"},
        // "fineZan/finezanReq.proto"
        {"zqclient.FineZan.FineZanReqIdl", "optional data 1 DataReq"},
        {"zqclient.FineZan.DataReq", "optional common 1 CommonReq, optional action 2 string, optional ftid 3 uint64"},
        // "fineZan/finezanRes.proto"
        {"zqclient.FineZan.DataRes", ""},
        {"zqclient.FineZan.FineZanResIdl", "optional data 1 DataRes, optional error 2 Error"},
        // "unlike/unlikeRes.proto"
        {"zqclient.Unlike.DataRes", "optional thread_id 1 uint64, optional type 2 uint32"},
        {"zqclient.Unlike.UnlikeResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // "complaintPost/complaintPostRes.proto"
        {"zqclient.ComplaintPost.Info",
         "optional need_vcode 1 uint32, optional vcode_pic_url 2 string, optional vcode_md5 3 string, optional "
         "vcode_type 4 uint32"},
        {"zqclient.ComplaintPost.DataRes", "optional post_id 1 uint64, optional info 2 Info"},
        {"zqclient.ComplaintPost.ComplaintPostResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // "userPost/userPostRes.proto"
        {"zqclient.UserPost.DataRes",
         "repeated post_list 1 PostInfoList, optional hide_post 2 uint32, optional time 3 uint64, optional ctime 4 "
         "uint64, optional logid 5 uint64"},
        {"zqclient.UserPost.UserPostResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // "getPoisByLocation/getPoisByLocationReq.proto"
        {"zqclient.GetPoisByLocation.DataReq",
         "optional lat 1 string, optional lng 2 string, optional common 3 CommonReq"},
        {"zqclient.GetPoisByLocation.GetPoisByLocationReqIdl", "optional data 1 DataReq"},
        // "getPoisByLocation/getPoisByLocationRes.proto"
        {"zqclient.GetPoisByLocation.PoiInfo", "optional name 1 string, optional addr 2 string, optional sn 3 string"},
        {"zqclient.GetPoisByLocation.DataRes", "optional formatted_address 1 string, repeated poi_info 2 PoiInfo"},
        {"zqclient.GetPoisByLocation.GetPoisByLocationResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // "getSuggestionByAddrName/getSuggestionByAddrNameRes.proto"
        {"zqclient.GetSuggestionByAddrName.DataRes", "repeated poi_info 1 Lbs"},
        {"zqclient.GetSuggestionByAddrName.GetSuggestionByAddrNameResIdl",
         "optional error 1 Error, optional data 2 DataRes"},
    };
    // Each file with its messages in the order it declares them.
    static const std::map<std::string, std::string> kFiles = {
        {"pbPage/pbPageRes.proto", "NewsInfo PostBanner PbPageResIdl DataRes AddPost"},
        {"pbFloor/pbFloorRes.proto", "DataRes PbFloorResIdl"},
        {"fineFrsPage/fineFrsPageRes.proto",
         "Pic FineThreadInfo EverydayThread FineFrsPageResIdl DataRes FineBanner Hot_Thread"},
        {"fineZan/finezanReq.proto", "FineZanReqIdl DataReq"},
        {"fineZan/finezanRes.proto", "DataRes FineZanResIdl"},
        {"unlike/unlikeRes.proto", "DataRes UnlikeResIdl"},
        {"complaintPost/complaintPostRes.proto", "Info DataRes ComplaintPostResIdl"},
        {"userPost/userPostRes.proto", "DataRes UserPostResIdl"},
        {"getPoisByLocation/getPoisByLocationReq.proto", "DataReq GetPoisByLocationReqIdl"},
        {"getPoisByLocation/getPoisByLocationRes.proto", "PoiInfo DataRes GetPoisByLocationResIdl"},
        {"getSuggestionByAddrName/getSuggestionByAddrNameRes.proto", "DataRes GetSuggestionByAddrNameResIdl"},
    };
    // The array's length is deduced from the reference parameter, so rows can be added without
    // keeping a count.
    expectMessagesAndFiles(kCases, kFiles);
}

// What the decoders rely on: an empty body is a whole reply, repeated fields
// keep their order, a message field seen twice is merged, 64-bit ids keep
// their value and fields of other numbers are kept aside.
TEST(ThreadPageSchema, RepliesParseAsTheServiceSendsThem) {
    // Taken by reference: the schema is one shared object, and the messages below are made from
    // its descriptors.
    const auto& schema = ZQCWireSchema::shared();
    for (const char* name : {"zqclient.PbPage.PbPageResIdl", "zqclient.PbFloor.PbFloorResIdl",
                             "zqclient.FineZan.FineZanResIdl", "zqclient.UserPost.UserPostResIdl"}) {
        SCOPED_TRACE(name);
        // The message is created from a descriptor found at run time, with no generated class
        // behind it. Its fields are therefore checked through printed text or serialized bytes in
        // this test, not through accessors.
        auto empty = schema.newMessage(*schema.findMessage(name));
        ASSERT_TRUE(empty->ParsePartialFromString(""));
        // Nothing is filled in by parsing no bytes: no field counts as set, so the message would
        // be written back as zero bytes.
        EXPECT_EQ(empty->ByteSizeLong(), 0u);
    }

    // Three posts with rising ids make a lost, doubled or reordered post visible after the merge,
    // and the thread has an id but no title so that the second block can add one.
    auto page = wiretest::messageFromText(schema, "zqclient.PbPage.PbPageResIdl", R"(
        data { post_list { id: 1 } post_list { id: 2 } post_list { id: 3 } thread { id: 7 } })");
    ASSERT_TRUE(page);
    // The same thread block a second time, with a title: both parts stay.
    const std::string twice = wiretest::bytesOf(*page) + wiretest::bytesFromHex("12 07 42 05 1a 03 61 62 63");
    // The appended bytes read as follows: 12 07 is field 2, data, 7 bytes long; 42 05 inside it is
    // field 8, thread, 5 bytes long; 1a 03 is the thread's field 3, title, with the 3 bytes 61 62
    // 63, "abc". Putting one serialized message after another gives the parser a second data
    // block, which it merges into the first.
    auto merged = schema.newMessage(*page->GetDescriptor());
    ASSERT_TRUE(merged->ParsePartialFromString(twice));
    // A singular message field is merged block into block, while repeated fields are appended to.
    // The second data block has no posts, so the list must still be exactly the first three, in
    // order.
    EXPECT_NE(merged->ShortDebugString().find("post_list { id: 1 } post_list { id: 2 } post_list { id: 3 }"),
              std::string::npos)
        << merged->ShortDebugString();
    // The id comes from the first block and the title from the second. If the later block replaced
    // the earlier one, the id 7 would be gone.
    EXPECT_NE(merged->ShortDebugString().find("thread { id: 7 title: \"abc\" }"), std::string::npos)
        << merged->ShortDebugString();

    // The same kind of id is declared uint64 in this request and int64 in the reply below. A
    // positive value is encoded alike in both, so an id read from the featured page can be sent
    // back in a like without changing.
    auto zan = wiretest::messageFromText(schema, "zqclient.FineZan.FineZanReqIdl",
                                         R"(data { action: "like" ftid: 9000000000 })");
    ASSERT_TRUE(zan);
    auto fine = wiretest::messageFromText(schema, "zqclient.FineFrsPage.FineFrsPageResIdl",
                                          R"(data { everyday_thread { fine_thread_list { ftid: 9000000000 } } })");
    ASSERT_TRUE(fine);
    // The digits are searched for in the printed form. 9000000000 is above 2^32, and cut to 32
    // bits it would print as 410065408, that is 9000000000 less twice 4294967296.
    EXPECT_NE(zan->ShortDebugString().find("9000000000"), std::string::npos);
    EXPECT_NE(fine->ShortDebugString().find("9000000000"), std::string::npos);

    // Field 9 of the user-post data block is no field of the schema.
    const std::string withUnknown = wiretest::bytesFromHex("12 04 10 01 48 05");
    // In these bytes 12 04 opens the data block with 4 bytes, 10 01 is field 2, hide_post, set to
    // 1, and 48 05 is field 9 as a varint holding 5.
    auto posts = schema.newMessage(*schema.findMessage("zqclient.UserPost.UserPostResIdl"));
    ASSERT_TRUE(posts->ParsePartialFromString(withUnknown));
    // Equal bytes are only to be expected because the input already has the known field before the
    // unknown one. Serializing writes the declared fields first and the unknown ones after them,
    // so the same fields sent the other way round would come back in a different order.
    EXPECT_EQ(wiretest::bytesOf(*posts), withUnknown);
    // The unknown neighbour does not disturb the declared field in the same block.
    EXPECT_NE(posts->ShortDebugString().find("hide_post: 1"), std::string::npos);
}

// Every request of the thread-page, featured-content and posting commands,
// and the answers of the post check, my post, the featured item, the hot
// posts and the replies to the user, field by field.
TEST(ThreadPageSchema, EveryRequestAndItsAnswerHoldTheServicesFields) {
    // Declared again because the Case of the earlier test is local to it; the helper is
    // instantiated once for each.
    struct Case {
        const char* message;
        const char* fields;
    };
    // Fields of the same name do not share a number or a type across commands. The common block is
    // field 25 in the PbPage request, 9 in PbFloor and 27 in UserPost. scr_dip is a double in most
    // requests but a uint64 in FinePbPage, which is a varint on the wire instead of 8 fixed bytes
    // and cannot hold a fraction such as 1.5. Messages may also match without being shared:
    // HotThread.tinfo has the same fields as FineFrsPage.Hot_Thread, yet a change to one does not
    // reach the other. Each row has to be checked against its own file.
    static const Case kCases[] = {
        // "pbPage/pbPageReq.proto": no field numbered 34 to 41.
        {"zqclient.PbPage.DataReq",
         "optional pb_rn 1 int32, optional mark 2 int32, optional back 3 int32, optional kz 4 int64, optional lz 5 "
         "int32, optional r 6 int32, optional pid 7 int64, optional with_floor 8 int32, optional floor_rn 9 int32, "
         "optional weipost 10 int32, optional message_id 11 int32, optional s_model 12 int32, optional rn 13 int32, "
         "optional scr_w 14 int32, optional scr_h 15 int32, optional scr_dip 16 double, optional q_type 17 int32, "
         "optional pn 18 int32, optional st_type 19 string, optional thread_type 20 int32, optional banner 21 int32, "
         "optional arround 22 int32, optional last 23 int32, optional msg_click 24 string, optional common 25 "
         "CommonReq, optional lastids 26 string, optional st_from 27 string, optional st_link 28 string, optional "
         "st_stat 29 int32, optional st_task 30 int64, optional issdk 31 int32, optional query_word 32 string, "
         "optional is_comm_reverse 33 int32, optional da_idfa 42 string, optional platform 43 string"},
        {"zqclient.PbPage.PbPageReqIdl", "optional data 1 DataReq"},
        // "pbFloor/pbFloorReq.proto"
        {"zqclient.PbFloor.DataReq",
         "optional kz 1 int64, optional pid 2 int64, optional spid 3 int64, optional pn 4 int32, optional scr_w 5 "
         "int32, optional scr_h 6 int32, optional scr_dip 7 double, optional st_type 8 string, optional common 9 "
         "CommonReq, optional is_comm_reverse 10 int32"},
        {"zqclient.PbFloor.PbFloorReqIdl", "optional data 1 DataReq"},
        // "checkPost/checkPostReq.proto" and "checkPost/checkPostRes.proto"
        {"zqclient.CheckPost.ReqData",
         "optional pid 1 uint64, optional postType 2 uint32, optional forumName 3 string, optional common 4 CommonReq"},
        {"zqclient.CheckPost.CheckPostReqIdl", "optional data 1 ReqData"},
        {"zqclient.CheckPost.ResData",
         "optional postState 1 uint64, optional forumId 2 uint64, optional quoteId 3 uint64, optional repostId 4 "
         "uint64"},
        {"zqclient.CheckPost.CheckPostResIdl", "optional data 1 ResData, optional error 2 Error"},
        // "complaintPost/complaintPostReq.proto"
        {"zqclient.ComplaintPost.DataReq",
         "optional post_uid 1 int64, optional forum_id 2 uint64, optional thread_id 3 uint64, optional post_id 4 "
         "uint64, optional cid 5 uint64, optional forum_name 6 string, optional complaint_type 7 uint32, optional "
         "vcode 8 string, optional vcode_md5 9 string, optional vcode_sign 10 string, optional vcode_tag 11 string, "
         "optional common 12 CommonReq, optional zqs 13 string"},
        {"zqclient.ComplaintPost.ComplaintPostReqIdl", "optional data 1 DataReq"},
        // "getSuggestionByAddrName/getSuggestionByAddrNameReq.proto"
        {"zqclient.GetSuggestionByAddrName.DataReq", "optional addr_name 1 string, optional common 2 CommonReq"},
        {"zqclient.GetSuggestionByAddrName.GetSuggestionByAddrNameReqIdl", "optional data 1 DataReq"},
        // "getMyPost/getMyPostReq.proto"
        {"zqclient.GetMyPost.DataReq",
         "optional common 1 CommonReq, optional thread_id 2 uint64, optional post_id 3 uint64, optional forum_id 4 "
         "uint64, optional scr_w 5 int32, optional scr_h 6 int32, optional scr_dip 7 double, optional q_type 8 int32"},
        {"zqclient.GetMyPost.GetMyPostReqIdl", "optional data 1 DataReq"},
        // "getMyPost/getMyPostRes.proto"
        {"zqclient.GetMyPost.MediaInfo", "optional type 1 int32, optional pic_url 2 string"},
        {"zqclient.GetMyPost.Pay_Member_Info",
         "optional props_id 1 int32, optional end_time 2 int32, optional url 3 string, optional expire_remind 4 "
         "string"},
        {"zqclient.GetMyPost.Balv",
         "optional is_black 1 int32, optional is_block 2 int32, optional days_tofree 3 int32"},
        {"zqclient.GetMyPost.User_Pic", "optional big 1 string, optional small 2 string"},
        {"zqclient.GetMyPost.Zshow_Icon", "optional icon 1 string, optional name 2 string, optional url 3 string"},
        {"zqclient.GetMyPost.User_Info",
         "optional is_login 1 int32, optional id 2 int64, optional name 3 string, optional name_show 4 string, "
         "optional portrait 5 string, optional gender 6 int32, optional type 7 int32, optional is_manager 8 int32, "
         "optional is_mem 9 int32, optional is_select_tail 10 int32, optional userhide 11 int32, optional balv 12 "
         "Balv"},
        {"zqclient.GetMyPost.Media", "optional type 1 int32, optional pic_url 2 string"},
        {"zqclient.GetMyPost.Media_Num", "optional pic 1 int32"},
        {"zqclient.GetMyPost.Voice_Info",
         "optional tid 1 int32, optional pid 2 int32, optional durning_time 3 int32, optional md5 4 string, optional "
         "type 5 int32"},
        {"zqclient.GetMyPost.Zan",
         "optional num 1 int32, optional is_liked 2 int32, optional last_time 3 int32, repeated liker_id 4 int64, "
         "optional author_id 5 int64"},
        {"zqclient.GetMyPost.Thread_Info",
         "optional id 1 int32, optional title 2 string, optional reply_num 3 int32, optional view_num 4 int32, "
         "optional last_time 5 string, optional last_time_int 6 int32, optional is_top 7 bool, optional is_good 8 "
         "bool, optional is_vote 9 bool, optional is_bakan 10 bool, optional is_protal 11 bool, optional is_pic 12 "
         "bool, optional is_notitle 13 bool, optional is_hastitle 14 bool, optional is_voice_thread 15 bool, optional "
         "is_notice 16 int32, optional title_link 17 string, optional other_types 18 int32, optional comment_num 19 "
         "int32, optional hotcount 20 int32, optional abstract 21 string, repeated media 22 Media, repeated media_num "
         "23 Media_Num, optional thread_type 24 int32, optional voice_info 25 Voice_Info, optional zan 26 Zan"},
        {"zqclient.GetMyPost.DataRes", "optional user_info 1 User_Info, optional thread_info 2 ThreadInfo"},
        {"zqclient.GetMyPost.GetMyPostResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // "fineFrsPage/fineFrsPageReq.proto"
        {"zqclient.FineFrsPage.DataReq",
         "optional common 1 CommonReq, optional scr_w 2 int32, optional scr_h 3 int32, optional scr_dip 4 double, "
         "optional q_type 5 int32, optional publish_time 6 int32, optional tag 7 string, optional forder 8 int32"},
        {"zqclient.FineFrsPage.FineFrsPageReqIdl", "optional data 1 DataReq"},
        // "finePbPage/finepbpageReq.proto"
        {"zqclient.FinePbPage.FinePbPageReqIdl", "optional data 1 DataReq"},
        {"zqclient.FinePbPage.DataReq",
         "optional common 1 CommonReq, optional scr_w 2 uint64, optional scr_h 3 uint64, optional scr_dip 4 uint64, "
         "optional q_type 5 uint64, optional ftid 6 uint64"},
        // "finePbPage/finepbpageRes.proto"
        {"zqclient.FinePbPage.FinePbPageResIdl", "optional data 1 DataRes, optional error 2 Error"},
        {"zqclient.FinePbPage.User_Info",
         "optional id 1 int64, optional name 2 string, optional portrait 3 string, optional gender 4 uint64"},
        {"zqclient.FinePbPage.DataRes",
         "optional user_info 1 User_Info, optional thread_info 2 ForumInfo, optional prevftid 3 uint64, optional "
         "nextftid 4 uint64, repeated post_list 5 Post, repeated user_list 6 User"},
        {"zqclient.FinePbPage.ForumInfo",
         "optional ftid 1 uint64, optional title 2 string, optional abstract 3 string, repeated content 4 Content, "
         "optional zan 5 ZanInfo, optional originalurl 6 string, optional tag 7 string, optional fromfname 8 string, "
         "optional fromfid 9 uint64, optional threadsnum 10 uint64, optional member_num 11 uint64, optional avatar "
         "12 string, optional is_like 13 uint32, optional tagabstract 14 string, optional authorremark 15 string, "
         "optional tid 16 uint64, optional pid 17 uint64"},
        {"zqclient.FinePbPage.ZanInfo", "optional zansum 1 uint64, optional is_zan 2 bool"},
        {"zqclient.FinePbPage.Content",
         "optional type 1 uint64, optional text 2 string, optional link 3 string, optional src 4 string, optional "
         "bsize 5 string, optional big_src 6 string, optional big_size 7 string, optional cdn_src 8 string, optional "
         "big_cdn_src 9 string, optional c 10 string, optional align 11 int32, optional color 12 string, optional "
         "size 13 int32"},
        // "unlike/unlikeReq.proto"
        {"zqclient.Unlike.DataReq", "optional common 1 CommonReq, optional thread_id 2 uint64, optional type 3 uint32"},
        {"zqclient.Unlike.UnlikeReqIdl", "optional data 1 DataReq"},
        // "hotThread/hotThreadReq.proto" and "hotThread/hotThreadRes.proto"
        {"zqclient.HotThread.DataReq", "optional common 1 CommonReq, optional pn 2 uint32"},
        {"zqclient.HotThread.HotThreadReqIdl", "optional data 1 DataReq"},
        {"zqclient.HotThread.Pic",
         "optional small_pic 1 string, optional big_pic 2 string, optional water_pic 3 string"},
        {"zqclient.HotThread.tinfo",
         "optional thread_id 1 uint64, optional forum_id 2 uint64, optional forum_name 3 string, optional title 4 "
         "string, optional reply_num 5 uint32, optional create_time 6 uint64, optional zan_num 7 uint32, optional "
         "abstract 8 string, optional type 9 uint32, repeated pics 10 Pic, optional is_good 11 uint32, optional "
         "is_top 12 uint32, optional is_membertop 13 uint32, optional is_activity 14 uint32, optional is_livepost 15 "
         "uint32"},
        {"zqclient.HotThread.DataRes", "repeated hot_thread 1 tinfo"},
        {"zqclient.HotThread.HotThreadResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // "replyMe/replyMeReq.proto" and "replyMe/replyMeRes.proto"
        {"zqclient.ReplyMe.DataReq",
         "optional pn 1 int32, optional ids 2 string, optional common 3 CommonReq, optional scr_w 4 int32, optional "
         "scr_h 5 int32, optional scr_dip 6 double, optional q_type 7 int32"},
        {"zqclient.ReplyMe.ReplyMeReqIdl", "optional data 1 DataReq"},
        {"zqclient.ReplyMe.ReplyList",
         "optional thread_id 1 uint64, optional post_id 2 uint64, optional time 3 uint32, optional title 4 string, "
         "optional fname 5 string, optional content 6 string, optional is_floor 7 uint32, optional quote_content 8 "
         "string, optional replyer 9 User, optional type 10 uint32, optional unread 11 uint32, optional item_type 12 "
         "string, optional zan 13 Zan, optional quote_pid 14 uint64, optional quote_user 15 User, optional "
         "server_time 16 int32, optional thread_type 17 uint32"},
        {"zqclient.ReplyMe.DataRes", "optional page 1 Page, repeated reply_list 2 ReplyList"},
        {"zqclient.ReplyMe.ReplyMeResIdl", "optional error 1 Error, optional data 2 DataRes"},
        // "userPost/userPostReq.proto"
        {"zqclient.UserPost.DataReq",
         "optional uid 1 int64, optional rn 2 uint32, optional offset 3 uint32, optional is_thread 4 uint32, optional "
         "need_content 5 uint32, optional forum_id 6 uint64, optional begin_time 7 uint32, optional end_time 8 "
         "uint32, optional subtype 9 uint32, optional check_login 10 uint32, optional ip_str 11 string, optional "
         "ip_int 12 uint32, optional module_name 13 string, optional st_type 14 uint32, optional st_param 15 uint32, "
         "optional smile_grade 16 uint32, optional support_noun 17 uint32, optional login 18 uint32, optional "
         "user_id 19 int64, optional user_name 20 string, optional no_un 21 uint32, optional portrait 22 string, "
         "optional mobile 23 string, optional email 24 string, optional cookie 25 string, optional pn 26 uint32, "
         "optional common 27 CommonReq, optional is_twzhibo 28 uint32, optional scr_w 29 int32, optional scr_h 30 "
         "int32, optional scr_dip 31 double, optional q_type 32 int32"},
        {"zqclient.UserPost.UserPostReqIdl", "optional data 1 DataReq"},
    };
    // The keys are file names as the descriptors report them, so the lower-case finepbpage in the
    // file part matters. The map is walked in key order, not in the order written here; only the
    // order of the names inside each value is significant.
    static const std::map<std::string, std::string> kFiles = {
        {"pbPage/pbPageReq.proto", "DataReq PbPageReqIdl"},
        {"pbFloor/pbFloorReq.proto", "DataReq PbFloorReqIdl"},
        {"checkPost/checkPostReq.proto", "ReqData CheckPostReqIdl"},
        {"checkPost/checkPostRes.proto", "ResData CheckPostResIdl"},
        {"complaintPost/complaintPostReq.proto", "DataReq ComplaintPostReqIdl"},
        {"getSuggestionByAddrName/getSuggestionByAddrNameReq.proto", "DataReq GetSuggestionByAddrNameReqIdl"},
        {"getMyPost/getMyPostReq.proto", "DataReq GetMyPostReqIdl"},
        {"getMyPost/getMyPostRes.proto", "MediaInfo Pay_Member_Info Balv User_Pic Zshow_Icon User_Info Media "
                                         "Media_Num Voice_Info Zan Thread_Info DataRes GetMyPostResIdl"},
        {"fineFrsPage/fineFrsPageReq.proto", "DataReq FineFrsPageReqIdl"},
        {"finePbPage/finepbpageReq.proto", "FinePbPageReqIdl DataReq"},
        {"finePbPage/finepbpageRes.proto", "FinePbPageResIdl User_Info DataRes ForumInfo ZanInfo Content"},
        {"unlike/unlikeReq.proto", "DataReq UnlikeReqIdl"},
        {"hotThread/hotThreadReq.proto", "DataReq HotThreadReqIdl"},
        {"hotThread/hotThreadRes.proto", "Pic tinfo DataRes HotThreadResIdl"},
        {"replyMe/replyMeReq.proto", "DataReq ReplyMeReqIdl"},
        {"replyMe/replyMeRes.proto", "ReplyList DataRes ReplyMeResIdl"},
        {"userPost/userPostReq.proto", "DataReq UserPostReqIdl"},
    };
    // Has to stay ahead of the check below in reading a failure: if GetMyPost.DataRes is missing
    // or changed, the table reports it by name first.
    expectMessagesAndFiles(kCases, kFiles);
    // The new thread of my post is the shared thread record, not the file's
    // older one.
    EXPECT_EQ(ZQCWireSchema::shared().findMessage("zqclient.GetMyPost.DataRes")->field(1)->message_type()->full_name(),
              "zqclient.ThreadInfo");
}

// The likers of my post's older like record are written one key a value and
// read in either form; undeclared fields of the requests and answers go
// out again as they came.
TEST(ThreadPageSchema, RepeatedScalarsReadPackedAndUnpackedAndUnknownFieldsStay) {
    // Works on the Zan of GetMyPost, whose liker_id is field 4, a repeated int64.
    const auto& schema = ZQCWireSchema::shared();
    auto zan = wiretest::messageFromText(schema, "zqclient.GetMyPost.Zan", "liker_id: 5");
    ASSERT_TRUE(zan);
    // 20 is the key of field 4 as a varint, 4 * 8 + 0 = 32, and 05 is the value.
    EXPECT_EQ(wiretest::bytesOf(*zan), wiretest::bytesFromHex("20 05"));
    auto two = wiretest::messageFromText(schema, "zqclient.GetMyPost.Zan", "liker_id: 5 liker_id: 300");
    // The key 20 is repeated before each value. 300 takes two bytes: ac keeps the low seven bits,
    // 44, with the continuation bit set, and 02 adds 2 * 128, so 44 + 256 = 300.
    EXPECT_EQ(wiretest::bytesOf(*two), wiretest::bytesFromHex("20 05 20 ac 02"));
    auto packed = schema.newMessage(*schema.findMessage("zqclient.GetMyPost.Zan"));
    // The packed form has one key for all the values: 22 is field 4 as a length-delimited block, 4
    // * 8 + 2 = 34, and 03 is its length, covering 05 and ac 02. A protobuf parser accepts this
    // form for a repeated number whichever way the field is declared, so a sender may use either.
    ASSERT_TRUE(packed->ParsePartialFromString(wiretest::bytesFromHex("22 03 05 ac 02")));
    // Comparing the printed forms checks the values and their order without depending on how
    // either message arrived. The bytes would not do, since the packed input is the shorter one.
    EXPECT_EQ(packed->ShortDebugString(), two->ShortDebugString());

    // Both a request and several replies are tried, among them envelopes with data at 1 and with
    // error at 1, so keeping unknown fields does not hang on one layout.
    for (const char* name : {"zqclient.ReplyMe.ReplyMeResIdl", "zqclient.HotThread.HotThreadResIdl",
                             "zqclient.FinePbPage.FinePbPageResIdl", "zqclient.GetMyPost.GetMyPostResIdl",
                             "zqclient.CheckPost.CheckPostResIdl", "zqclient.UserPost.UserPostReqIdl"}) {
        SCOPED_TRACE(name);
        // Field 15 (a varint) and field 16 (bytes) at the top: neither is
        // declared by any of these messages.
        const std::string bytes = wiretest::bytesFromHex("78 07 82 01 02 68 69");
        // The first pair, 78 07, is 15 * 8 + 0 = 120 for the key and 7 for the value. From field
        // 16 on a key needs two bytes: 82 01 is 2 + 128 = 130 = 16 * 8 + 2, followed by the length
        // 02 and the bytes 68 69, "hi". The input thus covers a one-byte and a two-byte key as
        // well as two wire types.
        auto message = schema.newMessage(*schema.findMessage(name));
        ASSERT_TRUE(message->ParsePartialFromString(bytes));
        // Nothing declared is set, so the output consists of the unknown fields alone, and they
        // are written in the order they were read. A message passed on by a client with this
        // schema therefore loses nothing that a newer peer has added.
        EXPECT_EQ(wiretest::bytesOf(*message), bytes);
    }
}

} // namespace
