// What the main tab bar starts when its view loads, against the peer.
#include "app/models/UserModelFixture.h"

#include "app/friends/ZQCContactsManager.h"
#include "app/games/ZQCGameCenterDoorCacheManager.h"
#include "app/imstore/ZQCIMService.h"
#include "app/support/IMStoreTestDB.h"
#include "app/items/ZQCMyFriendItem.h"
#include "app/services/ZQCUserReportService.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"
#include "app/telemetry/ZQCPerformanceHelper.h"

#include "peer/ForumApi.h"
#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

namespace {

class TabBarStartTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        zqtest::UserModelFixture::SetUp();
        peer::ForumApi::install(server_, kSignSuffix);
        reset();
    }
    void TearDown() override {
        // Lets go of the tab bar first, so the fixture no longer holds it while the services are
        // reset and the user is logged out.
        tabBar_.reset();
        reset();
        logout();
        zqtest::UserModelFixture::TearDown();
    }
    static void reset() {
        ZQCContactsManager::sharedInstance()->resetForTesting();
        ZQCUserReportService::sharedInstance()->resetForTesting();
        ZQCPerfLaunchLogData::sharedInstance()->resetForTesting();
        ZQCPerformanceHelper::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
    }
    // Counts the performance records whose text contains "st=startt". The condition is a bool
    // added to the count as 0 or 1, so a record of another kind or with another st value adds
    // nothing.
    static size_t launchRecords() {
        size_t count = 0;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            count += record.kind == ZQCNewStatisticLogService::Kind::Performance &&
                     record.text.find("st=startt") != std::string::npos;
        return count;
    }

    std::shared_ptr<ZQCTabBarController> tabBar_;
};

TEST_F(TabBarStartTest, LoadingTheViewSyncsStartsTheServicesAndLogsTheLaunchOnce) {
    login();
    ZQCPerformanceHelper::sharedInstance()->setIsSmallFlow(true);
    // The test builds the tab bar directly, without an application start, so it stamps the start
    // time itself. This comes before view(), because loading the view is what logs the launch.
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::zqcAppStartTime);
    tabBar_ = ZQCTabBarController::create();
    tabBar_->view();
    // The settings, then the statistics switches.
    requestTo("/c/s/sync");
    requestTo("/c/s/logsync");
    EXPECT_GT(ZQCPerfLaunchLogData::sharedInstance()->tabCreateEndTime, 0);
    EXPECT_EQ(launchRecords(), 1u);
    EXPECT_TRUE(ZQCUserReportService::sharedInstance()->isTimerRunning());
    // The contacts follow friendships from now on.
    auto friendItem = std::make_shared<ZQCMyFriendItem>();
    friendItem->userID = "2002";
    friendItem->userName = "小明";
    friendItem->namePinYin = "xiaoming";
    friendItem->sectionTitle = "X";
    zqtest::IMStoreTestDB store;
    base::NotificationCenter::defaultCenter().post(ZQCContactsManager::kAgreeNewFriendNotification, friendItem);
    // Polls for the row instead of reading it once, so the test does not depend on the write being
    // finished when post() returns.
    ASSERT_TRUE(runUntil([&] { return store.rows("zq_contacts_list").size() == 1; }));
    EXPECT_EQ(store.text("zq_contacts_list", nullptr, "ufirstletter"), "X");
    // Agreeing carries the whole friend item, while deleting carries just the user id as a shared
    // string. It has to be the id saved above for the row to go.
    base::NotificationCenter::defaultCenter().post(ZQCContactsManager::kDeleteFriendNotification,
                                                   std::make_shared<std::string>("2002"));
    EXPECT_TRUE(runUntil([&] { return store.rows("zq_contacts_list").empty(); }));
    // A second tab bar (or view) does not log the launch again.
    auto again = ZQCTabBarController::create();
    again->view();
    // The user is still logged in and the small flow still on, so the unchanged count of 1 comes
    // from the launch having been logged already.
    EXPECT_EQ(launchRecords(), 1u);
}

TEST_F(TabBarStartTest, AVisitorsLaunchIsNotLoggedAndItsReportsDoNotRun) {
    // The small flow is on here too, so the count of 0 cannot be put down to that switch being
    // off.
    ZQCPerformanceHelper::sharedInstance()->setIsSmallFlow(true);
    tabBar_ = ZQCTabBarController::create();
    tabBar_->view();
    EXPECT_EQ(launchRecords(), 0u);
    EXPECT_FALSE(ZQCUserReportService::sharedInstance()->isTimerRunning());
}

TEST_F(TabBarStartTest, TheGameCentreDoorUpdatesTheBarButtons) {
    login();
    tabBar_ = ZQCTabBarController::create();
    tabBar_->view();
    tabBar_->layoutNavigationBarButtons();
    ASSERT_TRUE(tabBar_->notifiButton());
    EXPECT_FALSE(tabBar_->notifiButton()->isHidden());
    // Saving is all it takes to change the button: the layout was asked for once, above, and is
    // not asked for again before the check.
    ZQCGameCenterDoorCacheManager::sharedInstance()->saveConfiguration(
        base::Dictionary::create({{ZQCGameCenterDoorCacheManager::kHasGameCenterKey, true}}));
    EXPECT_TRUE(tabBar_->notifiButton()->isHidden());
    // The door cache is a shared instance that reset() does not cover, so the test takes its
    // configuration away itself.
    ZQCGameCenterDoorCacheManager::sharedInstance()->saveConfiguration(nullptr);
}

} // namespace
