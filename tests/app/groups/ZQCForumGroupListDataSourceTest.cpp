/*
 * Checks how a forum's group list becomes table rows and how those rows become cells. The plain
 * tests feed lists and filler heights to the data source and compare its rows as short strings
 * made by groupRows. The fixture tests then ask the source for the cell class of each row, and
 * bind one cell to several objects in turn to see that nothing of the earlier group stays.
 */
#include "app/groups/ZQCForumGroupListDataSource.h"

#include "app/groups/GroupsTestSupport.h"
#include "app/groups/ZQCForumGroupCell.h"
#include "app/groups/ZQCForumGroupEmptyCell.h"
#include "app/groups/ZQCForumGroupFirstCell.h"

#include "app/cells/CellTestSupport.h"
#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zqtest::groupList;

// Each row as "perm", the group id, or "fill:<height>".
std::vector<std::string> groupRows(const ZQCForumGroupListDataSource& dataSource) {
    std::vector<std::string> rows;
    for (const auto& section : dataSource.sections()) {
        // The rows keep the order of the sections and their items. An object of none of the three
        // kinds below adds nothing to the result.
        for (const auto& object : section->items()) {
            if (object->isKindOf<ZQCIMGroupPermItem>())
                rows.push_back("perm");
            else if (auto group = std::dynamic_pointer_cast<ZQCIMGroupListItem>(object))
                rows.push_back(group->groupID.value_or(""));
            else if (auto filler = std::dynamic_pointer_cast<ZQCForumGroupEmptyItem>(object))
                rows.push_back("fill:" + std::to_string(static_cast<int>(filler->emptyViewHeight)));
        }
    }
    return rows;
}

// Each case applies its list over an older one, so the result shows whether the rows were replaced
// or kept.
TEST(ZQCForumGroupListDataSource, RowsFollowTheList) {
    struct Case {
        const char* name;
        std::shared_ptr<ZQCGroupListIDL> list;
        std::vector<double> fillers;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"rights, then the groups", groupList({"1", "2"}), {}, {"perm", "1", "2"}},
        {"no rights: group n at row n", groupList({"1", "2"}, false), {}, {"1", "2"}},
        {"an empty list keeps the old rows", groupList({}), {}, {"perm", "9"}},
        {"no list keeps the old rows", nullptr, {}, {"perm", "9"}},
        {"one filler, the first height", groupList({"1"}), {120, 80}, {"perm", "1", "fill:120"}},
        {"no filler of 0 or less", groupList({"1"}), {0, -5}, {"perm", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dataSource = ZQCForumGroupListDataSource::create();
        // Group "9" stands for the old rows: an empty or null list must leave "perm" and "9",
        // while a filled list must remove both before adding its own.
        dataSource->setDataSourceWithItem(groupList({"9"}));
        dataSource->setDataSourceWithItem(c.list);
        // Only the first positive height counts: 120 and then 80 give a single "fill:120", and 0
        // or -5 give none.
        for (double height : c.fillers)
            dataSource->setEmptySourceWithHeight(height);
        EXPECT_EQ(groupRows(*dataSource), c.rows);
        // A second list refills the one section instead of adding another.
        EXPECT_EQ(dataSource->sections().size(), 1u);
    }
}

// With no list set before, the filler has to create the section itself. Clearing removes the
// section too, rather than leaving an empty one.
TEST(ZQCForumGroupListDataSource, AFillerMakesTheSectionAndClearingEmptiesIt) {
    auto dataSource = ZQCForumGroupListDataSource::create();
    dataSource->setEmptySourceWithHeight(300);
    EXPECT_EQ(groupRows(*dataSource), std::vector<std::string>{"fill:300"});
    dataSource->clearTheDataSource();
    EXPECT_TRUE(dataSource->sections().empty());
}

class ZQCForumGroupCellsTest : public zqtest::CellTest {};

TEST_F(ZQCForumGroupCellsTest, EachRowHasItsCellAndHeight) {
    auto dataSource = ZQCForumGroupListDataSource::create();
    dataSource->setDataSourceWithItem(groupList({"1"}));
    dataSource->setEmptySourceWithHeight(120);
    auto table = ui::TableView::create({0, 0, 768, 600});
    // A reference into the section, so the data source must not be changed while it is in use.
    const auto& rows = dataSource->sections().front()->items();
    struct Expected {
        const ZQCTableViewCellClass* cell;
        double height;
    };
    // In row order: the rights, the group, the filler. The filler's 120 is the height given above,
    // while the other two heights belong to their cells.
    const Expected expected[] = {{&ZQCForumGroupFirstCell::cellClass(), 55},
                                 {&ZQCForumGroupCell::cellClass(), 78},
                                 {&ZQCForumGroupEmptyCell::cellClass(), 120}};
    // Stops here on a wrong count, since the loop indexes expected by row.
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& cellClass = dataSource->cellClassForObject(*table, rows[i].get());
        // Compares addresses, because a cell class is identified by its one descriptor object.
        EXPECT_EQ(&cellClass, expected[i].cell);
        EXPECT_EQ(cellClass.rowHeightForObject(table.get(), rows[i].get()), expected[i].height);
    }
    // Row 0 holds the rights, not a filler, and the filler cell answers 0 for a foreign object.
    EXPECT_EQ(ZQCForumGroupEmptyCell::tableViewRowHeightForObject(nullptr, rows[0].get()), 0);
}

