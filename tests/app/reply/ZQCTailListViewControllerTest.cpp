/*
 * Checks the page that lists a user's tails, from being pushed to deleting, editing and adding.
 * The page either takes a list or loads one, and shows each tail as a section with one row,
 * followed by an add row while there are fewer than three. Changes arrive through one notification
 * that carries either a deleted tail's id as a string or a changed tail as an item. Another
 * notification makes the page rebuild its rows, which must not bring old data back.
 */
#include "TailScreensFixture.h"

#include "app/items/ZQCTailItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/reply/ZQCEditTailView.h"
#include "app/reply/ZQCTailCell.h"
#include "app/reply/ZQCTailCellItem.h"
#include "app/reply/ZQCTailFooterView.h"
#include "app/reply/ZQCTailListDataSource.h"
#include "app/reply/ZQCTailListViewController.h"
#include "app/reply/ZQCTailModel.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCTableViewSectionObject.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/text/Label.h"

#include "support/VirtualTime.h"

namespace {

class TailListPageTest : public zqtest::TailScreensFixture {
protected:
    void SetUp() override {
        TailScreensFixture::SetUp();
        // The stack starts with a plain page, so a count of 1 means that nothing was pushed.
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
    }

    void TearDown() override {
        navigation_.reset();
        TailScreensFixture::TearDown();
    }

    std::shared_ptr<ZQCTailListViewController> openPage(std::shared_ptr<ZQCTailListIDL> list, bool needLoad) {
        ZQCTailListViewController::pushTailListViewController(list, needLoad, navigation_);
        // Lets the push finish on the virtual clock before the top page is read.
        time_.advance(1);
        auto page = std::dynamic_pointer_cast<ZQCTailListViewController>(navigation_->topViewController());
        // A load answers later, so the page is handed back only once it has its list. If the push
        // was refused, the top page is of another type and the result is null.
        if (page && needLoad) {
            EXPECT_TRUE(runUntil([&] { return page->tailIDL() != nullptr; }));
        }
        return page;
    }

    // The rows as the table shows them: "content/height", "add/55".
    static std::vector<std::string> rows(ZQCTailListViewController& page) {
        std::vector<std::string> out;
        auto& table = *page.tableView();
        for (const auto& section : page.tableDataSource()->sections()) {
            // Each section holds a single item, so its front is the whole section, and index paths
            // in these tests are (section, 0).
            auto item = std::dynamic_pointer_cast<ZQCTailCellItem>(section->items().front());
            const double height = ZQCTailCell::tableViewRowHeightForObject(&table, item.get());
            // An item without a tail is the add row.
            out.push_back((item->tailItem ? item->tailItem->tailContent.value_or("") : std::string("add")) + "/" +
                          std::to_string(static_cast<int>(height)));
        }
        return out;
    }

    static std::string footerText(ZQCTailListViewController& page) {
        // The footer hangs under the last section, so it is asked for by that index. No footer
        // there gives "(none)".
        const long last = static_cast<long>(page.tableDataSource()->sections().size()) - 1;
        auto footer = std::dynamic_pointer_cast<ZQCTailFooterView>(page.footerViewForSectionObject(nullptr, last));
        return footer ? footer->tailsNumLabel()->text() : std::string("(none)");
    }

