/*
 * Checks what a ZQCPBModel works out for the floors of an answer while handling it: text widths
 * and fonts, the author line of replies, marks for the owner and the stored floor, and the picture
 * list for the photo browser. A test changes the items of a page first and then passes it to
 * prepared(). The model fills in those same objects, so the test can read the results from the
 * pointers it kept. Settings and login are read from shared state during that call and must be set
 * before it.
 */
#include "app/thread/ThreadTestSupport.h"

#include "app/database/NoticeConfig.h"
#include "app/items/ZQCPBSignatureItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/settings/SettingsTestHome.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/TestLogin.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/TextEngineScope.h"
#include "platform/ui/text/FixedTextEngine.h"

#include <gtest/gtest.h>

namespace {

using threadtest::answer;
using threadtest::floor;

// The size is text of the form "width,height", as the model parses it. One CDN address is written
// under both CDN keys, and an empty one counts as having none.
std::shared_ptr<base::Dictionary> picture(const std::string& url, const std::string& size, const std::string& cdn = "",
                                          const std::string& imgtype = "0") {
    auto element = base::Dictionary::create(
        {{"url", url}, {"originPicSize", size}, {"cdn_big_pic", cdn}, {"cdn_pic_url", cdn}, {"imgtype", imgtype}});
    return element;
}

// Joins the addresses with single blanks and no trailing one, so an empty list compares equal to
// "".
std::string urls(const base::Array& records) {
    std::string out;
    for (const auto& entry : records) {
        const auto record = entry.dictionaryView();
        const base::Value& url = record->lookup("url");
        out += (out.empty() ? "" : " ") + url.stringOr();
    }
    return out;
}

// Without a name the reply gets no authorInfo at all, which is how the "no shown name" case
// arises. The author id is set independently, so either can be missing alone.
std::shared_ptr<ZQCFloorItem> reply(const std::string& id, const std::optional<std::string>& author,
                                    const std::optional<std::string>& name, const std::string& text) {
    auto item = std::make_shared<ZQCFloorItem>();
    item->iFloorId = id;
    item->uIdAuthor = author;
    item->iReplayTime = "1700000000";
    if (name) {
        item->authorInfo = std::make_shared<ZQCUserItem>();
        item->authorInfo->uNameShow = name;
    }
    item->contentArray = base::Array::create({base::Value(base::Dictionary::create({{"type", "0"}, {"text", text}}))});
    return item;
}

class ZQCPBModelFloorsTest : public ::testing::Test {
protected:
    // Replaces the whole notice configuration, so both values are given each time. It has to run
    // before prepared(), since fonts and picture display are settled when the page is laid out.
    void setNotice(int32_t picStatus, int32_t fontType) {
        auto notice = std::make_shared<NoticeConfig>();
        notice->noticePicStatus = picStatus;
        notice->noticePBFontType = fontType;
        ZQCSyncSettings::getInstance()->noticeConfig = notice;
    }

    std::shared_ptr<ZQCPBModel> prepared(const std::shared_ptr<ZQCPBListItem>& page) {
        auto model = ZQCPBModel::create();
        model->handleDataCore(page);
        return model;
    }

