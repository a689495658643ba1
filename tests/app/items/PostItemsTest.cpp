/*
 * Checks the items behind a thread's floors: filling from JSON, completing authors, bubble
 * geometry and picture addresses. The fill test runs a table through a shared helper, after
 * markers in the expected JSON have been swapped for the fields that a filled item prints even
 * when the reply lacks them. The author tests use a fixture whose user map is handed to a floor,
 * which passes it on to its replies and added posts. The last two tests set fields directly and
 * check values computed from them, so no reply is parsed there.
 */
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCMediaItem.h"
#include "app/media/ZQCImageService.h"
#include "app/utils/ZQCWindowSize.h"

#include <gtest/gtest.h>

namespace {

using zqtest::kUserScalars;

// Replaces each "$USER" marker with the shared user fields. The search restarts at the beginning
// after a replacement, so the inserted text must not contain "$USER" itself, or the loop would not
// end.
std::string withUserScalars(std::string text) {
    for (size_t at = text.find("$USER"); at != std::string::npos; at = text.find("$USER"))
        text.replace(at, 5, kUserScalars);
    return text;
}

// Fields of a floor that are printed with their defaults although the reply does not set them. A
// new plain flag or number on the floor item that appears in the printed tree has to be added here
// too.
constexpr const char* kCellScalars =
    R"("isFloorOwner": false, "isDisPlayFloor": false, "isFavoriate": false, "currentUsrIsFloorOwner": false,
       "isCurrentUserAuthor": false, "needRefresh": false, "moreFloorShouldDisplay": false, "topPostFlag": 0,
       "isFinePost": false, "isLivePost": false, "isActivity": false)";

TEST(PostItems, FillEveryFieldFromItsKeyPath) {
    // Scalars come back as text (9001 becomes "9001"), while contentArray keeps its raw JSON, so
    // its type stays the number 0. Replies and added posts sit under a doubled key, such as
    // sub_post_list inside sub_post_list. The location item prints showLocation as true although
    // the reply has no such key.
    static const zqtest::FillCase kCases[] = {
        {"floor", "ZQCPBCellItem",
         R"({"id": 9001, "floor": 2, "time": 1400000000, "sub_post_number": 1,
             "author": {"id": 7, "name_show": "A"}, "author_id": 7,
             "lbs_info": {"lat": "39.9", "lng": "116.3", "name": "n", "addr": "a", "sn": "s"},
             "content": [{"type": 0, "text": "hi"}],
             "sub_post_list": {"sub_post_list": [{"id": 9101, "author_id": 8, "author": {"id": 8}, "time": 1400000100,
                                                  "content": [{"type": 0, "text": "re"}]}]},
             "bimg_url": "http://b.example/b.png", "ios_bimg_format": "30_84_25_90_152",
             "add_post_list": {"add_post_list": [{"id": 9201, "author_id": 7}]},
             "tail_info": {"tail_type": 1, "icon_url": "i", "icon_link": "l", "content": "c"},
             "signature": {"signature_id": 3, "fontKeyName": "f", "fontColor": "3C85E0",
                           "content": [{"type": 0, "text": "sig"}]}})",
         R"({"@class": "ZQCPBCellItem", "iPostID": "9001", "iFloorNum": "2", "iTime": "1400000000",
             "iReplayNum": "1", "authorInfo": {"@class": "ZQCUserItem", "uID": "7", "uNameShow": "A", $USER},
             "uIdAuthor": "7",
             "locationItem": {"@class": "ZQCLocationItem", "lat": "39.9", "lng": "116.3", "name": "n", "addr": "a",
                              "sn": "s", "isChecked": false, "showLocation": true},
             "contentArray": [{"type": 0, "text": "hi"}],
             "replyFloorArray": [{"@class": "ZQCFloorItem", "iFloorId": "9101", "uIdAuthor": "8",
                                  "authorInfo": {"@class": "ZQCUserItem", "uID": "8", $USER},
                                  "iReplayTime": "1400000100", "contentArray": [{"type": 0, "text": "re"}],
                                  "isFloorOwner": false, "isCurrentUserAuthor": false}],
             "bimg_url": "http://b.example/b.png", "bimg_format": "30_84_25_90_152",
             "addPostList": [{"@class": "ZQCFloorItem", "iFloorId": "9201", "uIdAuthor": "7",
                              "isFloorOwner": false, "isCurrentUserAuthor": false}],
             "tailInfoItem": {"@class": "ZQCPBTailInfoItem", "tailType": "1", "iconURL": "i", "iconLink": "l",
                              "content": "c"},
             "signatureItem": {"@class": "ZQCPBSignatureItem", "signatureID": "3", "fontKeyName": "f",
                               "fontColor": "3C85E0", "contentArray": [{"type": 0, "text": "sig"}]},
             $CELL})"},
        {"append state", "ZQCPBAddPostItem",
         R"({"create_time": 1, "post_id": 2, "already_count": 1, "total_count": 3, "last_addition_content": "c",
             "last_addition_time": 4, "warn_msg": "w"})",
         R"({"@class": "ZQCPBAddPostItem", "createTime": "1", "postID": "2", "alreadyCount": "1", "totalCount": "3",
             "lastAdditionContent": "c", "lastAdditionTime": "4", "warnMsg": "w"})"},
        {"news link", "ZQCPBNewsInfoItem", R"({"news_link": "l", "summary": "s", "position": 1})",
         R"({"@class": "ZQCPBNewsInfoItem", "newsLink": "l", "summary": "s", "position": "1"})"},
        {"media", "ZQCMediaItem", R"({"type": 3, "small_pic": "s", "water_pic": "w", "big_pic": "b"})",
         R"({"@class": "ZQCMediaItem", "type": "3", "smallPic": "s", "waterPic": "w", "bigPic": "b"})"},
        {"abstract part", "ZQCAbstractItem", R"({"type": 0, "text": "t"})",
         R"({"@class": "ZQCAbstractItem", "type": "0", "text": "t"})"},
        {"picture conversion", "ZQCPictureArrayItem", R"({"pics": [{"url": "u", "pid": 5}]})",
         R"({"@class": "ZQCPictureArrayItem", "pictures": [{"@class": "ZQCPictureItem", "url": "u", "pid": "5"}]})"},
        {"post check", "ZQCPostStateIDL", R"({"postState": 1, "forumId": 2, "quoteId": 3, "repostId": 4})",
         R"({"@class": "ZQCPostStateIDL", "postState": "1", "forumId": "2", "quoteId": "3", "repostId": "4"})"},
    };
    // The helper hands over the expected text of a row and gets back the expanded text. Rows
    // without markers pass through unchanged.
    zqtest::expectFills(kCases, [](std::string expected) {
        expected = withUserScalars(std::move(expected));
        // One replacement is enough because "$CELL" occurs at most once in a row; the 5 is the
        // length of the marker.
        if (auto at = expected.find("$CELL"); at != std::string::npos)
            expected.replace(at, 5, kCellScalars);
        return expected;
    });
}

