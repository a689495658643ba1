/*
 * Checks how a list cell takes its height, frame, texts, accessory picture and separator from the
 * item bound to it. Cells come from the class's factory with a style number, and setObject() then
 * applies the item. Heights are asked of the class with no cell at hand. What an item leaves unset
 * is not cleared, which matters for reuse.
 */
#include "app/cells/ZQCTableViewCell.h"

#include "app/uifoundation/ListTestSupport.h"
#include "app/uifoundation/ZQCListOneStyleCell.h"
#include "support/UiTestFixture.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageLibrary.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using zqtest::listItem;

class ListCellTest : public zqtest::UiTest {
protected:
    static std::shared_ptr<ZQCTableViewCell> cellOfStyle(unsigned style) {
        auto made = ZQCTableViewCell::cellClass().makeCell(ZQCCellInit::listStyle(style, "ZQCTableViewCell"));
        return std::static_pointer_cast<ZQCTableViewCell>(made);
    }
};

// Styles outside 1 to 5 fall back to 44, as 0 and 6 show. ZQCListOneStyleCell answers 63 whatever
// the item's style is.
TEST_F(ListCellTest, RowHeightsFollowTheItemStyle) {
    struct Case {
        uint64_t style;
        double height;
    };
    const Case kCases[] = {{1, 63}, {2, 78}, {3, 54}, {4, 45}, {5, 45}, {0, 44}, {6, 44}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.style);
        auto item = listItem("x", c.style);
        EXPECT_EQ(ZQCTableViewCell::tableViewRowHeightForObject(nullptr, item.get()), c.height);
        EXPECT_EQ(ZQCListOneStyleCell::cellClass().rowHeightForObject(nullptr, item.get()), 63);
    }
    // An object that is not a list item has no style to read and gets the default height too.
    base::Object other;
    EXPECT_EQ(ZQCTableViewCell::tableViewRowHeightForObject(nullptr, &other), 44);
}

TEST_F(ListCellTest, BindingSizesTheCellAndKeepsWhatAnItemLeavesUnset) {
    auto cell = cellOfStyle(1);
    auto first = listItem("标题", 1);
    first->itemSubtitle1 = "副标题";
    cell->setObject(first);
    // The height of 63 comes from the item's style 1, the same number the row height table gives.
    EXPECT_EQ(cell->frame().size, ui::Size(768, 63));
    EXPECT_EQ(cell->contentView()->frame().size, ui::Size(768, 63));
    EXPECT_EQ(cell->cellSubtitle1()->text(), "副标题");

    // A reused cell keeps the previous item's subtitle.
    cell->setObject(listItem("second", 1));
    EXPECT_EQ(cell->cellTitle()->text(), "second");
    EXPECT_EQ(cell->cellSubtitle1()->text(), "副标题");

    auto frame = cell->frame();
    // Unbinding drops the object but leaves the size from the last item in place.
    cell->setObject(nullptr);
    EXPECT_EQ(cell->object(), nullptr);
    EXPECT_EQ(cell->frame(), frame);
}

TEST_F(ListCellTest, AccessoryPictureIsCentredInItsColumn) {
    auto cell = cellOfStyle(1);
    // The column needs its size before the item is bound, because the picture is placed within it:
    // (44 - 20) / 2 = 12.
    cell->cellAccessoryView()->setFrame({0, 0, 44, 63});
    auto item = listItem("x", 1);
    item->itemAccessoryImage = ui::ImageLibrary::placeholder("new", {20, 12});
    cell->setObject(item);
    EXPECT_EQ(cell->cellAccessoryImageView()->frame().origin.x, 12);
    EXPECT_EQ(cell->cellAccessoryImageView()->frame().size.width, 20);
}

// 0 means undecided. It becomes 4 for the last item of a section and 3 for others, while a given 2
// stays 2 even on the last item.
TEST_F(ListCellTest, UndecidedSeparatorIsSettledOnceByTheItemsPlace) {
    struct Case {
        const char* name;
        uint64_t given;
        bool last;
        uint64_t settled;
    };
    const Case kCases[] = {
        {"last of its section", 0, true, 4}, {"not last", 0, false, 3}, {"already decided", 2, true, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto cell = cellOfStyle(3);
        auto item = listItem("x", 3);
        item->itemSeparatorLocation = c.given;
        item->isLastItemInSection = c.last;
        cell->setObject(item);
        EXPECT_EQ(cell->tableViewCellSeparatorLocation(), c.settled);
        // Turns the item's place round after the first reading; a location worked out anew on each
        // call would now change.
        item->isLastItemInSection = !c.last;
        EXPECT_EQ(cell->tableViewCellSeparatorLocation(), c.settled) << "kept after the section changed";
    }
    // Without a list item there is nothing to settle, so the undecided 0 is returned as it is.
    auto plainObject = std::make_shared<base::Object>();
    auto cell = cellOfStyle(3);
    cell->setObject(plainObject);
    EXPECT_EQ(cell->tableViewCellSeparatorLocation(), 0u) << "the cell's own location";
}

} // namespace
