// The thread-page, featured-content and posting replies decoded as their
// commands decode them: the command's reply envelope parsed from the bytes
// and mapped by field name onto the command's result item. The request files
// of several of these commands live elsewhere; decoding needs only the reply.
#include "app/wire/WireTestSupport.h"

#include "app/items/ZQCAccusationIDL.h"
#include "app/items/ZQCChoicenessBannerIDL.h"
#include "app/items/ZQCChoicenessIDL.h"
#include "app/items/ZQCChoicenessItem.h"
#include "app/items/ZQCChoicenessListIDL.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/items/ZQCHotPostItem.h"
#include "app/items/ZQCHotPostPicItem.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/items/ZQCLocationInfoIDL.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCLocationSuggestionIDL.h"
#include "app/items/ZQCMyPostAndReplyItem.h"
#include "app/items/ZQCMyPostAndReplyListItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCVCodeItem.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The command's result for a reply written in protobuf's text form.
std::shared_ptr<base::Dictionary> decodeReply(int32_t cmd, const char* reply, const std::string& text) {
    auto result = wiretest::replyFromText(cmd, reply, text);
    // EXPECT is used here because gtest's ASSERT macros return without a value and so compile only
    // in functions returning void. A failed decode is therefore reported with its command and text
    // and then handed on as null, which the callers have to take.
    EXPECT_TRUE(result) << cmd << " " << text;
    return result;
}

// Passes a null result on as a null item, so one ASSERT_TRUE on the item in a test also catches a
// reply that failed to decode.
template <class Item> std::shared_ptr<Item> dataOf(const std::shared_ptr<base::Dictionary>& result) {
    return result ? result->lookup("data").objectAs<Item>() : nullptr;
}

// Copies the array into a typed vector in the same order. Whatever objectAs gives is pushed, null
// included, so the size and the indexes match the array's. A null array gives an empty vector,
// just as an empty one does; where that matters a test checks the size first.
template <class Item> std::vector<std::shared_ptr<Item>> elements(const std::shared_ptr<base::Array>& array) {
    std::vector<std::shared_ptr<Item>> items;
    if (array)
        for (const auto& value : *array)
            items.push_back(value.objectAs<Item>());
    return items;
}

// Drives the transforms directly, without decodeReply, because the inputs are raw bytes: none at
// all, then a message that breaks off.
TEST(ThreadPageReplies, EveryCommandDecodesItsEnvelopeIntoItsItemAndRefusesBrokenBytes) {
    struct Case {
        int32_t cmd;
        // Null when the command's result has no data item.
        const base::ClassInfo* item;
    };
    const Case kCases[] = {
        {302001, &ZQCPBListItem::staticClassInfo()},
        {302002, &ZQCFloorListItem::staticClassInfo()},
        {303002, &ZQCMyPostAndReplyListItem::staticClassInfo()},
        {303017, &ZQCLocationInfoIDL::staticClassInfo()},
        {303018, &ZQCLocationSuggestionIDL::staticClassInfo()},
        {303113, &ZQCAccusationIDL::staticClassInfo()},
        {307001, &ZQCChoicenessIDL::staticClassInfo()},
        {307005, nullptr},
        {307007, nullptr},
    };
    // The factory answers null for a number it has no transform for, so callers can test the
    // pointer.
    EXPECT_FALSE(ZQCIDLTransformFactory::createReplyTransformWith(0));
    // A field 2 that claims 16 bytes and holds 1.
    const std::string truncated = wiretest::bytesFromHex("12 10 08");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cmd);
        auto transform = ZQCIDLTransformFactory::createReplyTransformWith(c.cmd);
        // ASSERT leaves the whole test, not just this turn of the loop. The commands after the
        // failing one are then not run, and the trace names the one that stopped it.
        ASSERT_TRUE(transform);
        // An empty body is a whole reply: no error, an empty item.
        auto empty = transform->getMessageWithData({});
        ASSERT_TRUE(empty);
        // The error entry holds an item even though the bytes carry no error block, so code
        // reading a result finds an object there on success too.
        EXPECT_TRUE(empty->lookup("error").objectAs<ZQCIMErrorItem>());
        const auto data = empty->lookup("data").object();
        if (c.item) {
            ASSERT_TRUE(data);
            // Class records are compared by address, so the row must name the exact class the
            // transform creates; a base class of it would not match.
            EXPECT_EQ(&data->classInfo(), c.item);
        } else {
            EXPECT_FALSE(data) << "a reply read for its error only";
        }
        // FineFrsPage and FineZan replies number their error block 2, PbFloor and UserPost replies
        // their data block. The claimed length overruns the input in both cases, so one string
        // serves the whole table.
        EXPECT_FALSE(transform->getMessageWithData(zqtest::bytesOf(truncated)));
        // A transform made for replies alone sends nothing.
        if (!transform->row().request) {
            EXPECT_FALSE(transform->getProtoBufDataWithDic(base::Dictionary::create()));
        }
    }
}