// Supplies a map from user id text to user item, the form in which floors look up authors by their
// author id.
class PostUserMapTest : public testing::Test {
protected:
    // Sets only the id and the display name, enough to tell from the name whether an author came
    // from the map or from the reply.
    static std::shared_ptr<ZQCUserItem> user(const char* id, const char* name) {
        auto item = std::make_shared<ZQCUserItem>();
        item->uID = id;
        item->uNameShow = name;
        return item;
    }

    std::shared_ptr<base::Dictionary> map_ =
        base::Dictionary::create({{"7", base::Value(user("7", "seven"))}, {"8", base::Value(user("8", "eight"))}});
};

TEST_F(PostUserMapTest, CompletesMissingAuthorsOfTheFloorAndItsReplies) {
    // The floor has an author without an id, which counts as missing and is replaced by user 7.
    // The three replies cover an id found in the map (8), an id the map lacks (9), and an author
    // who already has id 1 although author_id says 7.
    auto floor = ZQCBaseItem::initWithData<ZQCPBCellItem>(zqtest::json(R"({
        "author_id": 7, "author": {"name_show": "no id"},
        "sub_post_list": {"sub_post_list": [{"author_id": 8}, {"author_id": 9}, {"author_id": 7, "author": {"id": 1}}]},
        "add_post_list": {"add_post_list": [{"author_id": 7}]}})"));
    floor->setUserInfoMap(map_);

    EXPECT_EQ(floor->authorInfo->uNameShow, "seven");
    auto reply = [&](size_t i) {
        return (*floor->replyFloorArray)[i].objectAs<ZQCFloorItem>();
    };
    EXPECT_EQ(reply(0)->authorInfo->uNameShow, "eight");
    // An id that is not in the map leaves the author null, so code reading a reply's author has to
    // allow for that.
    EXPECT_EQ(reply(1)->authorInfo, nullptr);
    // An author that carries its own id wins over the map, even when author_id points to a
    // different user.
    EXPECT_EQ(reply(2)->authorInfo->uID, "1");
    EXPECT_EQ((*floor->addPostList)[0].objectAs<ZQCFloorItem>()->authorInfo->uNameShow, "seven");
}

