/*
 * Pins down the content records of the shared protobuf schema, both as descriptors and as bytes. A
 * table of expected fields drives the descriptor check and the empty-record check, and smaller
 * case tables cover exact encoding, unknown or mistyped fields, malformed input and merging. The
 * records are built by reflection from ZQCWireSchema::shared(), through one helper that reads
 * protobuf text and one that reads raw bytes. Both helpers return null on failure, so each test
 * checks the result before using it.
 */
#include "app/wire/WireTestSupport.h"

#include "app/wire/ZQCWireSchema.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Every content record of the shared file with its fields, as the service
// defines them: "name=number:type", "[]" marking a repeated field.
struct RecordFields {
    const char* message;
    // Entries are separated by whitespace and hold none inside, because the test splits them with
    // the stream operator. Adjacent string literals are joined by the compiler, so a line that
    // continues on the next needs its trailing space, or two entries would run together into one.
    const char* fields;
};

// Message types appear without their package. User, Abstract, Media, MediaNum, Voice and Zan are
// used as field types but have no row here, so for them only the type name of the referring field
// is checked. A new record needs a row here and a new total in the test that counts the rows.
const RecordFields kContentRecords[] = {
    {"Topic", "is_lpost=1:int32 topic_type=2:int32 link=3:string"},
    {"Lbs", "lat=1:string lng=2:string name=3:string sn=4:string"},
    {"Guess", "title=1:string url=2:string"},
    {"ActInfo", "activity_type=1:int32 status=2:int32 begin_time=3:int32 end_time=4:int32 url=5:string "
                "total_num=6:int32"},
    {"ThreadInfo", "id=1:int64 tid=2:int64 title=3:string reply_num=4:int32 view_num=5:int32 last_time=6:string "
                   "last_time_int=7:int32 thread_types=8:int32 is_top=9:int32 is_good=10:int32 is_vote=11:int32 "
                   "is_bakan=12:int32 is_protal=13:int32 is_meizhi=14:int32 is_voice_thread=15:int32 "
                   "is_activity=16:int32 is_notice=17:int32 author=18:User last_replyer=19:User "
                   "comment_num=20:int32 abstract=21:Abstract[] media=22:Media[] voice_info=23:Voice[] "
                   "meizhi_pic=24:string media_num=25:MediaNum[] thread_type=26:int32 fid=27:int64 fname=28:string "
                   "live_post_type=29:string is_livepost=30:int32 show_commented=31:int32 click_url=32:string "
                   "video=33:string video_swf=34:string video_cover=35:string video_id=36:string "
                   "video_mobile_url=37:string is_ntitle=38:int32 is_bub=39:int32 first_post_id=40:int64 zan=41:Zan "
                   "is_global_top=42:int32 is_pic=43:int32 post_list=44:PostList[] create_time=45:int32 "
                   "repost_num=46:int32 topic=47:Topic has_commented=48:int32 from=49:string "
                   "collect_status=50:int32 collect_mark_pid=51:string post_id=52:int64 time=53:int32 "
                   "is_membertop=54:int32 anchor_info=55:AnchorInfo author_id=56:int64 valid_post_num=57:uint32 "
                   "isLzDeleteAll=58:uint32 is_ad=59:uint32 ecom=60:string pids=61:string location=62:Lbs "
                   "guess=63:Guess timeline=64:uint32 act_info=65:ActInfo[] hot_weight=66:int32 "
                   "livecover_src=67:string storecount=68:int32 post_num=69:int32"},
    {"ZhiBoInfoTW", "thread_id=1:uint64 livecover_src=2:string livecover_src_bsize=3:string post_num=4:uint32 "
                    "reply_num=5:uint32 zan=6:Zan forum_name=7:string forum_id=8:uint64 last_modified_time=9:uint64 "
                    "title=10:string content=11:string user=12:User"},
    {"AnchorInfo", "portrait=1:string name=2:string start_time=3:int32 status=4:int32 author_id=5:int64 "
                   "author_name=6:string listeners=7:int32 likers=8:int32 group_id=9:int32 intro=10:string "
                   "publisherPortrait=11:string publisherName=12:string publisherId=13:int64 forumName=14:string "
                   "from_type=15:int32 is_vip=16:int32 label_id=17:int32 label_name=18:string type=19:int32 "
                   "twzhibo_info=20:ZhiBoInfoTW"},
    {"PostList", "id=1:int64 author=2:User abstract=3:Abstract[] media=4:Media[] media_num=5:MediaNum[] "
                 "voice_info=6:Voice[] author_id=7:int64"},
    {"BawuRoleInfoPub", "forum_id=1:uint64 user_id=2:int64 role_id=3:int32 role_name=4:string portrait=5:string "
                        "user_level=6:int32 level_name=7:string user_name=8:string"},
    {"MemberGroupInfo", "member_group_type=1:string member_group_num=2:int32 member_group_list=3:BawuRoleInfoPub[]"},
    {"ForumMember", "is_like=1:int32 user_level=2:int32 level_name=3:string cur_score=4:int32 levelup_score=5:int32"},
    {"BawuRoleDes", "role_name=1:string role_info=2:BawuRoleInfoPub[]"},
    {"BawuTeam", "total_num=1:int32 bawu_team_list=2:BawuRoleDes[]"},
    {"LevelInfo", "id=1:int32 name=2:string score=3:int32"},
    {"FrsTabInfo", "tab_id=1:int32 tab_type=2:int32 tab_name=3:string tab_url=4:string"},
    {"FeedForumInfo", "forum_id=1:uint64 forum_name=2:string member_count=3:int32 post_num=4:int32 avatar=5:string "
                      "reason=6:string pos=7:int32 is_like=8:int32"},
    {"FineBannerPb", "ftid=1:int64 title=2:string pic_url=3:string link_url=4:string"},
    {"SimpleForum", "id=1:int64 name=2:string is_exists=3:int32 avatar=4:string"},
    {"RecommendForumInfo",
     "avatar=1:string forum_id=2:uint64 forum_name=3:string is_like=4:uint32 member_count=5:uint32 "
     "thread_count=6:uint32 slogan=7:string content=8:PbContent[] forum_type=9:uint32 "
     "authen=10:string"},
    {"BannerList", "app=1:App[] feed_forum=2:FeedForumInfo[]"},
    {"ThreadPicList", "pic=1:string"},
    {"GoodsInfo", "id=1:int32 user_name=2:string user_portrait=3:string thread_title=4:string thread_pic=5:string "
                  "pop_window_text=6:string goods_style=7:int32 thread_pic_list=8:ThreadPicList[] "
                  "label_visible=9:int32 label_text=10:string rank_level=11:int32 thread_type=12:string "
                  "button_text=13:string card_desc=14:string card_tag=15:string"},
    {"App", "type=1:int32 pos=2:int32 icon_url=3:string icon_link=4:string app_name=5:string "
            "app_desc=6:string p_name=7:string p_url=8:string img_url=9:string app_time=10:int32 "
            "web_url=11:string ad_id=12:string id=13:string name=14:string url_type=15:int32 url=16:string "
            "ios_url=17:string apk_url=18:string apk_name=19:string pos_name=20:string first_name=21:string "
            "second_name=22:string cpid=23:int32 abtest=24:string plan_id=25:int32 user_id=26:string "
            "price=27:string verify=28:string ext_info=29:string goods_info=30:GoodsInfo[] "
            "loc_code=31:string"},
    {"NativeApp", "jump_and=1:string jump_ios=2:string download_and=3:string download_ios=4:string"},
    {"PbContent", "type=1:uint32 text=2:string link=3:string src=4:string bsize=5:string big_src=6:string "
                  "big_size=7:string cdn_src=8:string big_cdn_src=9:string imgtype=10:string c=11:string "
                  "voice_md5=12:string during_time=13:uint32 is_sub=14:uint32 uid=15:int64 dynamic=16:string "
                  "static=17:string width=18:uint32 height=19:uint32 packet_name=20:string phonetype=21:string "
                  "is_native_app=22:uint32 native_app=23:NativeApp e_type=24:uint32"},
    {"SubPostList", "id=1:uint64 content=2:PbContent[] time=3:uint32 author_id=4:int64 title=5:string floor=6:uint32 "
                    "author=7:User is_giftpost=8:int32"},
    {"SubPost", "pid=1:uint64 sub_post_list=2:SubPostList[]"},
    {"AddPostList", "pid=1:uint64 total_num=2:uint32 total_count=3:uint32 add_post_list=4:SubPostList[]"},
    {"SignatureContent", "type=1:int32 text=2:string"},
    {"SignatureData", "signature_id=1:int32 fontKeyName=2:string fontColor=3:string content=4:SignatureContent[]"},
    {"TailInfo", "tail_type=1:int32 icon_url=2:string icon_link=3:string content=4:string"},
    {"Post", "id=1:uint64 title=2:string floor=3:uint32 time=4:uint32 content=5:PbContent[] "
             "arr_video=6:string[] lbs_info=7:Lbs is_vote=8:uint32 is_voice=9:uint32 is_ntitle=10:uint32 "
             "is_bub=11:uint32 vote_crypt=12:string sub_post_number=13:uint32 time_ex=14:string "
             "sub_post_list=15:SubPost add_post_list=16:AddPostList bimg_url=17:string "
             "ios_bimg_format=18:string author_id=19:int64 add_post_number=20:uint32 "
             "signature=21:SignatureData tail_info=22:TailInfo author=23:User zan=24:Zan storecount=25:int32"},
    {"Superscript", "desc=1:string color=2:string"},
    {"GameCategory", "id=1:int32 name=2:string icon_url=3:string game_list=4:string[]"},
    {"GameInfo", "game_id=1:string game_name=2:string game_type=3:uint32 icon_url=4:string player_num=5:uint32 "
                 "package_link=6:string package_size=7:string game_link=8:string mark=9:uint32 apple_id=10:string "
                 "bundle_id=11:string schema_url=12:string game_pic=13:string[] introduce=14:string "
                 "launch_component=15:string andr_pk_name=16:string day_downloads=17:uint32 secret_key=18:string "
                 "superscript_color=19:string star=20:uint32 category_id=21:uint32 category_name=22:string "
                 "version=23:string deadline=24:uint64 editor_rec=25:string abstract=26:string "
                 "game_details_url=27:string app_id=28:uint32 icon_pic1=29:string icon_pic2=30:string "
                 "icon_pic3=31:string game_desc=32:string subscript_color=33:string launchComponent=34:string "
                 "category_name_sim=35:string score=36:uint32"},
    {"SimpleUser", "user_id=1:int64 user_status=2:int32 secureemail=3:string securemobil=4:string "
                   "user_name=5:string user_nickname=6:string incomplete_user=7:uint32"},
    {"Novel", "book_id=1:string gid=2:string book_name=3:string author_id=4:string author=5:string "
              "description=6:string last_chapter_id=7:string last_chapter_index=8:string "
              "last_chapter_title=9:string last_chapter_page_id=10:string last_chapter_update_time=11:string "
              "ios_detail_params=12:string android_detail_params=13:string ios_last_charpter_params=14:string "
              "android_last_charpter_params=15:string android_last_read_params=16:string "
              "ios_last_read_params=17:string"},
    {"Wares", "props_id=1:uint32 money=2:uint32 props_mon=3:uint32 wars_name=4:string wars_item=5:string "
              "new_props_id=6:string"},
    {"BetInfo", "bet=1:string score=2:int64"},
    {"LbsInfo", "lat=1:string lon=2:string town=3:string"},
    {"Quote", "post_id=1:int64 user_name=2:string user_id=3:int64 ip=4:string content=5:string"},
    {"PostInfoContent", "post_content=1:Abstract[] create_time=2:uint64 post_type=3:uint64 post_id=4:uint64"},
    {"PostInfoList", "forum_id=1:uint64 thread_id=2:uint64 post_id=3:uint64 is_thread=4:uint32 create_time=5:uint32 "
                     "forum_name=6:string title=7:string content=8:PostInfoContent[] content_thread=9:string "
                     "user_name=10:string ip=11:string is_post_deleted=12:uint32 ptype=13:string abstract=14:string "
                     "abstract_thread=15:Abstract[] media=16:Media[] reply_num=17:uint32 user_id=18:int64 "
                     "user_portrait=19:string post_type=20:string lbs_info=21:LbsInfo quote=22:Quote "
                     "voice_info=23:Voice[] anchor_info=24:AnchorInfo hide_post=25:int32 thread_type=26:uint64 "
                     "twzhibo_info=27:ZhiBoInfoTW"},
    {"SimpleThreadInfo", "tid=1:uint64 title=2:string reply_num=3:int32 last_time_int=4:int32 abstract=5:Abstract[] "
                         "zan=6:Zan thread_type=7:uint64"},
    {"RecommendThread", "tid=1:uint64 title=2:string post_num=3:uint64 term_list=4:string[]"},
};

