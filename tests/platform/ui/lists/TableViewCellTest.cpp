/*
 * Checks where a table view cell puts its title, detail and picture in a 320 × 44 row, and how
 * wide the delete button asks to be. A style case builds a cell, lays it out without text, sets
 * the texts and lays it out again before comparing frames. The exact numbers hold only because the
 * fixture installs a text engine with fixed character widths.
 */
#include "../ImageFixtures.h"

#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/lists/TableViewCellDeleteConfirmationControl.h"
#include "platform/ui/TextEngineScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using ui::Rect;
using ui::TableViewCellStyle;

namespace {

// With the fixed engine a CJK character is one em: "标题" at 17 points is
// 34 × 17, at 15 points 30 × 15.
class TableViewCellTest : public ::testing::Test {
protected:
    // Built before each test body runs, so labels made there are measured by the fixed engine;
    // another engine would shift the widths expected below.
    zqtest::TextEngineScope scope_{std::make_shared<ui::FixedTextEngine>()};
};

TEST_F(TableViewCellTest, StylesPlaceTheirViewsInTheContentView) {
    struct Case {
        const char* name;
        TableViewCellStyle style;
        std::string title;
        std::string detail;
        double imageSide; // 0: no image
        ui::TableViewCellAccessoryType accessory;
        // The y values come from centring in 44 points: (44 − 17) / 2 = 13.5 for one line, (44 −
        // 30) / 2 = 7 for a subtitle pair. A 30-point picture starts the title at 15 + 30 + 15 =
        // 60, which leaves 305 − 60 = 245. Value2 gives the title 91 points and starts the detail
        // 6 points after it, at 112.
        Rect titleFrame;
        // Empty means the style has no detail label at all; a label without text still has a
        // frame, of height 0.
        std::optional<Rect> detailFrame;
    };
    using Accessory = ui::TableViewCellAccessoryType;
    // A 320 × 44 cell: labels from 15, to 15 before the content view's end.
    const Case kCases[] = {
        {"default", TableViewCellStyle::Default, "标题", "", 0, Accessory::None, Rect(15, 13.5, 290, 17), {}},
        {"default beside a picture",
         TableViewCellStyle::Default,
         "标题",
         "",
         30,
         Accessory::None,
         Rect(60, 13.5, 245, 17),
         {}},
        {"default beside an accessory",
         TableViewCellStyle::Default,
         "标题",
         "",
         0,
         Accessory::DisclosureIndicator,
         Rect(15, 13.5, 256, 17),
         {}},
        {"value1", TableViewCellStyle::Value1, "标题", "详情", 0, Accessory::None, Rect(15, 13.5, 34, 17),
         Rect(271, 13.5, 34, 17)},
        // 18 characters would take 306; the detail and 6 points of space
        // leave the title 250.
        {"value1 title gives way", TableViewCellStyle::Value1, "一二三四五六七八九十一二三四五六七八", "详情", 0,
         Accessory::None, Rect(15, 13.5, 250, 17), Rect(271, 13.5, 34, 17)},
        {"value2", TableViewCellStyle::Value2, "标题", "详情", 0, Accessory::None, Rect(15, 14.5, 91, 15),
         Rect(112, 14.5, 30, 15)},
        // The 12-point detail measures 13 high (its line, a hair over 12 in
        // floating point, rounds up): 30 points of text, centred.
        {"subtitle", TableViewCellStyle::Subtitle, "标题", "详情", 0, Accessory::None, Rect(15, 7, 290, 17),
         Rect(15, 24, 290, 13)},
        {"subtitle without detail", TableViewCellStyle::Subtitle, "标题", "", 0, Accessory::None,
         Rect(15, 13.5, 290, 17), Rect(15, 30.5, 290, 0)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto cell = ui::TableViewCell::create(c.style, "cell");
        cell->setAccessoryType(c.accessory);
        auto title = cell->textLabel();
        auto detail = cell->detailTextLabel();
        EXPECT_EQ(detail != nullptr, c.detailFrame.has_value());
        if (c.imageSide > 0) {
            cell->imageView()->setImage(ui::Image::create(
                zqtest::solidBitmap(static_cast<int>(c.imageSide), static_cast<int>(c.imageSide), 0xFF00FF00)));
        }
        cell->layoutIfNeeded();
        // Texts come after the cell is placed, as a data source sets them.
        title->setText(c.title);
        if (detail)
            detail->setText(c.detail);
        cell->layoutIfNeeded();

        EXPECT_EQ(title->superview(), cell->contentView());
        EXPECT_EQ(title->frame(), c.titleFrame);
        // The check for a detail label above doesn't stop the test, so both sides are tested
        // before they are dereferenced.
        if (detail && c.detailFrame) {
            EXPECT_EQ(detail->frame(), *c.detailFrame);
        }
        if (c.imageSide > 0) {
            EXPECT_EQ(cell->imageView()->frame(), Rect(15, 7, c.imageSide, c.imageSide));
        }
    }
}

// The 60-point picture keeps its width while its height stops at the row's 44. The title starts
// after the full width, at 15 + 60 + 15 = 90, and has 305 − 90 = 215 left.
TEST_F(TableViewCellTest, PictureTallerThanTheRowIsCutToIt) {
    auto cell = ui::TableViewCell::create(TableViewCellStyle::Default, "cell");
    cell->imageView()->setImage(ui::Image::create(zqtest::solidBitmap(60, 60, 0xFF00FF00)));
    cell->textLabel()->setText("标题");
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), Rect(15, 0, 60, 44));
    EXPECT_EQ(cell->textLabel()->frame(), Rect(90, 13.5, 215, 17));
}

TEST_F(TableViewCellTest, DeleteButtonIsWideEnoughForItsTitle) {
    struct Case {
        const char* name;
        std::string title;
        double width;
    };
    const Case kCases[] = {
        {"short title keeps the least width", "删除", 82},
        {"long title and 15 at each end", "取消关注此人", 120},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto button = ui::TableViewCellDeleteConfirmationControl::create(c.title);
        EXPECT_EQ(button->titleLabel()->text(), c.title);
        // Six characters at 15 points plus 15 at each end make 6 × 15 + 30 = 120; two would make
        // only 60, so 82 applies. The proposed width of 0 doesn't narrow the answer.
        EXPECT_EQ(button->sizeThatFits({0, 44}).width, c.width);
    }
}

} // namespace
