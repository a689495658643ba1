// The floor page's reply rows: the author's name in front of the laid-out
// reply, and the row height that makes room for the reply's time.
#include "app/items/ZQCFloorItem.h"

#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/base/Json.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

base::Value floorElement(std::initializer_list<base::Dictionary::Entry> entries) {
    return base::Value(base::Dictionary::create(entries));
}

class FloorItemTest : public ::testing::Test {
protected:
    FloorItemTest() { resetZQCWindowSizeForTesting(); }
    ~FloorItemTest() override { resetZQCWindowSizeForTesting(); }

    std::shared_ptr<ZQRichTextVO> laidOut(const ZQCRichTextElements& elements) {
        return facade_->richTextVOWithArray(elements, 300, 0, 28, true);
    }

    std::shared_ptr<ZQRichTextDataParser> facade_ = ZQRichTextDataParser::create();
};

TEST_F(FloorItemTest, TheAuthorsNameLeadsTheReplyAndTheElementsMoveBehindIt) {
    ZQCFloorItem reply;
    reply.authorInfo = std::make_shared<ZQCUserItem>();
    reply.authorInfo->uNameShow = "小明：";
    reply.iRichTextVO = laidOut({{floorElement({{"type", 0}, {"text", "看"}}), {}},
                                 {floorElement({{"type", 1}, {"text", "l"}, {"link", "http://l.example.com"}}), {}},
                                 {floorElement({{"type", 10}, {"voice_md5", "m"}, {"during_time", "3000"}}), {}}});
    const std::string before = reply.iRichTextVO->attributedString.text();
    reply.createAttributedString();
    const auto& text = reply.iRichTextVO->attributedString;
    EXPECT_EQ(text.text(), "小明：" + before);
    const auto& name = text.attributesAt(0);
    EXPECT_EQ(name.foregroundColor, ui::Color::hex(0x3C85E0));
    EXPECT_EQ(name.font, ui::Font::systemFont(12));

    // The link's data and the voice clip's record now point behind the name
    // (3 UTF-16 units): the link at 4, the clip's block at 6.
    const auto link = base::Json::parse(*text.attributesAt(4).customValue(kZQCoreTextDataAttributes)->string());
    EXPECT_EQ(link.dictionary()->get("location").int64Value(), 4);
    ASSERT_EQ(reply.iRichTextVO->iVoiceArray.size(), 1u);
    EXPECT_EQ(reply.iRichTextVO->iVoiceArray[0]->get("location").int64Value(), 6);

    // Without an author the name is empty and nothing moves; without a
    // laid-out reply nothing happens.
    ZQCFloorItem anonymous;
    anonymous.iRichTextVO = laidOut({{floorElement({{"type", 1}, {"text", "l"}, {"link", "u"}}), {}}});
    anonymous.createAttributedString();
    EXPECT_EQ(anonymous.iRichTextVO->attributedString.text(), "l");
    EXPECT_EQ(
        zqtest::jsonDictionary(
            *anonymous.iRichTextVO->attributedString.attributesAt(0).customValue(kZQCoreTextDataAttributes)->string())
            ->get("location")
            .int64Value(),
        0);
    ZQCFloorItem empty;
    empty.createAttributedString();
    EXPECT_FALSE(empty.iRichTextVO);
}

TEST_F(FloorItemTest, TheRowGrowsWhenTheTimeDoesNotFitBehindTheLastLine) {
    ASSERT_EQ(getZQCScreenWidth(), 768);
    // "12" at 12 points is 12 wide and 12 high with the fixed metrics, so a
    // need of 699 (12 + last line + 12) passes 768 - 70.
    struct Case {
        double lastLine;
        bool manager;
        bool own;
        double height;
    };
    const Case kCases[] = {
        {675, false, false, 112},                          // need 699: the time's height more
        {674, false, false, 100},                          // need 698: fits
        {650, true, false, 126},                           // need 674 and the button's 27 pass 700
        {649, true, false, 100},  {650, false, true, 126}, // the user's own reply has the button too
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.lastLine);
        ZQCFloorItem reply;
        reply.cellHeight = 100;
        reply.iReplayTime = "12";
        reply.isCurrentUserAuthor = c.own;
        reply.iRichTextVO = std::make_shared<ZQRichTextVO>();
        reply.iRichTextVO->lastLineWidth = c.lastLine;
        EXPECT_EQ(reply.calculateCellHeight(reply, c.manager), c.height);
    }
}

} // namespace
