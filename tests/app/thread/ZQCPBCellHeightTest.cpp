/*
 * Checks the row height of a floor as a sum that can be followed by hand: 60 above the content,
 * the content, 12 below it, then terms for place, tail, signature and replies. Most tests feed
 * pieces whose measurements are preset, so no text layout enters the sum; the last one lays out
 * real text to check font sizes and caching. The font setting lives in a shared settings object,
 * which the fixture resets before and after each test. Heights are cached on the items, so a
 * changed input needs a fresh item.
 */
#include "app/thread/ZQCPBCell.h"

#include "app/database/NoticeConfig.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBSignatureItem.h"
#include "app/items/ZQCPBTailInfoItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/RichTextTestSupport.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/AppTestHome.h"

#include "platform/ui/text/FixedTextEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A laid-out piece whose measurements are set by hand, so the row arithmetic
// can be followed; its height is already cached.
std::shared_ptr<ZQRichTextVO> measuredVO(double height, double width, double lastLine) {
    auto vo = std::make_shared<ZQRichTextVO>();
    vo->richTextHight = height;
    vo->richTextWidth = width;
    vo->lastLineWidth = lastLine;
    return vo;
}

// "3分钟前" in the fixed engine at 12 points: 3.5 em (42 points) wide, 1 em
// high.
constexpr double kTimeHeight = 12;

std::shared_ptr<ZQCFloorItem> reply(double height, double width, double lastLine, bool mine = false) {
    auto item = std::make_shared<ZQCFloorItem>();
    // The height argument is that of the whole reply, and the cell adds 12 to the text, so the
    // text gets the rest: reply(32, ...) holds 20 of text and counts as 32 in the row.
    item->iRichTextVO = measuredVO(height - 12, width, lastLine);
    item->iReplayTime = "3分钟前";
    item->isCurrentUserAuthor = mine;
    return item;
}

class PBCellHeightTest : public zqtest::RichTextTest {
protected:
    // The settings object outlives a single test, so a font setting left by an earlier one would
    // change the content size here.
    PBCellHeightTest() { ZQCSyncSettings::resetForTesting(); }
    ~PBCellHeightTest() override { ZQCSyncSettings::resetForTesting(); }

    zqtest::AppTestHome home_;

    // The plain floor behind most sums: 60 + 40 of content + 12 = 112.
    static std::shared_ptr<ZQCPBCellItem> floor(const std::string& number = "3") {
        auto item = std::make_shared<ZQCPBCellItem>();
        item->iFloorNum = number;
        item->iRichTextVO = measuredVO(40, 600, 100);
        return item;
    }
    // count is the number of replies in hand, total the number the thread reports. They are set
    // apart because the line for more replies depends on both: ten in hand of 25 keeps the line,
    // ten of 10 drops it.
    static void addReplies(ZQCPBCellItem& item, int count, const std::string& total) {
        item.replyFloorArray = base::Array::create();
        for (int i = 0; i < count; ++i)
            item.replyFloorArray->add(reply(32, 600, 100));
        item.iReplayNum = total;
        item.isDisPlayFloor = true;
    }
    static void setFontSetting(int32_t setting) {
        auto notice = std::make_shared<NoticeConfig>();
        notice->noticePBFontType = setting;
        ZQCSyncSettings::getInstance()->noticeConfig = notice;
    }
};

