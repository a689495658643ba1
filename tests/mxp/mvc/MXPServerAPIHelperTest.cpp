#include "mxp/core/network/MXPQueueFixture.h"
#include "mxp/core/storage/StorageTestHome.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/mvc/MXPServerAPIHelper.h"

#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string recordsText(const MXPServerAPIHelper& helper) {
    return base::Json::write(base::Value(helper.statArrForUpload())).value_or("");
}

} // namespace

class MXPServerAPIHelperTest : public mxptest::MXPQueueFixture {
protected:
    void SetUp() override {
        MXPQueueFixture::SetUp();
        helper_->resetForTesting();
        net::Reachability::resetForTesting();
    }

    void TearDown() override {
        net::Reachability::resetForTesting();
        MXPQueueFixture::TearDown();
    }

    void post(const char* name) {
        base::NotificationCenter::defaultCenter().post(name);
        time_.runUntilIdle();
    }

    zqtest::StorageTestHome home_;
    zqtest::VirtualTime time_;
    std::shared_ptr<MXPServerAPIHelper> helper_ = MXPServerAPIHelper::sharedInstance();
};

TEST_F(MXPServerAPIHelperTest, ManualCancelsCountPerWatchedPath) {
    for (const char* api : {"/c/f/pb/page", "/c/f/pb/page", "/c/p/img", "/c/f/pb/page?cmd=302001", "", "/c/f/pb",
                            "c/f/pb/page", "/c/f/pb/page"})
        helper_->manualCancelApi(api);
    EXPECT_EQ(recordsText(*helper_), R"([{"prot":4,"action":"1","count":3},{"prot":1,"action":"1","count":1}])");
    helper_->uploadFinish();
    EXPECT_EQ(recordsText(*helper_), "[]");
}

TEST_F(MXPServerAPIHelperTest, NetworkChangeCountsOnlyCallsWaitingToStart) {
    auto reachability = net::Reachability::forInternetConnection();
    ASSERT_TRUE(reachability->startNotifier());
    server_.routePrefix("/c/", [](const peer::Request&) { return peer::Response::json("{}"); });

    auto started = MXPServerAPI::create(server_.baseUrl(), 10);
    ASSERT_TRUE(started->accessAPI("/c/s/comlist", nullptr, nullptr));
    time_.advance(0.1);
    ASSERT_TRUE(runUntil([&] { return started->state() != MXPServerAPI::kSent; }, true));
    auto waiting = MXPServerAPI::create(server_.baseUrl(), 10);
    ASSERT_TRUE(waiting->accessAPI("/c/s/msg", nullptr, nullptr));
    auto unwatched = MXPServerAPI::create(server_.baseUrl(), 10);
    ASSERT_TRUE(unwatched->accessAPI("/c/s/sync", nullptr, nullptr));

    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWWAN);
    time_.runUntilIdle();
    EXPECT_EQ(helper_->netStatusChangeArray(), (std::vector<int64_t>{2}));
    EXPECT_TRUE(helper_->reqApiArray().empty());
    EXPECT_EQ(recordsText(*helper_), R"([{"prot":2,"action":"2","count":1}])");
}

TEST_F(MXPServerAPIHelperTest, CountsSurviveTheBackgroundUntilUploaded) {
    helper_->manualCancelApi("/c/s/searchpost");
    helper_->reqApiName("/c/u/feed/replyme");
    helper_->reachabilityChanged(base::Notification("change"));
    post(ui::kApplicationDidEnterBackgroundNotification);
    const std::string counted = recordsText(*helper_);
    ASSERT_EQ(counted, R"([{"prot":10,"action":"1","count":1},{"prot":3,"action":"2","count":1}])");

    // A later run, started afresh, finds them when it becomes active.
    helper_->resetForTesting();
    EXPECT_EQ(recordsText(*helper_), "[]");
    post(ui::kApplicationDidBecomeActiveNotification);
    EXPECT_EQ(recordsText(*helper_), counted);

    helper_->uploadFinish();
    time_.runUntilIdle();
    helper_->manualCancelApi("/c/p/img");
    post(ui::kApplicationDidBecomeActiveNotification);
    EXPECT_EQ(recordsText(*helper_), R"([{"prot":1,"action":"1","count":1}])");
}