// Builds a record from protobuf's text form. An unknown type or a text that does not parse gives
// null and is reported here with the type and text, but EXPECT does not stop the caller, so the
// caller still has to check for null before using the record.
std::unique_ptr<Message> contentRecord(const std::string& type, const std::string& text) {
    auto message = wiretest::messageFromText(ZQCWireSchema::shared(), "zqclient." + type, text);
    EXPECT_TRUE(message) << type << ": " << text;
    return message;
}

// Gives null both for a type the schema lacks and for bytes that do not parse. Unlike
// contentRecord() it reports nothing itself, because the malformed-input test expects the null.
std::unique_ptr<Message> contentRecordFromBytes(const std::string& type, const std::string& bytes) {
    const auto* descriptor = ZQCWireSchema::shared().findMessage("zqclient." + type);
    if (descriptor == nullptr)
        return nullptr;
    auto message = ZQCWireSchema::shared().newMessage(*descriptor);
    if (!message->ParseFromString(bytes))
        return nullptr;
    return message;
}

// Gives the spelling the table uses: the short message name for a sub-record, such as "User", and
// the schema's keyword for a scalar, such as "int32". The keyword tells apart types that share a
// C++ type but encode differently, such as int32 and sint32.
std::string fieldTypeName(const FieldDescriptor& field) {
    return field.type() == FieldDescriptor::TYPE_MESSAGE ? field.message_type()->name() : field.type_name();
}