    zqtest::VirtualTime time_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(TailListPageTest, OpensOnlyWithANavigationAndAListOrALoad) {
    // Neither a list nor a load, and then a list without a navigation: both calls must push
    // nothing.
    ZQCTailListViewController::pushTailListViewController(nullptr, false, navigation_);
    ZQCTailListViewController::pushTailListViewController(loadList(), false, nullptr);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    auto page = openPage(nullptr, true);
    ASSERT_TRUE(page);
    EXPECT_EQ(zqtest::shownTitle(*page), "编辑小尾巴");
    EXPECT_EQ(rows(*page), (std::vector<std::string>{"来自Zequa平板客户端 #(呵呵)/75",
                                                     "摄影让生活更美好#(太阳)#(彩虹)/75", "add/55"}));
    // Three tails are the most a user can have, so two leave room for one more.
    EXPECT_EQ(footerText(*page), "你还可以添加1条小尾巴");
}

TEST_F(TailListPageTest, RowHeightsFollowTheLaidOutText) {
    auto tail = std::make_shared<ZQCTailItem>();
    auto item = std::make_shared<ZQCTailCellItem>();
    item->tailItem = tail;
    // Text 80 high gives a row of 100, so 20 is added around it. Text 30 high would come to 50 and
    // is held at the minimum of 75.
    for (const auto& [text, row] : std::vector<std::pair<double, double>>{{30, 75}, {80, 100}}) {
        tail->editRichTextVO = std::make_shared<ZQRichTextVO>();
        tail->editRichTextVO->richTextHight = text;
        EXPECT_EQ(ZQCTailCell::tableViewRowHeightForObject(nullptr, item.get()), row);
    }
    // An item without a tail is measured as the add row, 55, while no item at all falls back to
    // 75.
    EXPECT_EQ(ZQCTailCell::tableViewRowHeightForObject(nullptr, std::make_shared<ZQCTailCellItem>().get()), 55);
    EXPECT_EQ(ZQCTailCell::tableViewRowHeightForObject(nullptr, nullptr), 75);
}

TEST_F(TailListPageTest, ADeletionReachesTheServerTheRowsAndTheOtherScreens) {
    auto page = openPage(nullptr, true);
    std::vector<std::string> deleted;
    std::string toast;
    auto observer = std::make_shared<int>();
    base::NotificationCenter::defaultCenter().addObserver(observer, ZQCTailPanel::kTailChangedNotification, nullptr,
                                                          [&](const base::Notification& n) {
                                                              // A deletion posts the tail's id as a string. An
                                                              // edit posts an item instead, for which objectAs
                                                              // gives null and nothing is recorded.
                                                              if (auto id = n.objectAs<std::string>())
                                                                  deleted.push_back(*id);
                                                              // Read inside the handler, so it is the text on
                                                              // screen at the moment the other screens are told.
                                                              toast = ZQCProgressHUD::current().text;
                                                          });
    auto& source = *page->tableDataSource();
    auto& table = *page->tableView();
    EXPECT_FALSE(source.canEditRow(table, ui::IndexPath(2, 0))) << "the add row";
    EXPECT_FALSE(source.canMoveRow(table, ui::IndexPath(0, 0)));
    // Goes in where the table reports a confirmed delete. The server answers later, so the test
    // waits for the notification before it looks at the rows.
    page->didEditObject(source.sections()[0]->items().front(), ui::IndexPath(0, 0),
                        ui::TableViewCellEditingStyle::Delete);
    ASSERT_TRUE(runUntil([&] { return !deleted.empty(); }));
    EXPECT_EQ(deleted, (std::vector<std::string>{"1"}));
    EXPECT_EQ(rows(*page), (std::vector<std::string>{"摄影让生活更美好#(太阳)#(彩虹)/75", "add/55"}));
    EXPECT_EQ(footerText(*page), "你还可以添加2条小尾巴");
    EXPECT_EQ(serverTails().size(), 1u);
    EXPECT_EQ(toast, "删除成功");

    // The tail font page closing rebuilds from the page's own list.
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kShowTailViewNotification);
    // One tail and the add row: the rebuild must use the list the deletion was applied to, not the
    // one first loaded.
    EXPECT_EQ(rows(*page).size(), 2u) << "the deleted tail stays gone";
}

TEST_F(TailListPageTest, EditsUpdateTheirRowAndAThirdTailTakesTheAddRowAway) {
    auto page = openPage(loadList(), false);
    auto source = page->tableDataSource();
    auto edited = std::make_shared<ZQCTailItem>();
    // Id "2" is already in the list, so the page replaces that tail's content at index 1 and adds
    // no row.
    edited->tailId = "2";
    edited->tailContent = "改过";
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification, edited);
    EXPECT_EQ(source->tailArray()[1]->tailContent, "改过");

    auto added = std::make_shared<ZQCTailItem>();
    // Id "100" is not in the list, so this tail is appended. It is the third, so the add row and
    // the footer both go.
    added->tailId = "100";
    added->tailContent = "第三条";
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification, added);
    EXPECT_EQ(rows(*page).back(), "第三条/75");
    EXPECT_EQ(rows(*page).size(), 3u) << "no add row with three tails";
    EXPECT_EQ(footerText(*page), "(none)");
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kShowTailViewNotification);
    EXPECT_EQ(rows(*page).size(), 3u) << "the rebuild keeps the added tail";
}

TEST_F(TailListPageTest, ARowOpensTheEditorOnThatTailAndTheAddRowOnANewOne) {
    auto page = openPage(loadList(), false);
    auto source = page->tableDataSource();
    page->didSelectObject(source->sections()[1]->items().front(), ui::IndexPath(1, 0));
    ASSERT_TRUE(page->editTailView());
    EXPECT_TRUE(page->editTailView()->needUpdate());
    // The editor gets the very object the list holds, not a copy of it.
    EXPECT_EQ(page->editTailView()->tailItem(), source->tailArray()[1]);
    page->editTailView()->dismiss();
    EXPECT_FALSE(page->editTailView()) << "forgotten once it closed";

    // Section 2 is the add row after the two tails. The editor then has an item of its own without
    // an id, and needUpdate() is false.
    page->didSelectObject(source->sections()[2]->items().front(), ui::IndexPath(2, 0));
    ASSERT_TRUE(page->editTailView());
    EXPECT_FALSE(page->editTailView()->needUpdate());
    EXPECT_FALSE(page->editTailView()->tailItem()->tailId);
}

TEST_F(TailListPageTest, TheEditButtonTogglesEditMode) {
    auto page = openPage(loadList(), false);
    page->editTail();
    EXPECT_TRUE(page->tableView()->isEditing());
    // The button's tag goes with the mode: 0 while the table is being edited, 1 once editing has
    // ended.
    EXPECT_EQ(page->editButton()->tag(), 0);
    page->editTail();
    EXPECT_FALSE(page->tableView()->isEditing());
    EXPECT_EQ(page->editButton()->tag(), 1);
}

} // namespace