TEST_F(PBCellHeightTest, FloorLinesAddUpOnTheCachedContent) {
    struct Case {
        const char* name;
        void (*prepare)(ZQCPBCellItem&);
        double expected;
    };
    const Case kCases[] = {
        {"content only: 60 + 40 + 12", [](ZQCPBCellItem&) {}, 112},
        {"place line: + 15 + 7", [](ZQCPBCellItem& item) { item.locationItem = std::make_shared<ZQCLocationItem>(); },
         134},
        {"hug tail: + 24", [](ZQCPBCellItem& item) { item.tailInfoItem = std::make_shared<ZQCPBTailInfoItem>(); }, 136},
        {"signature without its own font: its text + 5",
         [](ZQCPBCellItem& item) { item.iSignatureRichTextVO = measuredVO(20, 300, 20); }, 137},
        {"replies not drawn: no reply terms",
         [](ZQCPBCellItem& item) {
             addReplies(item, 2, "2");
             item.isDisPlayFloor = false;
         },
         112},
        {"two replies: both, + 15, no line", [](ZQCPBCellItem& item) { addReplies(item, 2, "2"); }, 112 + 2 * 32 + 15},
        {"five replies: two shown, + 15 + 27", [](ZQCPBCellItem& item) { addReplies(item, 5, "5"); },
         112 + 2 * 32 + 15 + 27},
        {"all replies, 25 in all: ten shown and the line",
         [](ZQCPBCellItem& item) {
             addReplies(item, 10, "25");
             item.moreFloorShouldDisplay = true;
         },
         112 + 10 * 32 + 15 + 27},
        {"all replies, 10 in all: no line",
         [](ZQCPBCellItem& item) {
             addReplies(item, 10, "10");
             item.moreFloorShouldDisplay = true;
         },
         112 + 10 * 32 + 15},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own item, since the first calculation leaves a height in cellHeight
        // that a second one would reuse.
        auto item = floor();
        c.prepare(*item);
        EXPECT_DOUBLE_EQ(ZQCPBCell::calculateCellHeight(*item), c.expected);
        // 100 is 60 + 40 in all the rows, also those with a place line, tail, signature or
        // replies. Those terms and the closing 12 are added on top of the cached part, so they can
        // change without a new layout.
        EXPECT_DOUBLE_EQ(item->cellHeight, 100); // the content part is cached
    }
}

TEST_F(PBCellHeightTest, ReplyTimeAndManagerButtonRoom) {
    struct Case {
        const char* name;
        double lastLine;
        const char* floorNumber;
        const char* forumOwnerType;
        bool mine;
        double extra;
    };
    // Width 200: the time fits behind a last line up to 200 - 42 - 12 = 146;
    // the manager button needs 27 more (less the 2 of slack).
    const Case kCases[] = {
        {"time behind a short line", 100, "3", "", false, 0},
        {"time on a line of its own", 150, "3", "", false, kTimeHeight + 4},
        {"manager: room for the button", 130, "3", "1", false, 30},
        {"manager, still room on the line", 120, "3", "2", false, 0},
        {"own reply: room for the button", 130, "3", "", true, 30},
        {"floor 1 never makes room", 130, "1", "1", false, 0},
        {"nobody with rights", 130, "3", "", false, 0},
    };
    // With the button the limit drops from 146 to 146 - 27 + 2 = 121. A last line of 120 still
    // fits and adds nothing, while 130 would fit the time alone but not the button, and costs 30.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = floor(c.floorNumber);
        item->forumOwnerType = c.forumOwnerType;
        item->replyFloorArray = base::Array::create();
        item->replyFloorArray->add(reply(32, 200, c.lastLine, c.mine));
        item->iReplayNum = "1";
        item->isDisPlayFloor = true;
        // 112 for the floor, 32 for the reply, 15 for the reply block. A last line of 150 is past
        // 146, so the time takes 12 + 4 more and the row comes to 175 instead of 159.
        EXPECT_DOUBLE_EQ(ZQCPBCell::calculateCellHeight(*item), 112 + 32 + c.extra + 15);
    }
}