TEST(ZQCContentSchema, RecordsHoldExactlyTheServicesFieldsByNameNumberAndType) {
    // The loop below checks only the rows that are present, so a row deleted by mistake would
    // otherwise pass unnoticed.
    ASSERT_EQ(std::size(kContentRecords), 45u);
    for (const auto& record : kContentRecords) {
        SCOPED_TRACE(record.message);
        const auto* type = ZQCWireSchema::shared().findMessage(std::string("zqclient.") + record.message);
        // ASSERT leaves the whole test at the first missing record or field, since the lines after
        // it use the pointer. The EXPECT checks further down carry on, so one run can list several
        // wrong fields.
        ASSERT_TRUE(type);
        std::istringstream fields(record.fields);
        std::string entry;
        // Counts the entries found in the schema. Compared with field_count() after the loop, it
        // catches a field that the schema has and the table does not: Topic must come to exactly
        // 3.
        int count = 0;
        while (fields >> entry) {
            SCOPED_TRACE(entry);
            // For "abstract=21:Abstract[]" the equals sign is at 8 and the colon at 11. The name
            // is the first 8 characters, the number is the 11 - 8 - 1 = 2 characters "21", and the
            // type is what follows the colon.
            const auto equals = entry.find('=');
            const auto colon = entry.find(':');
            const auto* field = type->FindFieldByName(entry.substr(0, equals));
            ASSERT_TRUE(field);
            std::string typeName = entry.substr(colon + 1);
            // The marker has to come off before the type is compared, because the schema reports
            // "Abstract" for single and repeated fields alike and keeps repetition as a separate
            // property.
            const bool repeated = typeName.ends_with("[]");
            if (repeated)
                typeName.resize(typeName.size() - 2);
            EXPECT_EQ(field->number(), std::stoi(entry.substr(equals + 1, colon - equals - 1)));
            EXPECT_EQ(fieldTypeName(*field), typeName);
            EXPECT_EQ(field->is_repeated(), repeated);
            // A required field would make ParseFromString refuse any record that lacks it, so the
            // sparse records used in the tests below would no longer parse.
            EXPECT_FALSE(field->is_required());
            // An explicit default would be returned for an unset field in place of zero or an
            // empty text, so a reader would see a value that was never sent.
            EXPECT_FALSE(field->has_default_value());
            EXPECT_FALSE(field->is_packed());
            ++count;
        }
        // Nothing beyond the listed fields.
        EXPECT_EQ(type->field_count(), count);
    }
    // ThreadInfo is used only to reach the file descriptor that declares it. The enum count covers
    // enums declared at the top level of that file, not ones nested in a message. The fields
    // themselves are already covered above, since an enum field would report the type name "enum"
    // and match no entry.
    const auto* file = ZQCWireSchema::shared().findMessage("zqclient.ThreadInfo")->file();
    EXPECT_EQ(file->enum_type_count(), 0);
    EXPECT_EQ(file->package(), "zqclient");
}

