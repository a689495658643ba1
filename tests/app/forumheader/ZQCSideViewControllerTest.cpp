#include "app/forumheader/ZQCFRSGoodAreaViewController.h"
#include "app/forumheader/ZQCFrsSpacerCells.h"
#include "app/forumheader/ZQCHotThreadDataSource.h"
#include "app/forumheader/ZQCSideViewController.h"

#include "app/cells/ZQCTableViewCell.h"
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/lists/TableView.h"

#include <gtest/gtest.h>

namespace {

class ZQCSideViewControllerTest : public zqtest::ScreenTest {};

TEST_F(ZQCSideViewControllerTest, TheCentreScreenIsItsChildAndFillsIt) {
    auto container = ZQCSideViewController::create();
    auto first = ui::ViewController::create();
    container->setCenterPanel(first);
    push(container);
    EXPECT_EQ(container->centerPanel(), first);
    EXPECT_EQ(first->parentViewController(), container);
    ASSERT_TRUE(first->viewIfLoaded());
    EXPECT_EQ(first->view()->frame().size.width, container->view()->bounds().size.width);

    auto second = ui::ViewController::create();
    container->setCenterPanel(second);
    EXPECT_FALSE(first->parentViewController());
    EXPECT_FALSE(first->view()->superview());
    EXPECT_EQ(second->parentViewController(), container);
    EXPECT_TRUE(second->view()->superview());
}

TEST_F(ZQCSideViewControllerTest, TheGoodAreaEntrySaysItIsNotBuiltAndOpensNothing) {
    zqtest::WarningRecorder warnings;
    const size_t depth = navigation_->viewControllers().size();
    ZQCFRSGoodAreaViewController::pushFRSGoodAreaViewController(navigation_, "天气");
    time_.runUntilIdle();
    EXPECT_EQ(navigation_->viewControllers().size(), depth);
    ASSERT_EQ(warnings.messages().size(), 1u);
    EXPECT_NE(warnings.messages()[0].find("not built yet"), std::string::npos);
}

TEST_F(ZQCSideViewControllerTest, SpacerAndFillerRowsTakeTheCellsTheForumPageInstalls) {
    auto dataSource = ZQCHotThreadDataSource::create();
    auto table = ui::TableView::create({0, 0, 320, 480});
    auto spacer = ZQCFrsSpacerCells::makeTopSpacer();
    auto filler = std::make_shared<ZQCForumGroupEmptyItem>();
    // The start-up registrations installed the forum page's cells; they are
    // put back at the end, or the forum lists of later tests would show
    // their spacer rows in the base cell.
    const auto* installedSpacer = ZQCFrsSpacerCells::cellClassFor(spacer.get());
    const auto* installedFiller = ZQCFrsSpacerCells::cellClassFor(filler.get());
    ZQCFrsSpacerCells::install(nullptr, nullptr);
    EXPECT_EQ(&dataSource->cellClassForObject(*table, spacer.get()), &ZQCTableViewCell::cellClass());
    ZQCFrsSpacerCells::install(&ZQCTableViewCell::cellClass(), &ZQCTableViewCell::cellClass());
    EXPECT_EQ(ZQCFrsSpacerCells::cellClassFor(spacer.get()), &ZQCTableViewCell::cellClass());
    EXPECT_EQ(ZQCFrsSpacerCells::cellClassFor(filler.get()), &ZQCTableViewCell::cellClass());
    auto other = std::make_shared<ZQCBaOrgItem>();
    other->itemIdentifier = ZQCBaOrgItem::kForumGameKey;
    EXPECT_EQ(ZQCFrsSpacerCells::cellClassFor(other.get()), nullptr);
    ZQCFrsSpacerCells::install(nullptr, nullptr);
    EXPECT_EQ(ZQCFrsSpacerCells::cellClassFor(spacer.get()), nullptr);
    ZQCFrsSpacerCells::install(installedSpacer, installedFiller);
}

} // namespace
