/*
 * Walks the app from the sample forum's page to a thread's floors and saves four pictures on the
 * way. The forum is opened by command, a thread row is tapped with an injected touch, and the
 * thread page is then scrolled in two steps. Waiting is done in real time, because the answers and
 * pictures come from the peer, so each picture is taken after a fixed pause as well as after the
 * page reports its data.
 */
#include "app/thread/ZQCPBViewController.h"

#include "app/forum/BaOrgPageTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "app/cells/ZQCFrsCell.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/thread/ZQCPBModel.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "platform/net/Reachability.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

// The main road as a person sees it, in pictures with real fonts: the sample
// forum's page, a tap on a thread, its floors (pictures, emoticons, voice).
class ThreadPageRoadSnapshotTest : public zqtest::SnapshotTest<zqtest::BaOrgPageFixture> {
protected:
    ThreadPageRoadSnapshotTest() : SnapshotTest("thread") {}

    void SetUp() override {
        SnapshotTest::SetUp();
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
        ZQCPBViewController::registerTasks(*MXPMessageManager::sharedInstance());
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        // The simulated status takes a moment to reach the service, so the pages are opened once
        // it reports 1.
        ASSERT_TRUE(zqtest::runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
    }
    void resetPageState() override { ZQCPBCachedManager::sharedInstance()->resetForTesting(); }

    // Pictures and voice clips come from the peer in real time.
    static void letPicturesArrive() {
        // The condition is never true, so the loop runs for the full 2.5 seconds and the result
        // carries no meaning.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(2500));
    }

    ui::TouchInjector touches_;
};

TEST_F(ThreadPageRoadSnapshotTest, FromTheForumToAThreadsFloors) {
    auto forum = openByCommand();
    ASSERT_TRUE(forum);
    settle();
    ASSERT_TRUE(zqtest::runUntil([&] { return rows(*forum) > 0 && !forum->frsModel()->isProcessData(); }));
    letPicturesArrive();
    shoot("road_1_forum_page");

    window_->layoutIfNeeded();
    std::shared_ptr<ZQCFrsCell> row;
    for (const auto& cell : forum->tableView()->visibleCells()) {
        auto candidate = std::dynamic_pointer_cast<ZQCFrsCell>(cell);
        // The tap below lands 52 points under the row's top, so a row of 60 or less is passed
        // over.
        if (candidate && candidate->frame().height() > 60) {
            row = candidate;
            break;
        }
    }
    ASSERT_TRUE(row);
    auto finger = touches_.touchDown(row->convertPointToView({row->bounds().width() / 2, 52}, nullptr));
    ASSERT_TRUE(finger);
    // Holds the finger down for 50 ms, so that touch down and touch up are separate moments for
    // the row.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(50));
    touches_.touchUp(finger);
    ASSERT_TRUE(zqtest::runUntil(
        [&] { return std::dynamic_pointer_cast<ZQCPBViewController>(navigation_->topViewController()) != nullptr; }));
    settle();
    auto page = std::dynamic_pointer_cast<ZQCPBViewController>(navigation_->topViewController());
    ASSERT_TRUE(zqtest::runUntil([&] { return page->isHaveGoin() && page->pbModel()->pbListItem(); }));
    letPicturesArrive();
    shoot("road_2_thread_page");

    auto& table = *page->pbTableView();
    const double screen = table.bounds().height();
    for (int step = 1; step <= 2; ++step) {
        // With a step of 0.8 screens the offsets are 0.8 and 1.6, so a fifth of one picture shows
        // again in the next. The files are road_3_floors and road_4_floors.
        table.setContentOffset({0, step * screen * 0.8});
        letPicturesArrive();
        shoot("road_" + std::to_string(2 + step) + "_floors");
    }
}

} // namespace