// Parsing zero bytes has to succeed for each listed record and leave all its fields unset. This
// also shows that the type can be created and parsed at all, which the malformed-input test relies
// on when it takes a null for a failed parse.
TEST(ZQCContentSchema, EmptyRecordsAreZeroBytesAndReadAsDefaults) {
    for (const auto& record : kContentRecords) {
        SCOPED_TRACE(record.message);
        auto message = contentRecordFromBytes(record.message, "");
        ASSERT_TRUE(message);
        EXPECT_EQ(wiretest::bytesOf(*message), "");
        const auto* type = message->GetDescriptor();
        const auto* reflection = message->GetReflection();
        for (int i = 0; i < type->field_count(); ++i) {
            const auto* field = type->field(i);
            // HasField() may be called only on singular fields, so a list is checked by its size
            // and skipped before that call.
            if (field->is_repeated()) {
                EXPECT_EQ(reflection->FieldSize(*message, field), 0);
                continue;
            }
            // Presence is checked rather than the value, because an unset number and a number set
            // to 0 both read as 0. The encoding cases show the difference: a post_num set to 0
            // still takes three bytes.
            EXPECT_FALSE(reflection->HasField(*message, field)) << field->name();
            // An unset record reads as its type's default: nothing set.
            if (field->type() == FieldDescriptor::TYPE_MESSAGE) {
                // Reading an unset sub-record is allowed and does not set it. Reflection hands
                // back the type's shared default instance, which has nothing to encode.
                EXPECT_EQ(reflection->GetMessage(*message, field).ByteSizeLong(), 0u) << field->name();
            }
        }
    }
}