// Binds one cell to a group, to a second group with less data and then to a filler, as reuse in a
// scrolling list would.
TEST_F(ZQCForumGroupCellsTest, AGroupRowShowsOnlyTheGroupBoundLast) {
    auto cell = std::static_pointer_cast<ZQCForumGroupCell>(
        ZQCForumGroupCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "group")));
    auto first = zqtest::groupItem("1", "一个名字很长很长很长很长的摄影群组");
    first->groupPortrait = "http://img.example.com/g1.png";
    // The portrait is on disk only, so it comes on a later turn; bound again
    // meanwhile (a list reload), the row still gets it.
    auto cache = ZQCWebImageCache::sharedInstance();
    cache->storeImage(zqtest::bandedPicture(8, 8, 0x4FA3E0), *first->groupPortrait, true);
    // Lets the store to disk finish; the memory copy may only be cleared once the disk has the
    // picture.
    time_.runUntilIdle();
    ASSERT_TRUE(cache->findDisk(*first->groupPortrait));
    cache->clearMemory();
    cell->setObject(first);
    // The second binding comes while the first load is still pending, and it must not lose the
    // portrait.
    cell->setObject(first);
    time_.runUntilIdle();
    EXPECT_EQ(cell->portraitImageView()->currentURL(), first->groupPortrait);
    EXPECT_EQ(cell->groupNameLable()->text(), "一个名字很长很长很长很长的摄影群组") << "the whole name";
    EXPECT_EQ(cell->groupMemberNumLable()->text(), "36/200");
    EXPECT_EQ(cell->groupMemberNumLable()->frame().origin.y, cell->groupNameLable()->frame().maxY());
    EXPECT_EQ(cell->groupInfoLable()->frame().origin.y, cell->groupMemberNumLable()->frame().maxY() + 1);

    auto second = zqtest::groupItem("2", "夜景", "");
    // Without a member count the left side stays empty: "/200", not the "36" of the group before.
    second->memberNum = std::nullopt;
    cell->setObject(second);
    EXPECT_EQ(cell->groupNameLable()->text(), "夜景");
    EXPECT_EQ(cell->groupMemberNumLable()->text(), "/200");
    EXPECT_EQ(cell->groupInfoLable()->text(), "");
    // This group has no portrait, so the first group's address must be gone from the reused cell.
    EXPECT_EQ(cell->currentPortrait(), std::nullopt);
    EXPECT_EQ(cell->groupListItem(), second);

    cell->setObject(std::make_shared<ZQCForumGroupEmptyItem>());
    EXPECT_EQ(cell->groupListItem(), second) << "anything but a group is ignored";
}

} // namespace
