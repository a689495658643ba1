/*
 * Runs the settings holder's sync request against an in-process peer and checks what is sent and
 * how the answer is handled. Server settings and the holder are process-wide, so SetUp() installs
 * the peer's address and drops the old holder before a test first asks for it. syncOnce() drives
 * one whole request and hands back what the peer received; the later tests start a sync themselves
 * so that they can hold or fail it. Replies are handled on the main loop, so a test has to run
 * that loop before it checks anything.
 */
#include "app/settings/SyncTestSupport.h"

#include "app/request/ZQCServerConfig.h"
#include "app/settings/ZQCSyncNotifications.h"

#include "mxp/core/network/MXPQueueFixture.h"
#include "mxp/core/storage/MXPConfig.h"
#include "mxp/core/storage/StorageTestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kSyncPath = "/c/s/sync";

// The holder syncing against the in-process peer, in a fresh app home.
class SyncRequestTest : public mxptest::MXPQueueFixture {
protected:
    void SetUp() override {
        MXPQueueFixture::SetUp();
        ZQCServerConfig::setCurrent(base::Dictionary::create({{ZQCServerConfig::kForumServerKey, server_.baseUrl()},
                                                              {ZQCServerConfig::kSignSuffixKey, "0123456789abcd"}}));
        ZQCSyncSettings::resetForTesting();
        server_.route(kSyncPath, [](const peer::Request&) {
            return peer::Response::json(R"({"error_code":"0","config":{"pb_max_floor_total_num":"120"}})");
        });
    }
    void TearDown() override {
        ZQCSyncSettings::resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
        MXPQueueFixture::TearDown();
    }

    static const std::shared_ptr<ZQCSyncSettings>& settings() { return ZQCSyncSettings::getInstance(); }

    // Runs one sync to its end; the values it sent.
    peer::Request syncOnce() {
        // Clears earlier records, so the count of one below covers this sync alone.
        server_.clearRecords();
        bool ended = false;
        ZQCSyncSettings::getInstanceAndOnDismiss([&](bool) { ended = true; })->sync();
        EXPECT_TRUE(runUntil([&] { return ended; }));
        const auto requests = server_.requestsTo(kSyncPath);
        // A function that returns a value cannot use ASSERT_, so an empty list must still give a
        // request: a blank one.
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? peer::Request() : requests.back();
    }

    zqtest::StorageTestHome home_;
};

TEST_F(SyncRequestTest, FirstLaunchSendsActiveOnce) {
    const auto first = syncOnce();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.formValue("_active"), "0");
    EXPECT_EQ(first.formValue("manager_model"), "0");
    EXPECT_EQ(first.formValue("msg_status"), "1");
    EXPECT_EQ(first.formValue("_phone_screen"), "1536,2048");
    EXPECT_TRUE(first.formValue("_os_version").has_value());
    EXPECT_EQ(MXPConfig("ZQC_CONFIG_SYNC").stringForKey("ZQC_LAST_LAUNCH_VERSION"), "6.8.0.1");

    // With 2, the value of a first launch, msg_status went out as "1"; 1 turns it into "0".
    settings()->noticeConfig->noticeOnStatus = 1;
    const auto second = syncOnce();
    EXPECT_FALSE(second.formValue("_active").has_value());
    EXPECT_EQ(second.formValue("msg_status"), "0");
}

TEST_F(SyncRequestTest, UpgradeSendsThePreviousVersion) {
    MXPConfig("ZQC_CONFIG_SYNC").setObject("6.7.0.0", "ZQC_LAST_LAUNCH_VERSION").ensureOk();
    EXPECT_EQ(syncOnce().formValue("_active"), "6.7.0.0");
}

TEST_F(SyncRequestTest, ReplacedRequestIsNeverHandled) {
    auto gate =
        server_.stallUntilReleased(kSyncPath, peer::Response::json(R"({"config":{"pb_max_floor_total_num":"999"}})"));
    synctest::PostedNames posted;
    std::vector<bool> dismissed;
    ZQCSyncSettings::getInstanceAndOnDismiss([&](bool handled) { dismissed.push_back(handled); })->sync();
    // The first request must have reached the peer before the second sync starts, or nothing would
    // be in flight to replace.
    ASSERT_TRUE(runUntil([&] { return gate->heldCount() == 1; }));

    settings()->sync();
    // The gate is still closed, so this notification can only come from the second request.
    ASSERT_TRUE(runUntil([&] { return posted.count(kSyncSettiongsChangeNotification) == 1; }));
    gate->release();
    ASSERT_TRUE(server_.waitForRequestsTo(kSyncPath, 2, kPeerWait));
    // Drains the main loop, so that a late handling of the 999 answer would show in the checks
    // below.
    base::RunLoop::main().runUntilIdle();

    EXPECT_EQ(posted.count(kSyncSettiongsChangeNotification), 1);
    EXPECT_NE(settings()->syncData->pbMaxFloorNum, 999);
    // getInstance() before the second sync cleared the callback.
    EXPECT_TRUE(dismissed.empty());
}

TEST_F(SyncRequestTest, FailedRequestTellsDismissOnly) {
    // Takes the place of the route from SetUp().
    server_.route(kSyncPath, [](const peer::Request&) { return peer::Response::text("down", 503); });
    synctest::PostedNames posted;
    std::vector<bool> dismissed;
    ZQCSyncSettings::getInstanceAndOnDismiss([&](bool handled) { dismissed.push_back(handled); })->sync();
    ASSERT_TRUE(runUntil([&] { return !dismissed.empty(); }));
    EXPECT_EQ(dismissed, std::vector<bool>{false});
    EXPECT_EQ(posted.count(kSyncSettiongsChangeNotification), 0);
}

} // namespace