// Compares each record with fixed bytes before parsing it again. A round trip alone would still
// pass if a field had the wrong number, because writer and reader would share the mistake.
TEST(ZQCContentSchema, RecordsEncodeToTheServicesBytesAndBack) {
    struct Case {
        const char* type;
        const char* text;
        // Each field starts with a key, its number times 8 plus its wire type, written as a varint
        // of 7 bits per byte with the low bits first. For post_num, 69 * 8 + 0 = 552 = 4 * 128 +
        // 40, which gives a8 04. For act_info, 65 * 8 + 2 = 522 = 4 * 128 + 10, which gives 8a 04.
        const char* hex;
    };
    // The values sit at the edges of their types. A negative int32 is widened to 64 bits first, so
    // -1 takes ten bytes, while the largest uint32 takes five, ending in 0f. The uint64 cases go
    // up to 2^64 - 1, which has the same bytes as -1. A money of 300 is 2 * 128 + 44, so it is
    // written ac 02. In term_list the empty middle element keeps its place as 22 00.
    const Case kCases[] = {
        // Two-byte keys from field 16 on; a set sub-message with nothing set
        // is its key and a zero length.
        {"ThreadInfo", "id: 1 is_activity: 1 act_info {}", "08 01 80 01 01 8a 04 00"},
        {"ThreadInfo", "post_num: 0", "a8 04 00"},
        {"ThreadInfo", "is_top: -1", "48 ff ff ff ff ff ff ff ff ff 01"},
        {"PostList", "id: 5 author_id: 7", "08 05 38 07"},
        {"PostList", R"(abstract { text: "a" } abstract { text: "b" } abstract { text: "c" })",
         "1a 03 12 01 61 1a 03 12 01 62 1a 03 12 01 63"},
        {"AnchorInfo", "is_vip: 1", "80 01 01"},
        {"AnchorInfo", "twzhibo_info {}", "a2 01 00"},
        {"AnchorInfo", "status: -1", "20 ff ff ff ff ff ff ff ff ff 01"},
        {"ZhiBoInfoTW", "thread_id: 18446744073709551615", "08 ff ff ff ff ff ff ff ff ff 01"},
        {"ForumMember", "is_like: 1 user_level: 5", "08 01 10 05"},
        {"LevelInfo", "id: 3 score: 100", "08 03 18 64"},
        {"BawuRoleInfoPub", "user_id: -1", "10 ff ff ff ff ff ff ff ff ff 01"},
        {"BawuRoleInfoPub", "forum_id: 18446744073709551615", "08 ff ff ff ff ff ff ff ff ff 01"},
        {"MemberGroupInfo", R"(member_group_list { user_id: 1 user_name: "a" } member_group_list { user_id: 2 })",
         "1a 05 10 01 42 01 61 1a 02 10 02"},
        {"BawuTeam", R"(bawu_team_list { role_name: "x" } bawu_team_list { role_name: "y" })",
         "12 03 0a 01 78 12 03 0a 01 79"},
        {"FeedForumInfo", "forum_id: 18446744073709551615", "08 ff ff ff ff ff ff ff ff ff 01"},
        {"SimpleForum", "id: -2", "08 fe ff ff ff ff ff ff ff ff 01"},
        {"App", R"(goods_info {} loc_code: "x")", "f2 01 00 fa 01 01 78"},
        {"App", "cpid: -1", "b8 01 ff ff ff ff ff ff ff ff ff 01"},
        {"Post", "floor: 0", "18 00"},
        {"Post", "id: 9223372036854775808", "08 80 80 80 80 80 80 80 80 80 01"},
        {"Post", "storecount: 1", "c8 01 01"},
        {"Post", "storecount: -1", "c8 01 ff ff ff ff ff ff ff ff ff 01"},
        {"SubPostList", "id: 18446744073709551615 is_giftpost: -1",
         "08 ff ff ff ff ff ff ff ff ff 01 40 ff ff ff ff ff ff ff ff ff 01"},
        {"SubPost", "pid: 9223372036854775808", "08 80 80 80 80 80 80 80 80 80 01"},
        {"AddPostList", "pid: 18446744073709551615", "08 ff ff ff ff ff ff ff ff ff 01"},
        {"TailInfo", "tail_type: -1", "08 ff ff ff ff ff ff ff ff ff 01"},
        {"SignatureData", "signature_id: -1", "08 ff ff ff ff ff ff ff ff ff 01"},
        {"SignatureContent", "type: -1", "08 ff ff ff ff ff ff ff ff ff 01"},
        {"PbContent", "e_type: 1", "c0 01 01"},
        {"PbContent", R"(dynamic: "d")", "82 01 01 64"},
        {"GameInfo", R"(game_id: "7")", "0a 01 37"},
        {"GameInfo", "score: 1", "a0 02 01"},
        {"GameInfo", "deadline: 4294967296", "c0 01 80 80 80 80 10"},
        {"GameInfo", R"(game_pic: "a" game_pic: "b" game_pic: "c")", "6a 01 61 6a 01 62 6a 01 63"},
        {"GameInfo", R"(launch_component: "a" launchComponent: "b")", "7a 01 61 92 02 01 62"},
        {"GameCategory", "id: -1", "08 ff ff ff ff ff ff ff ff ff 01"},
        {"SimpleUser", "user_id: 1 incomplete_user: 1", "08 01 38 01"},
        {"SimpleUser", "user_status: -1", "10 ff ff ff ff ff ff ff ff ff 01"},
        {"SimpleUser", "incomplete_user: 4294967295", "38 ff ff ff ff 0f"},
        {"Novel", R"(android_last_charpter_params: "a" android_last_read_params: "b" ios_last_read_params: "c")",
         "7a 01 61 82 01 01 62 8a 01 01 63"},
        {"Wares", "money: 300", "10 ac 02"},
        {"BetInfo", "score: -5", "10 fb ff ff ff ff ff ff ff ff 01"},
        {"PostInfoList", "reply_num: 5 twzhibo_info {}", "88 01 05 da 01 00"},
        {"PostInfoList", "hide_post: -1 user_id: -1",
         "90 01 ff ff ff ff ff ff ff ff ff 01 c8 01 ff ff ff ff ff ff ff ff ff 01"},
        {"RecommendThread", R"(term_list: "a" term_list: "" term_list: "c")", "22 01 61 22 00 22 01 63"},
        {"SimpleThreadInfo", "tid: 18446744073709551615 reply_num: -1",
         "08 ff ff ff ff ff ff ff ff ff 01 18 ff ff ff ff ff ff ff ff ff 01"},
    };
    // The trace names the record and its text, since a failed byte comparison alone would not say
    // which row it came from.
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.type) + " { " + c.text + " }");
        auto message = contentRecord(c.type, c.text);
        // contentRecord() has already reported a failure by now. This stops the test before the
        // null record is used.
        ASSERT_TRUE(message);
        const auto bytes = wiretest::bytesOf(*message);
        EXPECT_EQ(bytes, wiretest::bytesFromHex(c.hex));
        auto again = contentRecordFromBytes(c.type, bytes);
        ASSERT_TRUE(again);
        // Messages have no equality operator, so their text forms are compared. The text also
        // prints fields the schema does not know, by number, so a field that came back as unknown
        // would make the two differ.
        EXPECT_EQ(again->ShortDebugString(), message->ShortDebugString());
    }
}

