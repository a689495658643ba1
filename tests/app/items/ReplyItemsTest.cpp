/*
 * Checks reply notices, a user's own posts, and the like data attached to them. The fill test
 * compares printed trees with JSON whose markers are expanded first. The other tests follow data
 * between items: a notice hands its post fields to its like block, the like block builds likers
 * from a user map, and the notice turns those likers into a sentence. Row height depends on that
 * sentence for like notices and on the content otherwise, and both the sentence and the height are
 * kept once they exist, so the order of calls matters.
 */
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCReplyItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ItemTestSupport.h"
#include "app/utils/ZQCWindowSize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zqtest::kUserScalars;
// Fields a like block prints with their defaults, whatever the reply contains.
constexpr const char* kFavorScalars = R"("type": 0, "needToShowAnimation": false, "isLocallyChanged": false)";

// Expands both markers wherever they occur. Each search starts again from the beginning, so a
// replacement must not contain its own marker, or the loop would never finish.
std::string expand(std::string text) {
    for (auto [mark, with] : {std::pair{"$USER", kUserScalars}, std::pair{"$FAVOR", kFavorScalars}}) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, std::string(mark).size(), with);
    }
    return text;
}

TEST(ReplyItems, FillEveryFieldFromItsKeyPath) {
    struct Case {
        const char* name;
        const char* itemClass;
        const char* reply;
        const char* expected;
    };
    // In the first row the like block has no post fields in the reply; its postId, threadId and
    // postTitle are taken from the surrounding notice. Its count and id list stay numbers, unlike
    // the notice's own values, which become text. In the second row reply_num fills two fields,
    // threadPostNum and replyCount, and post_type "1" turns into the number 1. The last row shows
    // that a like block has an empty liker list, not a missing one, when the reply names nobody.
    static const Case kCases[] = {
        {"like notice whose block has its own post id", "ZQCReplyItem",
         R"({"fname": "f", "is_floor": 0, "thread_id": 11, "post_id": 22, "quote_content": "q", "quote_pid": 33,
             "quote_user": {"id": 1}, "replyer": {"id": 2, "name": "r"}, "title": "t", "content": "c",
             "time": 1400000000, "type": 1, "unread": 1, "item_type": "zan",
             "zan": {"num": 2, "is_liked": 0, "liker_list": [{"id": 5, "name_show": "n"}], "liker_id": [5, 6]}})",
         R"({"@class": "ZQCReplyItem", "fname": "f", "isFloor": "0", "threadID": "11", "postID": "22",
             "quoteContent": "q", "quotePID": "33", "quoteUser": {"@class": "ZQCUserItem", "uID": "1", $USER},
             "replyer": {"@class": "ZQCUserItem", "uID": "2", "uName": "r", $USER}, "title": "t", "content": "c",
             "time": "1400000000", "type": "1", "unread": "1", "item_type": "zan",
             "favorItem": {"@class": "ZQCFavorItem", "favorerCount": 2, "favoredByMyself": 0,
                           "favorerList": [{"@class": "ZQCFavorerItem", "uId": "5", "uNameShow": "n"}],
                           "favorerIdList": [5, 6], "postId": "22", "threadId": "11", "postTitle": "t", $FAVOR},
             "itemSeparatorLocation": 0})"},
        {"user post entry", "ZQCMyPostAndReplyItem",
         R"({"forum_name": "f", "title": "t", "thread_id": 1, "post_id": 2, "create_time": 3, "reply_num": 4,
             "user_name": "u", "user_portrait": "p", "quote": {"post_id": 5, "content": "qc"},
             "content": [{"post_id": 6, "post_type": "1", "create_time": 7,
                          "post_content": [{"type": 0, "text": "x", "link": "l", "src": "s", "un": "who",
                                            "voice_md5": "v", "during_time": 3000}]}],
             "media": [{"type": 3, "big_pic": "b"}], "abstract_thread": [{"type": 0, "text": "a"}]})",
         R"({"@class": "ZQCMyPostAndReplyItem", "barName": "f", "title": "t", "threadId": "1", "postId": "2",
             "postCreateTime": "3", "threadPostNum": "4", "replyCount": "4", "authorName": "u", "authorPortrait": "p",
             "quotePostID": "5", "quoteContent": "qc",
             "replyContent": [{"@class": "ZQCMyReplyItem", "postID": "6", "type": 1, "createTime": "7",
                               "contentArray": [{"@class": "ZQCPostContentItem", "type": "0", "text": "x",
                                                 "link": "l", "src": "s", "un": "who", "voice": "v",
                                                 "duringTime": "3000"}]}],
             "mediaArray": [{"@class": "ZQCMediaItem", "type": "3", "bigPic": "b"}],
             "abstract": [{"@class": "ZQCAbstractItem", "type": "0", "text": "a"}]})"},
        {"praise list", "ZQCPraiseListItem",
         R"({"num": 3, "is_liked": 1, "liker_list": [{"id": 1, "name": "n", "name_show": "N", "portrait": "p",
                                                     "user_type": 2, "is_verify": 0}]})",
         R"({"@class": "ZQCPraiseListItem", "praiseNum": "3", "selfIsPraise": "1",
             "praiseItem": [{"@class": "ZQCPraiseItem", "userID": "1", "userName": "n", "userNameShow": "N",
                             "userPortrait": "p", "userType": "2", "isVerify": "0"}]})"},
        {"empty like block keeps its empty liker list", "ZQCFavorItem", R"({})",
         R"({"@class": "ZQCFavorItem", "favorerList": [], $FAVOR})"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        base::Value actual = zqtest::filledTree(c.itemClass, c.reply);
        EXPECT_EQ(actual, zqtest::json(expand(c.expected))) << actual.description();
    }
}