TEST_F(PBCellHeightTest, BubbleRaisesTheContentToItsMinimum) {
    auto item = floor();
    item->bimg_url = "http://bubble.example.com/b.png";
    // Insets top 10, bottom 10, left 6, right 6; minimum 120 (all halved).
    item->bimg_format = "20_20_12_12_240_30_30";
    // Checked first, because without a recognised bubble the sums below would fail for a less
    // obvious reason.
    ASSERT_TRUE(item->isHavingBubbleImg());
    // The text with its insets makes 10 + 40 + 10 = 60, which is under the minimum, so 120 counts
    // instead and the row is 192 high.
    EXPECT_DOUBLE_EQ(ZQCPBCell::calculateCellHeight(*item), 60 + 120 + 12);
    // A new item, as the first one already holds a cached height. Here 10 + 200 + 10 = 220 is over
    // the minimum, so the insets are added to the text and the row is 292 high.
    auto tall = floor();
    tall->iRichTextVO = measuredVO(200, 600, 100);
    tall->bimg_url = item->bimg_url;
    tall->bimg_format = item->bimg_format;
    EXPECT_DOUBLE_EQ(ZQCPBCell::calculateCellHeight(*tall), 60 + 10 + 200 + 10 + 12);
}

TEST_F(PBCellHeightTest, ContentIsMeasuredOnceInTheSettingsFontAndRepliesAtTwelve) {
    auto parser = ZQRichTextDataParser::sharedZQRichTextDataParser();
    auto text = zqtest::elements({zqtest::element({{"type", 0}, {"text", "今天的照片拍得真好，光线也很柔和"}})});
    struct Case {
        int32_t setting;
        double fontSize;
    };
    // Setting 7 is not one of the three sizes tested beside it and gets the same 16 points as
    // setting 1.
    for (const auto& c : {Case{0, 15}, Case{2, 18}, Case{1, 16}, Case{7, 16}}) {
        SCOPED_TRACE(c.setting);
        setFontSetting(c.setting);
        EXPECT_EQ(ZQCPBCell::contentFontSize(), c.fontSize);
        auto item = floor();
        item->iRichTextVO = parser->richTextVOWithArray(text, 200, 0, 28, true);
        // A second piece from the same text, so that measuring it for the expected value cannot
        // leave a height on the piece the cell is about to measure.
        auto expected = parser->richTextVOWithArray(text, 200, 0, 28, true);
        // The height is narrowed to float before it is compared: EXPECT_DOUBLE_EQ tolerates only a
        // few units in the last place of a double, less than such a rounding can change.
        const double content =
            static_cast<float>(parser->richTextHightWithVO(*expected, ui::Font::systemFont(c.fontSize)));
        EXPECT_DOUBLE_EQ(ZQCPBCell::calculateCellHeight(*item), 60 + content + 12);
        // Cached: a later setting does not lay the floor out again.
        setFontSetting(c.setting == 2 ? 0 : 2);
        // The setting stored in between has another size than the one measured with: 18 points
        // after 15 or 16, and 15 after 18. A new layout would therefore run in a different font.
        EXPECT_DOUBLE_EQ(ZQCPBCell::calculateCellHeight(*item), 60 + content + 12);
    }

    // A reply not measured yet is laid out at 12 points, plus 12.
    auto item = floor();
    // The loop ends with setting 2, which means 18 points for content, so a reply that comes out
    // at 12 points does not follow the setting.
    auto unmeasured = std::make_shared<ZQCFloorItem>();
    unmeasured->iRichTextVO = parser->richTextVOWithArray(text, 600, 0, 28, true);
    unmeasured->iReplayTime = "3分钟前";
    item->replyFloorArray = base::Array::create();
    item->replyFloorArray->add(unmeasured);
    item->iReplayNum = "1";
    item->isDisPlayFloor = true;
    auto expected = parser->richTextVOWithArray(text, 600, 0, 28, true);
    const double replyContent = parser->richTextHightWithVO(*expected, ui::Font::systemFont(12));
    // Called for its side effect: working out the floor also measures its replies and stores the
    // result in their cellHeight.
    ZQCPBCell::calculateCellHeight(*item);
    EXPECT_DOUBLE_EQ(unmeasured->cellHeight, replyContent + 12);
}

} // namespace
