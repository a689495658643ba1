/*
 * Checks how a base cell draws its hairlines, places the views of its list styles and colours its
 * background, and how a row's position in a table becomes a separator location. That location is
 * the link between the two halves: ZQCCellLocation works it out and the cell picks its lines by
 * it. Cells are tested without a table, so layOutCell does by hand what a list would do, and the
 * separators change only when setupCellSeparator runs. The table test needs just a data source
 * with row counts.
 */
#include "app/cells/ZQCBaseCell.h"

#include "app/cells/ZQCCellLocation.h"
#include "app/themes/ZQCResColor.h"
#include "support/UiTestFixture.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

class BaseCellTest : public zqtest::UiTest {
protected:
    // One test switches the main screen to scale 1. Putting it back here, even after a failed
    // check, keeps the hairlines of later tests at their usual thickness.
    ~BaseCellTest() override { ui::Screen::resetForTesting(); }
};

// A cell whose separator location and bottom inset a test sets.
std::shared_ptr<ZQCBaseCell> plainListCell() {
    return ZQCBaseCell::create(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "plain"));
}

// The frames are set first because setupCellSeparator places the lines from the size, location and
// insets it finds when called.
void layOutCell(ZQCBaseCell& cell, const Rect& contentFrame) {
    cell.setFrame(contentFrame);
    cell.contentView()->setFrame(contentFrame);
    cell.setupCellSeparator();
}

TEST_F(BaseCellTest, LocationDecidesWhichHairlinesShow) {
    struct Case {
        uint64_t location;
        bool top, bottom;
    };
    // The locations are separate choices and not bits: 1 draws both lines, 2 the top and 3 the
    // bottom one, so 3 is not 1 and 2 together. 0, 4 and the unlisted 7 draw none.
    const Case kCases[] = {{0, false, false}, {1, true, true},   {2, true, false},
                           {3, false, true},  {4, false, false}, {7, false, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.location);
        auto cell = plainListCell();
        cell->setTableViewCellSeparatorLocation(c.location);
        layOutCell(*cell, {0, 0, 320, 44});
        EXPECT_EQ(!cell->cellTopLine()->isHidden(), c.top);
        EXPECT_EQ(!cell->cellBottomLine()->isHidden(), c.bottom);
        EXPECT_EQ(cell->cellTopLine()->backgroundColor(), ZQCResColor::bgLineColorForKey("B"));
    }
}

TEST_F(BaseCellTest, BottomLineIsRaisedByItsTopInsetAndOnePixelThick) {
    auto cell = plainListCell();
    cell->setTableViewCellSeparatorLocation(ZQCCellSeparatorBottom);
    cell->setTableViewCellBottomSeparatorInset({2, 15, 0, 5});
    layOutCell(*cell, {0, 0, 320, 63});
    // One pixel is 0.5 points here, so the line sits at 63 - 0.5 - 2 = 60.5. The insets of 15 and
    // 5 leave 320 - 20 = 300 of the width.
    EXPECT_EQ(cell->cellBottomLine()->frame(), Rect(15, 60.5, 300, 0.5));

    // At scale 1 a pixel is a whole point. The new cell is made after the switch, so it is built
    // and laid out for that screen.
    ui::Screen::setMainProfile({"one", {320, 480}, 1, ui::UserInterfaceIdiom::Phone});
    auto single = plainListCell();
    single->setTableViewCellSeparatorLocation(ZQCCellSeparatorTop);
    layOutCell(*single, {0, 0, 320, 44});
    EXPECT_EQ(single->cellTopLine()->frame().size.height, 1);
}

TEST_F(BaseCellTest, ChangesShowAtTheNextLayoutPass) {
    auto cell = plainListCell();
    layOutCell(*cell, {0, 0, 320, 44});
    EXPECT_TRUE(cell->cellBottomLine()->isHidden()) << "a plain cell draws no line";
    EXPECT_EQ(cell->tableViewCellTopSeparatorInset(), ui::EdgeInsets{});
    cell->setTableViewCellSeparatorLocation(ZQCCellSeparatorBottom);
    // Setting the location only stores it; the line stays hidden until the separators are set up
    // again.
    EXPECT_TRUE(cell->cellBottomLine()->isHidden());
    cell->setupCellSeparator();
    EXPECT_FALSE(cell->cellBottomLine()->isHidden());
}