TEST(ReplyItems, LikeBlockKeepsItsOwnPostFields) {
    auto reply = ZQCBaseItem::initWithData<ZQCReplyItem>(
        zqtest::json(R"({"post_id": "22", "thread_id": "11", "title": "t", "zan": {}})"));
    // Overwrites the post id copied from the notice, so the next setData shows whether an existing
    // value is replaced.
    reply->favorItem->postId = "own";
    // This reply has no like block. The existing block survives, keeps "own" rather than taking
    // 23, and still has the thread id from the first reply.
    reply->setData(zqtest::json(R"({"post_id": "23"})"));
    EXPECT_EQ(reply->favorItem->postId, "own");
    EXPECT_EQ(reply->favorItem->threadId, "11");
}

TEST(ReplyItems, LikeNoticeNamesUpToThreeLikersAndCountsOnlyAboveThree) {
    struct Case {
        const char* name;
        const char* reply;
        std::optional<std::string> text;
    };
    // The count comes from num, not from the length of the list: five likes with four listed
    // prints 5. Only the first three names are used, and a liker without a name leaves a single
    // space in its place. With three likes or fewer the count is left out. No likers, or an item
    // type other than "zan", leaves the text unset.
    static const Case kCases[] = {
        {"one liker", R"({"item_type": "zan", "zan": {"num": 1, "liker_list": [{"name_show": "甲"}]}})",
         "甲赞了你的贴子。"},
        {"three likers", R"({"item_type": "zan", "zan": {"num": 3, "liker_list": [
            {"name_show": "甲"}, {"name_show": "乙"}, {"name_show": "丙"}]}})",
         "甲、乙、丙赞了你的贴子。"},
        {"five likes, four listed", R"({"item_type": "zan", "zan": {"num": 5, "liker_list": [
            {"name_show": "甲"}, {}, {"name_show": "丙"}, {"name_show": "丁"}]}})",
         "甲、 、丙等5人赞了你的贴子。"},
        {"no likers", R"({"item_type": "zan", "zan": {"num": 2, "liker_list": []}})", std::nullopt},
        {"not a like notice", R"({"item_type": "reply", "zan": {"num": 1, "liker_list": [{"name_show": "甲"}]}})",
         std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto reply = ZQCBaseItem::initWithData<ZQCReplyItem>(zqtest::json(c.reply));
        reply->formatZanContent();
        EXPECT_EQ(reply->zanContent, c.text);
    }
    auto reply = ZQCBaseItem::initWithData<ZQCReplyItem>(
        zqtest::json(R"({"item_type": "zan", "zan": {"liker_list": [{"name_show": "甲"}]}})"));
    // Text that is already present is not rebuilt, so code that changes the likers later will not
    // see a new sentence by calling formatZanContent again.
    reply->zanContent = "kept";
    reply->formatZanContent();
    EXPECT_EQ(reply->zanContent, "kept");
}

TEST(ReplyItems, ChatDigestLeavesOutMissingValuesButAlwaysNamesBothUsers) {
    auto reply = ZQCBaseItem::initWithData<ZQCReplyItem>(zqtest::json(
        R"({"is_floor": 1, "thread_id": 11, "post_id": 22, "content": "c", "quote_user": {"id": 3, "name": "q",
            "name_show": "Q", "portrait": "p"}})"));
    // Values the reply lacked, such as the title, have no key at all. The two users are the
    // exception: the missing replyer still appears, as an empty dictionary.
    EXPECT_EQ(base::Value(reply->replyItemPaseToDic()), zqtest::json(R"({
        "is_floor": "1", "content": "c", "thread_id": "11", "post_id": "22",
        "replyer": {}, "quote_user": {"id": "3", "name": "q", "name_show": "Q", "portrait": "p"}})"));
}

