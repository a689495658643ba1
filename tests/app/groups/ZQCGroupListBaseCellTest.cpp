// The common group-list row: its height and its grade stars.
#include "app/groups/ZQCGroupListBaseCell.h"

#include "app/cells/ZQCBaseCell.h"

#include "platform/ui/view/View.h"

#include <gtest/gtest.h>

namespace grouplistbasecelltest {

// The cell is made through its class object, as a table would make it. The height is the same for
// every row, so it can be asked for with neither an object nor a table.
TEST(GroupListBaseCell, GradesShowUpToThreeStarsSideBySide) {
    auto cell = std::dynamic_pointer_cast<ZQCGroupListBaseCell>(ZQCGroupListBaseCell::cellClass().makeCell(
        ZQCCellInit::platform(ui::TableViewCellStyle::Default, "groupListBaseCell")));
    ASSERT_TRUE(cell);
    EXPECT_EQ(ZQCGroupListBaseCell::cellClass().rowHeightForObject(nullptr, nullptr), 78);
    struct Case {
        long grade;
        size_t stars;
    };
    // Grades are held between 0 and 3: -2 gives no star and 5 gives three. One cell serves all
    // cases, so the closing 2 after 5 shows that earlier stars are removed.
    const Case kCases[] = {{0, 0}, {-2, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 3}, {2, 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.grade);
        cell->setGradeViewByGrade(c.grade);
        const auto& stars = cell->gradeLevelView()->subviews();
        ASSERT_EQ(stars.size(), c.stars);
        for (size_t i = 1; i < stars.size(); ++i) {
            EXPECT_EQ(stars[i]->frame().minY(), 0);
            // Neighbours lie one star's width plus a gap of 4 apart.
            EXPECT_DOUBLE_EQ(stars[i]->frame().minX() - stars[i - 1]->frame().minX(), stars[0]->frame().width() + 4);
        }
    }
}

} // namespace grouplistbasecelltest