// Data that the schema cannot place has to survive a parse and a new encoding. When written again,
// known fields come first in number order and the kept ones follow, so the bytes can move but none
// are lost.
TEST(ZQCContentSchema, UnknownNumbersAndWrongWireTypesAreKeptAfterTheKnownFields) {
    struct Case {
        const char* type;
        const char* input;
        // Left empty when the input holds no such field, for example when its odd field has a
        // number the record does not define at all.
        const char* unsetField; // a known field that arrived with another wire type
        const char* output;
    };
    // In the first row 3a is 7 * 8 + 2, field 7 with a length, but last_time_int is an int32 and
    // expects a varint. The field stays unset, its three bytes are kept as unknown, and they move
    // behind a8 04 02, which sets post_num to 2. In the third App row c0 02 is field 40, which App
    // lacks, so it goes last, while fields 31 and 30 swap into number order.
    const Case kCases[] = {
        {"ThreadInfo", "3a 01 78 a8 04 02", "last_time_int", "a8 04 02 3a 01 78"},
        {"AnchorInfo", "a8 01 07 a2 01 00", "", "a2 01 00 a8 01 07"},
        {"AnchorInfo", "4a 01 61", "group_id", "4a 01 61"},
        {"LevelInfo", "20 01 18 64", "", "18 64 20 01"},
        {"LevelInfo", "0a 01 61", "id", "0a 01 61"},
        {"App", "7a 01 31 f2 01 00", "url_type", "f2 01 00 7a 01 31"},
        {"App", "c0 02 01 fa 01 01 78 f2 01 00", "", "f2 01 00 fa 01 01 78 c0 02 01"},
        {"Post", "d0 01 01 c8 01 01", "", "c8 01 01 d0 01 01"},
        {"Post", "1a 01 61", "floor", "1a 01 61"},
        {"GameInfo", "c0 02 01 a0 02 05", "", "a0 02 05 c0 02 01"},
        {"Novel", "a2 01 01 61 8a 01 01 62", "", "8a 01 01 62 a2 01 01 61"},
        {"PostInfoList", "2a 01 61 88 01 05", "create_time", "88 01 05 2a 01 61"},
        {"SimpleThreadInfo", "10 05 38 01", "title", "38 01 10 05"},
        // Text that is not UTF-8 is kept byte for byte (the library logs it).
        {"Post", "12 02 ff fe", "", "12 02 ff fe"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.type) + ": " + c.input);
        auto message = contentRecordFromBytes(c.type, wiretest::bytesFromHex(c.input));
        // A wrong wire type or an unknown number must not fail the parse. Only broken framing
        // does, as the malformed-input test shows.
        ASSERT_TRUE(message);
        if (*c.unsetField != '\0') {
            const auto* field = message->GetDescriptor()->FindFieldByName(c.unsetField);
            ASSERT_TRUE(field);
            // The mistyped data must not be converted or half stored: a reader sees the field as
            // absent, even though its bytes are still in the message.
            EXPECT_FALSE(message->GetReflection()->HasField(*message, field));
        }
        EXPECT_EQ(wiretest::bytesOf(*message), wiretest::bytesFromHex(c.output));
    }
}