TEST_F(BaseCellTest, ListStylesPlaceTheirViewsAndOthersNone) {
    struct Case {
        unsigned style;
        double height;
        Rect picture;
        Rect title;
        double insetLeft;
    };
    // The title starts after the picture and a gap, 10 + 45 + 10 = 65 in style 1 and 16 + 27 + 12
    // = 55 in style 4. Styles 3 to 5 centre it: (45 - 16) / 2 = 14.5. Styles 0 and 6 lie outside
    // the range and place nothing.
    const Case kCases[] = {
        {1, 63, {10, 9, 45, 45}, {65, 12, 190, 16}, 10},
        {2, 78, {10, 9, 60, 60}, {80, 12, 190, 16}, 10},
        {3, 54, {10, 9, 36, 36}, {56, 19, 190, 16}, 10},
        {4, 45, {16, 9, 27, 27}, {55, 14.5, 190, 16}, 16},
        {5, 45, {}, {16, 14.5, 190, 16}, 16},
        {0, 0, {}, {}, 0},
        {6, 0, {}, {}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.style);
        auto cell = ZQCBaseCell::create(ZQCCellInit::listStyle(c.style, "styled"));
        EXPECT_EQ(cell->cellHeight(), c.height);
        EXPECT_EQ(cell->cellImageView()->frame(), c.picture);
        EXPECT_EQ(cell->cellTitle()->frame(), c.title);
        EXPECT_EQ(cell->tableViewCellBottomSeparatorInset().left, c.insetLeft);
        // A style sets the inset of the bottom line but not the location, so no line shows until a
        // location is set.
        EXPECT_EQ(cell->tableViewCellSeparatorLocation(), 0u);
    }
    auto withArrow = ZQCBaseCell::create(ZQCCellInit::listStyle(4, "styled"));
    EXPECT_NE(withArrow->cellAccessoryImageView()->image(), nullptr);
    EXPECT_EQ(withArrow->cellAccessoryImageView()->frame().origin.x, 20.5);
    auto noArrow = ZQCBaseCell::create(ZQCCellInit::listStyle(1, "styled"));
    EXPECT_EQ(noArrow->cellAccessoryImageView()->image(), nullptr);
}

TEST_F(BaseCellTest, CommonBackgroundLeavesHighlightedCellsAndMatchingSelectionAlone) {
    auto cell = ZQCBaseCell::create(ZQCCellInit::listStyle(1, "styled"));
    auto selected = ui::View::create();
    selected->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    cell->setSelectedBackgroundView(selected);
    cell->setHighlighted(true);
    cell->setCommonBackgroundColor();
    // While the cell is highlighted the call changes nothing, so the background is still unset.
    EXPECT_EQ(cell->backgroundColor(), std::nullopt);

    cell->setHighlighted(false);
    cell->setCommonBackgroundColor();
    EXPECT_EQ(cell->backgroundColor(), ZQCResColor::bgLineColorForKey("D"));
    EXPECT_EQ(cell->contentView()->backgroundColor(), ZQCResColor::bgLineColorForKey("D"));
    // The selection view already has the colour "B", so the same object stays in place.
    EXPECT_EQ(cell->selectedBackgroundView(), selected);

    auto picture = ui::View::create();
    cell->setSelectedBackgroundView(picture);
    cell->setCommonBackgroundColor();
    // This view lacks that colour, so it is swapped for a new one and not recoloured.
    EXPECT_NE(cell->selectedBackgroundView(), picture);
    EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), ZQCResColor::bgLineColorForKey("B"));
}

// A data source with one section for each entry of `rows`, the entry being that section's row
// count. The section is used as an index unchecked, so it must come from the table's own range.
// The counts are filled in before reloadData, so the table reads the final ones.
class CountedRows : public ui::TableViewDataSource {
public:
    std::vector<long> rows;
    long numberOfSections(ui::TableView&) override { return static_cast<long>(rows.size()); }
    long numberOfRows(ui::TableView&, long section) override { return rows[static_cast<size_t>(section)]; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
        return ZQCBaseCell::create(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "row"));
    }
};

TEST_F(BaseCellTest, RowLocationsCarryTheFirstRowsLineAbove) {
    auto rows = std::make_shared<CountedRows>();
    rows->rows = {1, 2, 5};
    auto table = ui::TableView::create({0, 0, 320, 1000});
    table->setDataSource(rows);
    table->reloadData();
    // The first row of a section draws both lines and the later ones just the bottom line, so two
    // neighbours share one hairline instead of drawing two.
    std::vector<std::vector<uint64_t>> expected = {{1}, {1, 3}, {1, 3, 3, 3, 3}};
    for (long section = 0; section < 3; ++section) {
        for (long row = 0; row < rows->rows[static_cast<size_t>(section)]; ++row)
            EXPECT_EQ(ZQCCellLocation::locationForIndexPath(*table, ui::IndexPath(section, row)),
                      expected[static_cast<size_t>(section)][static_cast<size_t>(row)]);
    }
    // With no index path, or with a cell that isn't in the table, the answer is 4, a location that
    // draws no line.
    EXPECT_EQ(ZQCCellLocation::locationForIndexPath(*table, std::nullopt), 4u);
    EXPECT_EQ(ZQCCellLocation::locationForCell(*table, *plainListCell()), 4u);

    auto footer = ui::View::create();
    table->setTableFooterView(footer);
    // A footer that is already there stays, checked as the same object. Only the table without one
    // is given a clear view.
    ZQCCellLocation::cleanLineWhenNotFullScreen(*table);
    EXPECT_EQ(table->tableFooterView(), footer);
    auto bare = ui::TableView::create({0, 0, 320, 100});
    ZQCCellLocation::cleanLineWhenNotFullScreen(*bare);
    ASSERT_NE(bare->tableFooterView(), nullptr);
    EXPECT_EQ(bare->tableFooterView()->backgroundColor(), ui::Color::clear());
}

} // namespace
