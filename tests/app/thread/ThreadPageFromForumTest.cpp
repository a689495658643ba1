/*
 * Walks from the forum page to a thread page with one real touch and checks that the floors held
 * are those the peer serves. The forum page is opened by command and allowed to load, a thread row
 * is picked from the visible cells, and the finger goes down and up on it. The row's own item
 * supplies the thread id that the new page is then measured against. Waits stand between the steps
 * because the peer answers in its own time.
 */
#include "app/thread/ZQCPBViewController.h"

#include "app/forum/BaOrgPageTestSupport.h"
#include "app/thread/ThreadPagePostIds.h"

#include "app/cells/ZQCFrsCell.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/thread/ZQCPBModel.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCTableView.h"

#include "platform/net/Reachability.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;

// The product's main road: the sample forum's page in a shown window, a tap
// on one of its thread rows, the thread page with the peer's floors.
class ThreadPageFromForumTest : public zqtest::BaOrgPageFixture {
protected:
    void SetUp() override {
        BaOrgPageFixture::SetUp();
        // A loaded thread page can be kept for its next opening, so the cache is emptied to make
        // this test load its floors itself.
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
        ZQCPBViewController::registerTasks(*MXPMessageManager::sharedInstance());
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        ASSERT_TRUE(zqtest::runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
    }
    void resetPageState() override { ZQCPBCachedManager::sharedInstance()->resetForTesting(); }

    // The first thread row on screen below the top threads.
    static std::shared_ptr<ZQCFrsCell> firstThreadRow(ZQCBaOrgViewController& page) {
        for (const auto& cell : page.tableView()->visibleCells()) {
            auto row = std::dynamic_pointer_cast<ZQCFrsCell>(cell);
            // Height tells the rows apart: the top threads' rows are lower, so a row must be more
            // than 60 points high to count. Cells of other types fail the cast.
            if (row && row->frame().height() > 60)
                return row;
        }
        return nullptr;
    }

    std::vector<std::string> samplePostIds(int64_t threadId) const {
        return threadtest::samplePostIds(*forum_, threadId);
    }

    ui::TouchInjector touches_;
};

TEST_F(ThreadPageFromForumTest, ATapOnAThreadRowOpensTheThreadPageWithThePeersFloors) {
    auto forum = openByCommand();
    ASSERT_TRUE(forum);
    settle();
    // Rows may be there while the model is still working on its data, so both conditions must hold
    // before a row is picked.
    ASSERT_TRUE(zqtest::runUntil([&] { return rows(*forum) > 0 && !forum->frsModel()->isProcessData(); }));
    window_->layoutIfNeeded();
    auto row = firstThreadRow(*forum);
    ASSERT_TRUE(row) << "a thread row on screen";
    auto thread = std::dynamic_pointer_cast<ZQCFrsDataItem>(row->object());
    // The id is dereferenced further down, so a row without one stops the test here.
    ASSERT_TRUE(thread && thread->tID);

    // The row's title line, clear of its author bar, pictures and buttons.
    const auto bounds = row->bounds();
    // The finger rests on real time: the peer answers on it.
    auto finger = touches_.touchDown(row->convertPointToView({bounds.width() / 2, 52}, nullptr));
    ASSERT_TRUE(finger);
    // The condition never holds, so the finger stays down for the 50 ms limit before it lifts.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(50));
    touches_.touchUp(finger);
    ASSERT_TRUE(zqtest::runUntil([&] {
        return std::dynamic_pointer_cast<ZQCPBViewController>(navigation_->topViewController()) != nullptr;
    })) << "the tap opens the real thread page";
    settle();
    auto page = std::dynamic_pointer_cast<ZQCPBViewController>(navigation_->topViewController());
    EXPECT_TRUE(page->isFrsGoin()) << "opened from the forum page";
    EXPECT_EQ(page->pbModel()->themeID(), thread->tID);
    // The page comes to the top of the stack before its floors are in, so the ids are compared
    // only after its list item exists.
    ASSERT_TRUE(zqtest::runUntil([&] { return page->isHaveGoin() && page->pbModel()->pbListItem(); }));
    // Order counts here: the first floor from the header comes first, then the rows, against the
    // first page as the peer lists it.
    EXPECT_EQ(threadtest::heldPostIds(*page), samplePostIds(std::stoll(*thread->tID)));
    window_->layoutIfNeeded();
    EXPECT_GT(page->pbTableView()->numberOfRows(1), 0) << "the floors are rows of the list";
}

} // namespace