TEST(ThreadPageReplies, TheFloorPageTakesItsPagingRepliesInOrderAndTheViewersRights) {
    // The paging figures agree with each other: 23 replies at 10 a page make 3 pages. The sub-post
    // ids are out of numerical order, so a decoder that sorted them would fail.
    auto result = decodeReply(302002, "zqclient.PbFloor.PbFloorResIdl", R"(
        data {
          page { page_size: 10 current_page: 2 total_count: 23 total_page: 3 }
          anti { zqs: "tok" ifpost: 1 forbid_info: "no" ifvoice: 1 voice_message: "later" }
          post { id: 500 }
          subpost_list { id: 3 } subpost_list { id: 1 } subpost_list { id: 2 }
          thread { id: 77 title: "t" author { id: 9 name: "a" } }
          forum { id: 12 name: "f" }
          server_time: 1700000000
        })");
    auto floor = dataOf<ZQCFloorListItem>(result);
    ASSERT_TRUE(floor);
    // The reply's integers reach the item as decimal strings, so the expected values are quoted
    // here and in the tests below.
    EXPECT_EQ(floor->page_size, "10");
    EXPECT_EQ(floor->current_page, "2");
    EXPECT_EQ(floor->total_count, "23");
    EXPECT_EQ(floor->total_page, "3");
    std::vector<std::string> ids;
    // A null element is written as "?" and a reply without an id as an empty string, so the
    // comparison shows which of the two went wrong instead of crashing.
    for (const auto& reply : elements<ZQCFloorItem>(floor->subpostArray))
        ids.push_back(reply ? reply->iFloorId.value_or("") : "?");
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "1", "2"}));
    ASSERT_TRUE(floor->pbItem);
    // The forum and thread blocks are flattened onto the list item: name and id 12 come from
    // forum, id 77 and the title from thread.
    EXPECT_EQ(floor->barName, "f");
    EXPECT_EQ(floor->forumId, "12");
    EXPECT_EQ(floor->threadId, "77");
    EXPECT_EQ(floor->postTitle, "t");
    // The reply's only author block sits inside thread, yet the author hangs on the list item
    // itself.
    ASSERT_TRUE(floor->author);
    // These three come from the anti block, where voice_message is the source of
    // disabledSendVoiceTips.
    EXPECT_EQ(floor->ifpost, "1");
    EXPECT_EQ(floor->forbidInfo, "no");
    EXPECT_EQ(floor->disabledSendVoiceTips, "later");
    // Only the JSON reply names the managers.
    EXPECT_FALSE(floor->managerArr && !floor->managerArr->empty());
}