    zqtest::SettingsTestHome home_;
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
    // Expected widths are stated relative to the screen, so the tests hold for whatever size it
    // reports.
    const double width_ = static_cast<double>(ZQCScreenWidth());
};

// On a screen 375 points wide the first floor gets 345 points of text, another floor 305, and the
// floor with the bubble 305 - 10 - 12 = 283. The signature lies outside the bubble and keeps 305.
TEST_F(ZQCPBModelFloorsTest, TheFirstFloorIsLaidOutFortyPointsWider) {
    auto page = answer("1 2");
    auto bubbled = floor("3");
    // Insets top, bottom, left, right are halved: left 10, right 12.
    bubbled->bimg_url = "https://img.example.com/bubble.png";
    bubbled->bimg_format = "20_20_20_24_100_10_10";
    bubbled->signatureItem = std::make_shared<ZQCPBSignatureItem>();
    bubbled->signatureItem->contentArray =
        base::Array::create({base::Value(base::Dictionary::create({{"type", "0"}, {"text", "签名"}}))});
    // Appended as the third post; once floor 1 has left the list, it is at index 1 there.
    page->items->add(base::Value(bubbled));
    auto model = prepared(page);
    const auto& list = model->pbListItem();

    struct Case {
        const char* name;
        std::shared_ptr<ZQCPBCellItem> item;
        double textWidth;
    };
    const Case kCases[] = {
        {"first floor", list->firstLoorItem, width_ - 30},
        {"other floor", (*list->items)[0].objectAs<ZQCPBCellItem>(), width_ - 70},
        {"bubble less its insets", (*list->items)[1].objectAs<ZQCPBCellItem>(), width_ - 70 - 22},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The item and its text are checked before use, because a null pointer here would end the
        // whole test program and not just this test.
        ASSERT_TRUE(c.item && c.item->iRichTextVO);
        EXPECT_DOUBLE_EQ(c.item->iRichTextVO->richTextWidth, c.textWidth);
        EXPECT_GT(c.item->iRichTextVO->richTextHight, 0) << "measured on arrival";
        ASSERT_TRUE(c.item->topViewItem);
        EXPECT_EQ(c.item->topViewItem->nameShow, "楼主");
        EXPECT_EQ(c.item->topViewItem->iFloorNum, c.item->iFloorNum);
    }
    ASSERT_TRUE(bubbled->iSignatureRichTextVO);
    EXPECT_DOUBLE_EQ(bubbled->iSignatureRichTextVO->richTextWidth, width_ - 70) << "not reduced by the bubble";
    EXPECT_TRUE(list->firstLoorItem->contentArray) << "the first floor keeps its content";
    EXPECT_FALSE(bubbled->contentArray) << "other floors drop theirs";
}

// The starter's name is followed by a wider run of blanks than another user's, which is the room
// the badge is drawn in. A reply whose author id equals the thread's, 7 here, counts as the
// starter's.
TEST_F(ZQCPBModelFloorsTest, RepliesInsideAFloorNameTheirAuthorAndLeaveRoomForTheBadge) {
    struct Case {
        const char* name;
        std::optional<std::string> author;
        std::optional<std::string> shownName;
        std::string startsWith;
    };
    const Case kCases[] = {
        {"the thread starter", "7", "楼主", "楼主         : "},
        {"another user", "8", "路人", "路人 : "},
        // No mention without a name: the text starts at the separator.
        {"no shown name", "8", std::nullopt, ": "},
        {"no author id", std::nullopt, "路人", ": "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto page = answer("1 2");
        // Index 1 is floor 2 at this point, because floor 1 is still in the page until the model
        // handles it.
        auto item = (*page->items)[1].objectAs<ZQCPBCellItem>();
        auto r = reply("50", c.author, c.shownName, "回复内容");
        item->replyFloorArray = base::Array::create({base::Value(r)});
        // The returned model is dropped at once. The reply survives through r and already carries
        // its laid-out text.
        prepared(page);
        ASSERT_TRUE(r->iRichTextVO);
        const std::string& text = r->iRichTextVO->attributedString.text();
        // Both sides count bytes of UTF-8, so the prefix comparison holds for Chinese names as
        // well.
        EXPECT_EQ(text.substr(0, c.startsWith.size()), c.startsWith) << text;
        // The 12 points are the space a reply's cell adds to the height of its text.
        EXPECT_DOUBLE_EQ(r->cellHeight, r->iRichTextVO->richTextHight + 12);
        EXPECT_EQ(r->iRichTextVO->richTextFont, 14);
        EXPECT_DOUBLE_EQ(r->iRichTextVO->richTextWidth, width_ - 70);
        // An absent author id compares unequal to "7", so a reply without one is never taken for
        // the starter's.
        EXPECT_EQ(r->isFloorOwner, c.author == std::optional<std::string>("7"));
    }
}

TEST_F(ZQCPBModelFloorsTest, TheTextSizeSettingSetsTheFloorFontButNotTheReplies) {
    struct Case {
        int32_t setting;
        int64_t floorSize;
    };
    // The setting is a choice and not a scale: 3 gives the smallest font, 14, and 0 gives 15. The
    // replies stay at 14 throughout.
    const Case kCases[] = {{0, 15}, {1, 16}, {2, 18}, {3, 14}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.setting);
        setNotice(0, c.setting);
        auto page = answer("1 2");
        auto item = (*page->items)[1].objectAs<ZQCPBCellItem>();
        auto r = reply("50", "8", "路人", "回复");
        item->replyFloorArray = base::Array::create({base::Value(r)});
        prepared(page);
        EXPECT_EQ(item->iRichTextVO->richTextFont, c.floorSize);
        EXPECT_EQ(r->iRichTextVO->richTextFont, 14);
    }
}

// Picture status 1 turns pictures off for the floor itself, while the post appended to it ignores
// the setting. The appended post also drops its content after layout, although it hangs on the
// first floor, which keeps its own.
TEST_F(ZQCPBModelFloorsTest, WithPicturesOffOnlyTheAppendedPostsShowPictures) {
    setNotice(1, 0);
    auto page = answer("1 2");
    auto first = (*page->items)[0].objectAs<ZQCPBCellItem>();
    auto appended = reply("60", "7", "楼主", "补充");
    first->addPostList = base::Array::create({base::Value(appended)});
    prepared(page);
    EXPECT_FALSE(first->iRichTextVO->isDisPic);
    ASSERT_TRUE(appended->iRichTextVO);
    EXPECT_TRUE(appended->iRichTextVO->isDisPic);
    EXPECT_FALSE(appended->contentArray);
    EXPECT_GT(appended->cellHeight, 0);
}

// A picture is taken if its size has two parts, its width is at least 80 and its type is not 1.
// "79,500" fails on width alone, however tall it is.
TEST_F(ZQCPBModelFloorsTest, ThePhotoBrowserListTakesLargePicturesOnce) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<base::Dictionary>> shown;
        std::vector<std::shared_ptr<base::Dictionary>> added;
        bool isPre;
        const char* after;
    };
    // For pictures above the list the model walks from the last to the first and puts each in
    // front: b, then a before it, reads "a b". In the repeat case b is added, a is already known
    // and ends the call, so c is not reached.
    const Case kCases[] = {
        {"large pictures in order", {}, {picture("a", "80,80"), picture("b", "500,300")}, false, "a b"},
        {"above the list, last first", {}, {picture("a", "80,80"), picture("b", "500,300")}, true, "a b"},
        {"narrower than 80", {}, {picture("a", "79,500")}, false, ""},
        {"not a size", {}, {picture("a", "500")}, false, ""},
        {"a picture of type 1", {}, {picture("a", "500,500", "", "1")}, false, ""},
        {"a repeat ends the call",
         {picture("a", "500,500")},
         {picture("b", "500,500"), picture("a", "500,500"), picture("c", "500,500")},
         false,
         "a b"},
        // Pictures without CDN addresses are not repeats of each other.
        {"empty addresses are no repeat", {picture("a", "500,500")}, {picture("b", "500,500")}, false, "a b"},
        {"same CDN address", {picture("a", "500,500", "cdn1")}, {picture("b", "500,500", "cdn1")}, false, "a"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = ZQCPBModel::create();
        // Fills the list through the same method, so the repeats are judged against records the
        // model made itself.
        model->addPBImageUrlWithImageArray(c.shown, false, false);
        model->addPBImageUrlWithImageArray(c.added, c.isPre, false);
        EXPECT_EQ(urls(*model->pbBigImageUrls()), c.after);
    }
}

