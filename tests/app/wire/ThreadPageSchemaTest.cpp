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

// A message's fields in declaration order: "label name number type", the
// label being "optional" or "repeated"; message types by their short name.
std::string declaredFields(const Descriptor& message) {
    std::string out;
    for (int i = 0; i < message.field_count(); ++i) {
        const FieldDescriptor& field = *message.field(i);
        EXPECT_FALSE(field.has_default_value()) << field.full_name();
        EXPECT_FALSE(field.options().ByteSizeLong()) << field.full_name() << " carries options";
        if (!out.empty())
            out += ", ";
        out += field.is_repeated() ? "repeated " : field.is_required() ? "required " : "optional ";
        out += field.name() + " " + std::to_string(field.number()) + " ";
        out += field.message_type() ? field.message_type()->name() : field.type_name();
    }
    return out;
}

// Every message of the thread-page, featured-content and posting replies,
// field by field as the service gives them, and the order in which each file
// declares its messages.
TEST(ThreadPageSchema, EveryMessageHoldsTheServicesFieldsAndTypes) {
    struct Case {
        const char* message;
        const char* fields;
    };
    static const Case kCases[] = {
        // "pbPage/pbPageRes.proto"
        {"zqclient.PbPage.NewsInfo", "optional news_link 1 string, optional summary 2 string, optional position 3 uint32"},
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
        {"zqclient.FineFrsPage.Pic", "optional small_pic 1 string, optional big_pic 2 string, optional water_pic 3 string"},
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
        {"zqclient.GetPoisByLocation.DataReq", "optional lat 1 string, optional lng 2 string, optional common 3 CommonReq"},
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
    std::set<std::string> named;
    std::map<std::string, const google::protobuf::FileDescriptor*> files;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        const Descriptor* message = ZQCWireSchema::shared().findMessage(c.message);
        ASSERT_TRUE(message);
        EXPECT_EQ(declaredFields(*message), c.fields);
        named.insert(c.message);
        files[message->file()->name()] = message->file();
    }
    for (const auto& [name, order] : kFiles) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(files.count(name));
        const auto& file = *files[name];
        EXPECT_EQ(file.syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO2);
        EXPECT_EQ(file.enum_type_count(), 0);
        ASSERT_EQ(file.dependency_count(), 1);
        EXPECT_EQ(file.dependency(0)->name(), "client.proto");
        std::string declared;
        for (int i = 0; i < file.message_type_count(); ++i) {
            declared += (i ? " " : "") + file.message_type(i)->name();
            // No message of these files goes unchecked.
            EXPECT_TRUE(named.count(file.message_type(i)->full_name())) << file.message_type(i)->full_name();
        }
        EXPECT_EQ(declared, order);
    }
}

// What the decoders rely on: an empty body is a whole reply, repeated fields
// keep their order, a message field seen twice is merged, 64-bit ids keep
// their value and fields of other numbers are kept aside.
TEST(ThreadPageSchema, RepliesParseAsTheServiceSendsThem) {
    const auto& schema = ZQCWireSchema::shared();
    for (const char* name : {"zqclient.PbPage.PbPageResIdl", "zqclient.PbFloor.PbFloorResIdl",
                             "zqclient.FineZan.FineZanResIdl", "zqclient.UserPost.UserPostResIdl"}) {
        SCOPED_TRACE(name);
        auto empty = schema.newMessage(*schema.findMessage(name));
        ASSERT_TRUE(empty->ParsePartialFromString(""));
        EXPECT_EQ(empty->ByteSizeLong(), 0u);
    }

    auto page = wiretest::messageFromText(schema, "zqclient.PbPage.PbPageResIdl", R"(
        data { post_list { id: 1 } post_list { id: 2 } post_list { id: 3 } thread { id: 7 } })");
    ASSERT_TRUE(page);
    // The same thread block a second time, with a title: both parts stay.
    const std::string twice = wiretest::bytesOf(*page) + wiretest::bytesFromHex("12 07 42 05 1a 03 61 62 63");
    auto merged = schema.newMessage(*page->GetDescriptor());
    ASSERT_TRUE(merged->ParsePartialFromString(twice));
    EXPECT_NE(merged->ShortDebugString().find("post_list { id: 1 } post_list { id: 2 } post_list { id: 3 }"),
              std::string::npos)
        << merged->ShortDebugString();
    EXPECT_NE(merged->ShortDebugString().find("thread { id: 7 title: \"abc\" }"), std::string::npos)
        << merged->ShortDebugString();

    auto zan = wiretest::messageFromText(schema, "zqclient.FineZan.FineZanReqIdl",
                                         R"(data { action: "like" ftid: 9000000000 })");
    ASSERT_TRUE(zan);
    auto fine = wiretest::messageFromText(schema, "zqclient.FineFrsPage.FineFrsPageResIdl",
                                          R"(data { everyday_thread { fine_thread_list { ftid: 9000000000 } } })");
    ASSERT_TRUE(fine);
    EXPECT_NE(zan->ShortDebugString().find("9000000000"), std::string::npos);
    EXPECT_NE(fine->ShortDebugString().find("9000000000"), std::string::npos);

    // Field 9 of the user-post data block is no field of the schema.
    const std::string withUnknown = wiretest::bytesFromHex("12 04 10 01 48 05");
    auto posts = schema.newMessage(*schema.findMessage("zqclient.UserPost.UserPostResIdl"));
    ASSERT_TRUE(posts->ParsePartialFromString(withUnknown));
    EXPECT_EQ(wiretest::bytesOf(*posts), withUnknown);
    EXPECT_NE(posts->ShortDebugString().find("hide_post: 1"), std::string::npos);
}

} // namespace