TEST(ThreadPageReplies, AUsersPostsComeInOrderAndHidePostHidesThem) {
    // The thread id 8000000001 is above 2^32 = 4294967296, so it would come out changed if any
    // step held it in 32 bits.
    auto result = decodeReply(303002, "zqclient.UserPost.UserPostResIdl", R"(
        data {
          post_list { forum_name: "摄影" title: "one" thread_id: 8000000001 post_id: 2 create_time: 100 reply_num: 4
                      user_name: "u" user_portrait: "p" quote { post_id: 1 content: "q" } }
          post_list { title: "two" }
          hide_post: 1 time: 1 ctime: 2 logid: 3
        })");
    auto list = dataOf<ZQCMyPostAndReplyListItem>(result);
    ASSERT_TRUE(list);
    // hide_post travels as a flag beside the posts. Decoding drops nothing because of it: both
    // posts are still in the list below, and acting on the flag is left to the reader of the item.
    EXPECT_EQ(list->hidePost, "1");
    const auto posts = elements<ZQCMyPostAndReplyItem>(list->postItemList);
    ASSERT_EQ(posts.size(), 2u);
    // Both pointers are checked before use, since elements keeps null entries.
    ASSERT_TRUE(posts[0] && posts[1]);
    EXPECT_EQ(posts[0]->barName, "摄影");
    EXPECT_EQ(posts[0]->threadId, "8000000001");
    EXPECT_EQ(posts[0]->postId, "2");
    EXPECT_EQ(posts[0]->postCreateTime, "100");
    EXPECT_EQ(posts[0]->replyCount, "4");
    EXPECT_EQ(posts[0]->authorName, "u");
    EXPECT_EQ(posts[0]->authorPortrait, "p");
    // The nested quote block is flattened too: its post_id becomes quotePostID and must not be
    // mixed up with the post's own id, 2.
    EXPECT_EQ(posts[0]->quotePostID, "1");
    EXPECT_EQ(posts[0]->quoteContent, "q");
    EXPECT_EQ(posts[1]->title, "two");

    // An empty list is a reply, not a failure.
    auto none = dataOf<ZQCMyPostAndReplyListItem>(
        decodeReply(303002, "zqclient.UserPost.UserPostResIdl", R"(error { errorno: 0 } data { hide_post: 0 })"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->hidePost, "0");
    // Null and empty both count as no posts, so code using postItemList has to accept either.
    EXPECT_TRUE(!none->postItemList || none->postItemList->empty());
}

TEST(ThreadPageReplies, PlacesNearAPositionHaveNoCoordinatesAndSuggestedOnesNoAddress) {
    // Both place commands fill ZQCLocationItem, but from different messages: this one from a
    // PoiInfo with name, addr and sn, the suggestions from an Lbs that also has coordinates.
    auto nearby = dataOf<ZQCLocationInfoIDL>(decodeReply(303017, "zqclient.GetPoisByLocation.GetPoisByLocationResIdl", R"(
        data { formatted_address: "湖边路 1 号"
               poi_info { name: "湖" addr: "湖边路" sn: "s1" } poi_info { name: "山" sn: "s2" } })"));
    ASSERT_TRUE(nearby);
    EXPECT_EQ(nearby->formattedAddress, "湖边路 1 号");
    const auto places = elements<ZQCLocationItem>(nearby->positionInfo);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0]->name, "湖");
    EXPECT_EQ(places[0]->addr, "湖边路");
    EXPECT_EQ(places[0]->sn, "s1");
    // A field the reply lacks stays unset, which is not the same as an empty string.
    EXPECT_FALSE(places[0]->lat);
    EXPECT_FALSE(places[0]->lng);
    EXPECT_EQ(places[1]->name, "山");

    auto addressOnly = dataOf<ZQCLocationInfoIDL>(
        decodeReply(303017, "zqclient.GetPoisByLocation.GetPoisByLocationResIdl", R"(data { formatted_address: "路" })"));
    ASSERT_TRUE(addressOnly);
    EXPECT_EQ(addressOnly->formattedAddress, "路");
    EXPECT_TRUE(!addressOnly->positionInfo || addressOnly->positionInfo->empty());

    auto suggested = dataOf<ZQCLocationSuggestionIDL>(
        decodeReply(303018, "zqclient.GetSuggestionByAddrName.GetSuggestionByAddrNameResIdl",
               R"(data { poi_info { lat: "30.1" lng: "120.2" name: "塔" sn: "s3" } })"));
    ASSERT_TRUE(suggested);
    const auto found = elements<ZQCLocationItem>(suggested->positionInfo);
    ASSERT_EQ(found.size(), 1u);
    // Coordinates are strings on the wire as well, so they are compared as text, with no rounding
    // to allow for.
    EXPECT_EQ(found[0]->lat, "30.1");
    EXPECT_EQ(found[0]->lng, "120.2");
    EXPECT_EQ(found[0]->name, "塔");
    EXPECT_EQ(found[0]->sn, "s3");
    EXPECT_FALSE(found[0]->addr);
}

