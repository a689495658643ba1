/*
 * Draws the groups tab's rows and the views shown when there are no groups, and saves them as
 * pictures. The list test builds its groups with the helpers of GroupsTestSupport.h, lets the data
 * source choose a cell class and height for each object, and stacks the cells by hand on a plain
 * page. Portraits are put in the shared image cache before the cells get their objects, so nothing
 * has to be loaded. Besides the pictures, the total height and one pixel of the create row are
 * checked.
 */
#include "app/groups/GroupsTestSupport.h"
#include "app/groups/ZQCForumGroupListDataSource.h"
#include "app/groups/ZQCNOGroupListDataView.h"

#include "app/cells/CellTestSupport.h"
#include "app/cells/ZQCTableViewCell.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/WidgetTestPictures.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/lists/TableView.h"

#include <gtest/gtest.h>

namespace {

// Pictures of the forum page's groups tab with real fonts, in
// build/<preset>/snapshots/groups, for people to look at.
class GroupsSnapshotTest : public zqtest::SnapshotTest<zqtest::CellTest> {
protected:
    GroupsSnapshotTest() : SnapshotTest("groups") {}

    // A page of full screen size in the window. Views to be photographed are added to it, and the
    // window keeps it through addSubview.
    std::shared_ptr<ui::View> page() {
        auto view = ui::View::create({0, 0, double(ZQCScreenWidth()), double(ZQCScreenHeight())});
        view->setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
        window_->addSubview(view);
        return view;
    }
};

TEST_F(GroupsSnapshotTest, GroupsTabList) {
    const char* names[] = {"风光交流群", "人像爱好者", "一个名字很长很长很长很长很长的街拍同好会", "胶片交流群",
                           "夜景爱好者"};
    const uint32_t colours[] = {0x4FA3E0, 0xE8A33D, 0x6BA5E3, 0xC0587E, 0x5DB37E};
    auto list = zqtest::groupList({});
    for (int i = 0; i < 5; ++i) {
        auto group = zqtest::groupItem(std::to_string(i + 1), names[i]);
        group->groupPortrait = "http://img.example.com/group" + std::to_string(i) + ".png";
        // Stored under the same address the item carries, since that is the key a cell looks the
        // picture up by. Each group gets its own colour, so a mixed-up portrait shows in the
        // picture.
        ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(120, 120, colours[i]),
                                                       *group->groupPortrait, false);
        list->groupList->add(base::Value(group));
    }
    auto dataSource = ZQCForumGroupListDataSource::create();
    dataSource->setDataSourceWithItem(list);
    dataSource->setEmptySourceWithHeight(200);

    // The rows stacked as the tab's table shows them.
    auto host = page();
    auto table = ui::TableView::create(host->bounds());
    double top = 0;
    for (const auto& object : dataSource->sections().front()->items()) {
        // The data source picks the class by object, so the create row, the group rows and the
        // empty row go through the same loop with their own heights.
        const auto& cellClass = dataSource->cellClassForObject(*table, object.get());
        auto cell = std::static_pointer_cast<ZQCTableViewCell>(
            cellClass.makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "row")));
        const double height = cellClass.rowHeightForObject(table.get(), object.get());
        cell->setFrame({0, top, host->frame().width(), height});
        cell->contentView()->setFrame({0, 0, host->frame().width(), height});
        cell->setObject(object);
        host->addSubview(cell);
        top += height;
    }
    const auto picture = shoot("groups-tab-list");
    // The create row is 55 high, the five groups take 78 each and the empty row the 200 set above:
    // 55 + 390 + 200 = 645.
    EXPECT_EQ(top, 55 + 5 * 78 + 200);
    // The create row's band is in the list background colour "C".
    EXPECT_EQ(picture.argb(700, 4), ZQCResColor::bgLineColorForKey("C").argb32());
}

TEST_F(GroupsSnapshotTest, NoGroupViews) {
    auto host = page();
    // Starts 41 down and is 41 shorter than the page, so it ends exactly at the page's bottom.
    auto view = ZQCNOGroupListDataView::create({0, 41, host->frame().width(), host->frame().height() - 41});
    host->addSubview(view);
    // The same view is set up again for each picture, so every call also has to replace what the
    // one before it showed.
    view->setNodaViewWith(1, false);
    shoot("no-group-recommended");
    view->setNodaViewWith(3, true);
    shoot("no-group-official-owner");
    view->setNodaViewWith(3, false);
    shoot("no-group-official");
    view->setVisitorsEmotionView();
    shoot("no-group-visitor");
}

} // namespace
