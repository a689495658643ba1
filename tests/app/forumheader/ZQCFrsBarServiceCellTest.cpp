/*
 * Checks that the service cell's height, entries, dividers and button blocks agree with the data
 * it is given. Heights are asked for in two ways, from two flags and from a row item without a
 * cell, and the second is compared with the entries a real cell builds from the same item. The
 * layout behind all the numbers is a fixed 36 plus 62 for each entry, or nothing at all without
 * entries. Binding builds the entry views, so it has to come before any check or tap on them.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forumheader/ZQCFrsBarServiceCell.h"
#include "app/forumheader/ZQCFrsBarServiceEntryViews.h"
#include "app/items/ZQCFrsServiceItem.h"
#include "app/items/ZQCGconAccountItem.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class FrsBarServiceCellTest : public zqtest::CellTest {
protected:
    std::shared_ptr<ZQCFrsBarServiceCell> makeCell() {
        // The cell is made through its class object, the way a table makes it; the cast below
        // gives null if the factory made another kind of cell.
        auto made = ZQCFrsBarServiceCell::cellClass().makeCell(
            ZQCCellInit::platform(ui::TableViewCellStyle::Default, "ZQCFrsBarServiceCell"));
        auto cell = std::dynamic_pointer_cast<ZQCFrsBarServiceCell>(made);
        cell->setFrame({0, 0, 768, 160});
        return cell;
    }
};

TEST_F(FrsBarServiceCellTest, Heights) {
    struct Case {
        bool fortune;
        bool account;
        double height;
    };
    // One entry gives 36 + 62 = 98, two give 36 + 124 = 160, and none gives 0 rather than the bare
    // 36.
    for (const auto& c : {Case{false, false, 0}, Case{true, false, 98}, Case{false, true, 98}, Case{true, true, 160}}) {
        SCOPED_TRACE(std::to_string(c.fortune) + std::to_string(c.account));
        EXPECT_EQ(ZQCFrsBarServiceCell::heightOfViewWithFortune(c.fortune, c.account), c.height);
    }
}

// A service row is as high as what it shows: an empty lucky-bag text or an
// account that is not 1 adds no blank entry.
TEST_F(FrsBarServiceCellTest, TheRowHeightFollowsTheEntriesShown) {
    struct Case {
        const char* name;
        bool hasFortune;
        std::optional<std::string> fortuneDesc;
        std::optional<std::string> hasAccount;
        std::optional<std::string> menuName;
        double height;
    };
    // Both halves of an entry are needed: the last row has a lucky-bag text but no flag, and the
    // fourth has an account without a menu name, and each stays at 0.
    const Case kCases[] = {
        {"both", true, "每日福袋", "1", "官方号", 160},
        {"a lucky bag without text", true, "", "1", "官方号", 98},
        {"an account of kind 2", true, "每日福袋", "2", "官方号", 98},
        {"an account without a menu", false, std::nullopt, "1", "", 0},
        {"nothing", false, "每日福袋", std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto row = std::make_shared<ZQCFrsServiceItem>();
        row->hasFortune = c.hasFortune;
        row->fortuneDesc = c.fortuneDesc;
        // The account item exists in every row, so these cases cover empty fields and not a
        // missing account item.
        row->gconAccountItem = std::make_shared<ZQCGconAccountItem>();
        row->gconAccountItem->hasAccount = c.hasAccount;
        row->gconAccountItem->menuName = c.menuName;
        // The height is worked out before a cell exists, so it must reach the same answer as the
        // cell bound below; otherwise entries would be cut off or leave a gap.
        EXPECT_EQ(ZQCFrsBarServiceCell::tableViewRowHeightForObject(nullptr, row.get()), c.height);
        auto cell = makeCell();
        cell->setObject(row);
        const double shown = (cell->fortuneBagView() ? 62 : 0) + (cell->gconAccountView() ? 62 : 0);
        // The 36 is added only when an entry shows. With the lucky bag alone, shown is 62 and the
        // row 98.
        EXPECT_EQ(shown == 0 ? 0.0 : 36 + shown, c.height);
    }
}

TEST_F(FrsBarServiceCellTest, EntriesDividersAndGoodMode) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> data;
        bool isGood;
        bool fortune;
        bool account;
        std::vector<double> lines;
        bool shown;
    };
    // A divider belongs between two entries, so only the first case has one, at 26 + 62 = 88. In
    // good mode the content is hidden even though the data has a lucky bag.
    const Case kCases[] = {
        {"both", base::Dictionary::create({{"fortune", "每日福袋"}, {"gconaccountMenuText", "官方号"}}), false, true,
         true, {88}, true},
        {"service account only", base::Dictionary::create({{"gconaccountMenuText", "官方号"}}), false, false, true, {},
         true},
        {"lucky bag only", base::Dictionary::create({{"fortune", "每日福袋"}}), false, true, false, {}, true},
        {"nothing", base::Dictionary::create(), false, false, false, {}, false},
        {"good-thread list", base::Dictionary::create({{"fortune", "每日福袋"}}), true, false, false, {}, false},
    };
    // One reused cell for all: rows come and go with the data.
    auto cell = makeCell();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The first case fills both entries, so the later ones prove that binding removes the
        // views and dividers left from the data before.
        cell->bindData(base::Value(c.data), c.isGood);
        EXPECT_EQ(!cell->contentView()->isHidden(), c.shown);
        // For the good-thread list only the hiding is checked; whether entry views still exist
        // under the hidden content is left open.
        if (c.isGood)
            continue;
        EXPECT_EQ(bool(cell->fortuneBagView()), c.fortune);
        EXPECT_EQ(bool(cell->gconAccountView()), c.account);
        std::vector<double> lines;
        for (const auto& line : cell->lineArray())
            lines.push_back(line->frame().y());
        EXPECT_EQ(lines, c.lines);
        if (c.fortune) {
            EXPECT_EQ(cell->fortuneBagView()->frame().y(), 26);
            EXPECT_EQ(cell->fortuneBagView()->fortuneBagDetailLabel()->text(), "每日福袋");
        }
        if (c.account) {
            // The account entry sits under the lucky bag at 88, or takes the first place at 26
            // when it is alone.
            EXPECT_EQ(cell->gconAccountView()->frame().y(), c.fortune ? 88 : 26);
            EXPECT_EQ(cell->gconAccountView()->labelMenu()->text(), "官方号");
            EXPECT_FALSE(cell->gconAccountView()->labelMenu()->isHidden());
        }
    }
}

TEST_F(FrsBarServiceCellTest, TapsRunThePageBlocks) {
    auto cell = makeCell();
    cell->bindData(base::Value(base::Dictionary::create({{"fortune", "袋"}, {"gconaccountMenuText", "号"}})), false);
    // No block set: nothing happens.
    cell->fortuneBagView()->fortuneClickButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    std::vector<std::string> taps;
    // The blocks are set after binding, so they must reach entry views that already exist.
    cell->setFortuneBagBlock([&] { taps.push_back("fortune"); });
    cell->setGconAccountBlock([&] { taps.push_back("account"); });
    cell->fortuneBagView()->fortuneClickButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    cell->gconAccountView()->btnGconAccount()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Exactly two taps are recorded: the one made before the blocks were set is not kept and
    // delivered later.
    EXPECT_EQ(taps, (std::vector<std::string>{"fortune", "account"}));
}

} // namespace