TEST(ThreadPageReplies, AReportAnswerCarriesTheVerificationCodeItAsksFor) {
    auto report = dataOf<ZQCAccusationIDL>(decodeReply(303113, "zqclient.ComplaintPost.ComplaintPostResIdl", R"(
        error { errorno: 0 }
        data { post_id: 9 info { need_vcode: 1 vcode_pic_url: "http://v.example.com/c" vcode_md5: "m" vcode_type: 4 } })"));
    // The code's fields lie one level down, in data's info block, which becomes vCodeItem. The
    // short-circuit keeps a null report from being dereferenced.
    ASSERT_TRUE(report && report->vCodeItem);
    EXPECT_EQ(report->vCodeItem->needVCode, "1");
    EXPECT_EQ(report->vCodeItem->vCodePicUrl, "http://v.example.com/c");
    EXPECT_EQ(report->vCodeItem->vCodeMd5, "m");
    EXPECT_EQ(report->vCodeItem->vCodeType, "4");
}

TEST(ThreadPageReplies, TheFeaturedPageKeepsItsOrderAndLongIds) {
    // The days come as 20 then 10 and the second day's threads as y then z, so a changed order at
    // either level shows up.
    auto page = dataOf<ZQCChoicenessIDL>(decodeReply(307001, "zqclient.FineFrsPage.FineFrsPageResIdl", R"(
        data {
          fine_banner { ftid: 9000000001 title: "b" pic_url: "http://p.example.com/b.jpg" link_url: "" type: 3 }
          everyday_thread { show_time: 20 fine_thread_list { ftid: 9000000002 title: "x" thumbnail: "t1" thumbnail: "t2"
                                                             zansum: 5 threadsnum: 6 fromfname: "摄影" forder: 1
                                                             forumid: 12 thread_type: 2 } }
          everyday_thread { show_time: 10 fine_thread_list { title: "y" } fine_thread_list { title: "z" } }
          has_more: 1
          tag_list: "风景" tag_list: "人像"
          hot_thread { thread_id: 41 forum_id: 12 forum_name: "摄影" title: "h" reply_num: 3 zan_num: 2 is_good: 1
                       pics { small_pic: "s" big_pic: "b" water_pic: "w" } create_time: 99 }
        })"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->hasMore, "1");
    ASSERT_TRUE(page->tagArr);
    ASSERT_EQ(page->tagArr->count(), 2u);
    // Tags are plain strings in the array, not items, so they are read with stringOr and not
    // through elements.
    EXPECT_EQ((*page->tagArr)[0].stringOr(), "风景");
    EXPECT_EQ((*page->tagArr)[1].stringOr(), "人像");
    const auto banners = elements<ZQCChoicenessBannerIDL>(page->bannerArr);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->titleId, "9000000001");
    EXPECT_EQ(banners[0]->picUrl, "http://p.example.com/b.jpg");
    const auto days = elements<ZQCChoicenessListIDL>(page->choicenessArr);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0]->showTime, "20");
    EXPECT_EQ(days[1]->showTime, "10");
    // Each day holds its own choicenessArr of threads, while the page's array of the same name
    // holds the days.
    const auto first = elements<ZQCChoicenessItem>(days[0]->choicenessArr);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->titleId, "9000000002") << "a featured id above 2^31 keeps its value";
    EXPECT_EQ(first[0]->zanSum, "5");
    EXPECT_EQ(first[0]->threadSnum, "6");
    EXPECT_EQ(first[0]->fromFname, "摄影");
    EXPECT_EQ(first[0]->forder, "1");
    ASSERT_TRUE(first[0]->thumbnailArr);
    EXPECT_EQ(first[0]->thumbnailArr->count(), 2u);
    std::vector<std::string> second;
    for (const auto& card : elements<ZQCChoicenessItem>(days[1]->choicenessArr))
        second.push_back(card->title.value_or(""));
    EXPECT_EQ(second, (std::vector<std::string>{"y", "z"}));
    const auto hot = elements<ZQCHotPostItem>(page->hotPostArr);
    ASSERT_EQ(hot.size(), 1u);
    // The item's names differ from the reply's here: reply_num is read as comment and zan_num as
    // zan.
    EXPECT_EQ(hot[0]->threadId, "41");
    EXPECT_EQ(hot[0]->comment, "3");
    EXPECT_EQ(hot[0]->zan, "2");
    EXPECT_EQ(hot[0]->isGood, "1");
    // The pics of a hot thread also land in a member called thumbnailArr, but as items with
    // several sizes; a featured thread's thumbnailArr is filled from a repeated string.
    const auto pics = elements<ZQCHotPostPicItem>(hot[0]->thumbnailArr);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0]->smallPic, "s");
    EXPECT_EQ(pics[0]->bigPic, "b");

    // A page without hot threads, banners or tags is still whole.
    auto bare = dataOf<ZQCChoicenessIDL>(
        decodeReply(307001, "zqclient.FineFrsPage.FineFrsPageResIdl", R"(data { everyday_thread { show_time: 1 } })"));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(!bare->hotPostArr || bare->hotPostArr->empty());
    EXPECT_TRUE(!bare->bannerArr || bare->bannerArr->empty());
}

TEST(ThreadPageReplies, LikesAndUnlikesAreReadForTheirErrorOnly) {
    // std::pair's deduction turns the literals into const char*, so both pairs have one type and
    // can share the list although the names differ in length.
    for (const auto& [cmd, reply] :
         {std::pair{307005, "zqclient.FineZan.FineZanResIdl"}, std::pair{307007, "zqclient.Unlike.UnlikeResIdl"}}) {
        SCOPED_TRACE(cmd);
        auto result = decodeReply(cmd, reply, R"(error { errorno: 110003 errmsg: "e" usermsg: "已赞" })");
        ASSERT_TRUE(result);
        auto error = result->lookup("error").objectAs<ZQCIMErrorItem>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorNum, "110003");
        // errorMsg takes usermsg, the text for the user, and not errmsg, which is "e" here.
        EXPECT_EQ(error->errorMsg, "已赞");
        EXPECT_FALSE(result->lookup("data").object());
    }
    // This reply does carry a filled data block, which shows that the missing item above comes
    // from the command's mapping and not from a reply without data.
    auto unlike = decodeReply(307007, "zqclient.Unlike.UnlikeResIdl", R"(data { thread_id: 41 type: 1 })");
    ASSERT_TRUE(unlike);
    EXPECT_FALSE(unlike->lookup("data").object());
}

} // namespace