TEST(ReplyItems, LikeBlockBuildsLikersFromTheUserMapOnlyWhenTheReplyListedNone) {
    auto user = std::make_shared<ZQCUserItem>();
    // The map's user has different field names from a liker, so the values set here show the
    // mapping: uPortrait becomes portrait, uType becomes userType.
    user->uID = "7";
    user->uNameShow = "seven";
    user->uPortrait = "p7";
    user->uType = base::Number(2);
    user->verifyed = base::Number(1);
    auto map = base::Dictionary::create({{"7", base::Value(user)}});

    // The ids mix a string and a number. User 5 is not in the map and is dropped, while the number
    // 7 matches the text key "7", which leaves one liker.
    auto byIds = ZQCBaseItem::initWithData<ZQCFavorItem>(zqtest::json(R"({"liker_id": ["5", 7]})"));
    byIds->setUserInfoMap(map);
    EXPECT_EQ(zqtest::plainTree(base::Value(byIds->favorerList)), zqtest::json(R"([{"@class": "ZQCFavorerItem",
        "uId": "7", "uNameShow": "seven", "portrait": "p7", "userType": 2, "verifyed": 1}])"));
    // A repeated call must not append user 7 again; by now the list is no longer empty.
    byIds->setUserInfoMap(map);
    EXPECT_EQ(byIds->favorerList->count(), 1u);

    auto listed =
        ZQCBaseItem::initWithData<ZQCFavorItem>(zqtest::json(R"({"liker_list": [{"id": "1"}], "liker_id": ["7"]})"));
    listed->setUserInfoMap(map);
    // Stops the test here on a wrong count, because the next line indexes the first element.
    ASSERT_EQ(listed->favorerList->count(), 1u);
    EXPECT_EQ((*listed->favorerList)[0].objectAs<ZQCFavorerItem>()->uId, "1");
}

TEST(ReplyItems, RowHeightIsTheFixedPartAndUpToFiftyEightPointsOfTextMeasuredOnce) {
    // The fixed-metric engine sets a 16-point line 16 points high and a CJK
    // character 16 points wide; the text may use the screen width less 20.
    const size_t perLine = static_cast<size_t>((getZQCScreenWidth() - 20) / 16);
    // Appends a string each time because the character takes several bytes in UTF-8 and does not
    // fit in the single char that std::string's repeat constructor accepts.
    auto repeated = [](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += "字";
        return text;
    };
    struct Case {
        const char* name;
        std::string content;
        double height;
    };
    // The fixed part is 138 points. Three lines need 48 and stay under the limit of 58, while
    // forty lines would need 640 and are cut to 58, giving 138 + 58 = 196.
    const Case kCases[] = {
        {"one line", repeated(3), 138 + 16},
        {"two lines", repeated(perLine + 1), 138 + 32},
        {"three lines", repeated(2 * perLine + 1), 138 + 48},
        {"a long reply stops at 58 points of text", repeated(40 * perLine), 196},
        {"no text", "", 138},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCReplyItem reply;
        reply.content = c.content;
        EXPECT_EQ(reply.calHeight(), c.height);
        EXPECT_EQ(reply.cellHeight, c.height);
        // Swaps in a text that would measure 196. The old height has to come back, since the first
        // result is stored in cellHeight; this also holds for 138, the result for empty text.
        reply.content = repeated(40 * perLine);
        EXPECT_EQ(reply.calHeight(), c.height) << "measured once";
    }

    auto notice = ZQCBaseItem::initWithData<ZQCReplyItem>(
        zqtest::json(R"({"item_type": "zan", "content": "ignored", "zan": {"num": 1, "liker_list": []}})"));
    EXPECT_EQ(notice->calHeight(), 138) << "a like notice without likers has no text to measure";
    // formatZanContent is not called here: calHeight builds the sentence itself and measures that
    // instead of the content, which the check of zanContent confirms.
    auto liked = ZQCBaseItem::initWithData<ZQCReplyItem>(zqtest::json(
        R"({"item_type": "zan", "content": "ignored", "zan": {"num": 1, "liker_list": [{"name_show": "n"}]}})"));
    EXPECT_EQ(liked->calHeight(), 138 + 16);
    EXPECT_EQ(liked->zanContent, "n赞了你的贴子。");
}

} // namespace