TEST_F(PostUserMapTest, KeepsAnAuthorWithAnIdAndIgnoresTheSameMapTwice) {
    // The author and the map entry share id 7 but differ in name, so the name shows which of the
    // two was kept.
    auto floor = ZQCBaseItem::initWithData<ZQCPBCellItem>(
        zqtest::json(R"({"author_id": 7, "author": {"id": 7, "name_show": "own"}})"));
    floor->setUserInfoMap(map_);
    EXPECT_EQ(floor->authorInfo->uNameShow, "own");

    auto unknown = ZQCBaseItem::initWithData<ZQCPBCellItem>(zqtest::json(R"({"author_id": 5})"));
    unknown->setUserInfoMap(map_);
    EXPECT_EQ(unknown->authorInfo, nullptr);
    // Puts an author in place between two calls with the same map object; the second call must
    // leave it alone.
    unknown->authorInfo = user("", "changed");
    unknown->setUserInfoMap(map_);
    EXPECT_EQ(unknown->authorInfo->uNameShow, "changed");
}

TEST(PostItems, BubbleInsetsMinimumHeightAndStretchCapsFromTheFormat) {
    struct Case {
        const char* name;
        const char* url;
        const char* format;
        bool bubble;
        ui::EdgeInsets content; // top, left, bottom, right
        int64_t minHeight;
        ui::EdgeInsets caps; // left and bottom only
    };
    // The format lists top, bottom, left, right and minimum height, then optionally the bottom and
    // left caps, in doubled units. So 30_84_25_90_152 gives insets 15, 12.5, 42, 45 in top, left,
    // bottom, right order and a height of 76. A five-number form has no caps of its own and takes
    // them from a table; if the table lacks it, there is no bubble. Without a usable minimum
    // height the result is top plus bottom plus 30: 5 + 10 + 30 = 45.
    static const Case kCases[] = {
        {"short form the table knows", "b", "30_84_25_90_152", true, {15, 12.5, 42, 45}, 76, {0, 145, 50, 0}},
        {"full form the table does not know",
         "b",
         "20_40_60_80_100_120_140",
         true,
         {10, 30, 20, 40},
         50,
         {0, 70, 60, 0}},
        {"short form the table lacks", "b", "20_40_60_80_100", false, {}, 0, {}},
        {"no picture", "", "30_84_25_90_152", false, {}, 0, {0, 145, 50, 0}},
        {"values below 1 and not numbers count 0", "b", "0_-4_x__0_8_9", true, {0, 0, 0, 0}, 30, {0, 4.5, 4, 0}},
        {"no minimum height falls back to the insets",
         "b",
         "10_20_30_40__8_9",
         true,
         {5, 15, 10, 20},
         45,
         {0, 4.5, 4, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCPBCellItem floor;
        floor.bimg_url = c.url;
        floor.bimg_format = c.format;
        EXPECT_EQ(floor.isHavingBubbleImg(), c.bubble);
        EXPECT_EQ(floor.getBubbleImg(), c.content);
        EXPECT_EQ(floor.getBubbleImgMinHeight(), c.minHeight);
        // The caps depend on the format alone, which is why the row without a picture still
        // expects 145 and 50 while its content insets are zero.
        EXPECT_EQ(ZQCPBCellItem::getBubbleImgLeftAndBottomInset(c.format, true), c.caps);
        // With false as the second argument the caps are zero, even for a format that has them.
        EXPECT_EQ(ZQCPBCellItem::getBubbleImgLeftAndBottomInset(c.format, false), ui::EdgeInsets{});
    }
    EXPECT_EQ(ZQCPBCellItem::getBubbleImgLeftAndBottomInset(std::nullopt, true), ui::EdgeInsets{});
    EXPECT_EQ(ZQCPBCellItem::getBubbleImgCommonWidth(), getZQCScreenWidth() - 30);
}

TEST(PostItems, SmallPictureAddressDoublesTheBoxButCapsTallBoxes) {
    ZQCMediaItem media;
    // A big picture that was never set and one that is empty both give no address, so callers must
    // handle the missing value.
    EXPECT_EQ(media.getSmallImageURLWithWidth(50, 50), std::nullopt);
    media.bigPic = "";
    EXPECT_EQ(media.getSmallImageURLWithWidth(50, 50), std::nullopt);
    media.bigPic = "http://p.example.com/a b.jpg?x=1&y=2";
    // The picture address is percent-encoded as a whole. Its own "&y=2" would otherwise read as a
    // further parameter of the proxy address.
    const std::string prefix =
        ZQCImageService::imageProxyPrefix() + "http%3A%2F%2Fp.example.com%2Fa%20b.jpg%3Fx%3D1%26y%3D2";
    // Quality is read from the shared service rather than written as a number, so the expected
    // address follows the current setting.
    const std::string quality = "&qulity=" + std::to_string(ZQCImageService::sharedInstance()->imageQuality());
    // Both sides of the box are doubled: 60 by 99 asks for 120 by 198. One point more in height
    // changes the rule, and a height of 100 asks for 1600 instead of 200.
    EXPECT_EQ(media.getSmallImageURLWithWidth(60, 99), prefix + "&width=120&height=198" + quality + "&first_gif=1");
    EXPECT_EQ(media.getSmallImageURLWithWidth(60, 100), prefix + "&width=120&height=1600" + quality + "&first_gif=1");
}

} // namespace