TEST_F(ZQCPBModelFloorsTest, APictureRecordCarriesItsAddressesAndSize) {
    auto model = ZQCPBModel::create();
    auto element = picture("https://img.example.com/1.jpg", "640,480", "https://cdn.example.com/1.jpg");
    // The last argument marks pictures of an appended post and comes back as isAppend "1".
    model->addPBImageUrlWithImageArray({element}, false, true);
    ASSERT_EQ(model->pbBigImageUrls()->count(), 1u);
    const auto record = (*model->pbBigImageUrls())[0].dictionaryView();
    EXPECT_EQ(record->lookup("url").stringOr(), "https://img.example.com/1.jpg");
    EXPECT_EQ(record->lookup("cdn_url").stringOr(), "https://cdn.example.com/1.jpg");
    // Equal to cdn_url here because picture() stores one address under both source keys.
    EXPECT_EQ(record->lookup("cdn_pb_pic_url").stringOr(), "https://cdn.example.com/1.jpg");
    EXPECT_EQ(record->lookup("isAppend").stringOr(), "1");
    EXPECT_EQ(record->lookup("size").stringOr(), "640,480");
}

// The login is user 7, who also wrote the thread, so the owner marks must all be set. The stored
// floor is matched by its post id: only 3 is marked, and the mark is passed on to its top view.
TEST_F(ZQCPBModelFloorsTest, TheOwnerAndTheStoredFloorAreMarked) {
    zqtest::TestLogin login("7");
    auto page = answer("1 2 3");
    page->favoriateStatus = "1";
    page->favoriatePid = "3";
    auto model = prepared(page);
    auto second = (*model->pbListItem()->items)[0].objectAs<ZQCPBCellItem>();
    auto third = (*model->pbListItem()->items)[1].objectAs<ZQCPBCellItem>();
    EXPECT_TRUE(second->currentUsrIsFloorOwner);
    EXPECT_TRUE(second->isCurrentUserAuthor);
    EXPECT_TRUE(second->isFloorOwner);
    EXPECT_FALSE(second->isFavoriate);
    EXPECT_TRUE(third->isFavoriate);
    EXPECT_TRUE(third->topViewItem->isFavoriate);
}

TEST_F(ZQCPBModelFloorsTest, PostTimeIsLocalMinutes) {
    // The tests run in Asia/Shanghai.
    EXPECT_EQ(ZQCPBModel::convertTimeToYYMMDDHHMMFromat("1700000000"), "2023-11-15 06:13");
}

} // namespace