// These inputs are broken at the level of keys, lengths and varints, so the parser cannot tell
// where the next field starts and has to give up. That sets them apart from the inputs above,
// which are well framed and merely do not fit the schema.
TEST(ZQCContentSchema, MalformedInputFailsTheParse) {
    // In the first input 0a is field 1 with a length, although the record's id is an int32. The
    // parser would skip it as unknown, but still has to follow its length of 5, and only one byte
    // is left. In the second, the varint for id runs past ten bytes, the most a 64-bit value can
    // need.
    const char* const kInputs[] = {
        "0a 05 61",                            // a length past the end
        "08 ff ff ff ff ff ff ff ff ff ff 01", // a varint of eleven bytes
        "00",                                  // a key of 0
        "0c",                                  // an end-group key with no group open
    };
    for (const char* input : kInputs) {
        SCOPED_TRACE(input);
        // Null also stands for an unknown type, but GameCategory is parsed successfully in the
        // empty-record test, so here it means that the bytes were refused.
        EXPECT_FALSE(contentRecordFromBytes("GameCategory", wiretest::bytesFromHex(input)));
    }
}

// Protobuf treats the joined bytes of two records as one record with repeated occurrences, and the
// result has to equal a merge of the two in memory. The test checks both routes against the same
// expected record.
TEST(ZQCContentSchema, ASingularRecordMergesAndAListGrowsInOrder) {
    struct Case {
        const char* type;
        const char* first;
        const char* second;
        const char* merged;
    };
    // In a singular sub-record only the fields set in the second occurrence are replaced: topic
    // keeps is_lpost 1 from the first and takes link "b" from the second. List elements are
    // appended and not merged with each other, so act_info ends with two entries. The last row
    // shows the same rules one level down, where zan takes num 2 but its liker_list grows to ids 1
    // and 2.
    const Case kCases[] = {
        {"ThreadInfo", R"(topic { is_lpost: 1 link: "a" } act_info { status: 1 })",
         R"(topic { link: "b" } act_info { status: 2 })",
         R"(topic { is_lpost: 1 link: "b" } act_info { status: 1 } act_info { status: 2 })"},
        {"AnchorInfo", R"(twzhibo_info { post_num: 1 title: "a" })", R"(twzhibo_info { title: "b" })",
         R"(twzhibo_info { post_num: 1 title: "b" })"},
        {"PostInfoList", R"(content { post_id: 1 } content { post_id: 2 } quote { post_id: 1 content: "c" })",
         R"(content { post_id: 3 } quote { post_id: 2 })",
         R"(content { post_id: 1 } content { post_id: 2 } content { post_id: 3 } quote { post_id: 2 content: "c" })"},
        {"SimpleThreadInfo", R"(abstract { text: "a" } abstract { text: "b" } zan { num: 1 liker_list { id: 1 } })",
         R"(abstract { text: "c" } zan { num: 2 liker_list { id: 2 } })",
         R"(abstract { text: "a" } abstract { text: "b" } abstract { text: "c" } )"
         R"(zan { num: 2 liker_list { id: 1 } liker_list { id: 2 } })"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        auto first = contentRecord(c.type, c.first);
        auto second = contentRecord(c.type, c.second);
        auto expected = contentRecord(c.type, c.merged);
        // All three are checked together because the lines below dereference each of them, and a
        // mistake in a row's text would leave one of them null.
        ASSERT_TRUE(first && second && expected);
        // Both occurrences in one input, and one record merged into another.
        auto parsed = contentRecordFromBytes(c.type, wiretest::bytesOf(*first) + wiretest::bytesOf(*second));
        ASSERT_TRUE(parsed);
        // The expected record is built from its own text, so this does not depend on MergeFrom()
        // being right.
        EXPECT_EQ(parsed->ShortDebugString(), expected->ShortDebugString());
        // This changes first in place, so it has to come after its bytes have been taken for the
        // joined input. Done earlier, the joined input would already contain the second record's
        // list elements and they would appear twice.
        first->MergeFrom(*second);
        EXPECT_EQ(first->ShortDebugString(), expected->ShortDebugString());
    }
}

} // namespace
