/*
 * Runs real sync requests from the settings holder to a peer server inside the test process. The
 * fixture points the server configuration at the peer and then resets the holder; a test sets a
 * route, starts a sync and runs the main loop until the call ends. Checks cover the form values
 * sent, the settings taken from the reply, the notifications and what survives a restart.
 */
#include "app/sync/SyncTestSupport.h"

#include "app/database/NoticeConfig.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncNotifications.h"
#include "app/support/AppTestHome.h"

#include "mxp/core/network/MXPQueueFixture.h"
#include "mxp/core/storage/MXPConfig.h"
#include "mxp/core/storage/MXPStorage.h"

#include "peer/ForumApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kSyncPath = "/c/s/sync";

// Shared by both ends: the client gets it through the server configuration and the peer through
// ForumApi::install(). They must agree for a signed request to pass the peer's check.
constexpr const char* kSignSuffix = "0123456789abcd";

// The holder syncing against the in-process peer, in a fresh app home.
class SyncRequestTest : public mxptest::MXPQueueFixture {
protected:
    void SetUp() override {
        MXPQueueFixture::SetUp();
        // Comes after the base set-up because the address is read from server_, and before the
        // holder's reset so that the new holder starts with this configuration in place.
        ZQCServerConfig::setCurrent(base::Dictionary::create(
            {{ZQCServerConfig::kForumServerKey, server_.baseUrl()}, {ZQCServerConfig::kSignSuffixKey, kSignSuffix}}));
        ZQCSyncSettings::resetForTesting();
    }
    void TearDown() override {
        // The holder goes first, while the configuration and the queue it works with are still
        // there.
        ZQCSyncSettings::resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
        MXPQueueFixture::TearDown();
    }

    static const std::shared_ptr<ZQCSyncSettings>& settings() { return ZQCSyncSettings::getInstance(); }

    // A short reply of the test's own, unsigned.
    void routeShortReply() {
        server_.route(kSyncPath, [](const peer::Request&) {
            return peer::Response::json(R"({"error_code":"0","config":{"pb_max_floor_total_num":"120"}})");
        });
    }

    // Starts a sync and runs it to its end. A dismiss callback cannot tell:
    // the client reads the holder through getInstance(), which clears it.
    bool runSync() {
        settings()->sync();
        return runUntil([] {
            const auto& call = settings()->syncHandler;
            // Relies on the order of the state values: a failed call also compares as at least
            // kSucceeded, so a true result means the sync has ended, not that it worked.
            return call && call->state() >= MXPServerAPI::kSucceeded;
        });
    }

    // Runs one sync to its end; the values it sent.
    peer::Request syncOnce() {
        // Forgets earlier requests, so the count of one below covers this sync alone even when a
        // test syncs twice.
        server_.clearRecords();
        EXPECT_TRUE(runSync());
        const auto requests = server_.requestsTo(kSyncPath);
        EXPECT_EQ(requests.size(), 1u);
        // With no request recorded, back() on the empty vector would be undefined; an empty
        // request lets the caller's own checks fail instead.
        return requests.empty() ? peer::Request() : requests.back();
    }

    zqtest::AppTestHome home_;
};

TEST_F(SyncRequestTest, FirstLaunchSendsActiveOnce) {
    routeShortReply();
    const auto first = syncOnce();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.formValue("_active"), "0");
    EXPECT_EQ(first.formValue("manager_model"), "0");
    EXPECT_EQ(first.formValue("msg_status"), "1");
    EXPECT_EQ(first.formValue("_phone_screen"), "1536,2048");
    EXPECT_TRUE(first.formValue("_os_version").has_value());
    EXPECT_EQ(MXPConfig("ZQC_CONFIG_SYNC").stringForKey("ZQC_LAST_LAUNCH_VERSION"), "6.8.0.1");

    // The value sent is the reverse of the status: msg_status was "1" before, and a status of 1
    // sends "0".
    settings()->noticeConfig->noticeOnStatus = 1;
    const auto second = syncOnce();
    EXPECT_FALSE(second.formValue("_active").has_value());
    EXPECT_EQ(second.formValue("msg_status"), "0");
}

TEST_F(SyncRequestTest, UpgradeSendsThePreviousVersion) {
    routeShortReply();
    MXPConfig("ZQC_CONFIG_SYNC").setObject("6.7.0.0", "ZQC_LAST_LAUNCH_VERSION").ensureOk();
    EXPECT_EQ(syncOnce().formValue("_active"), "6.7.0.0");
}

TEST_F(SyncRequestTest, ReplacedRequestIsNeverHandled) {
    routeShortReply();
    // Holds back the first sync's reply, whose 999 differs from the 120 of the short reply, so the
    // final value tells which of the two was handled.
    auto gate =
        server_.stallUntilReleased(kSyncPath, peer::Response::json(R"({"config":{"pb_max_floor_total_num":"999"}})"));
    synctest::PostedNames posted;
    settings()->sync();
    ASSERT_TRUE(runUntil([&] { return gate->heldCount() == 1; }));

    settings()->sync();
    // The second sync must be fully handled before the gate opens; otherwise the late reply would
    // not arrive after its replacement.
    ASSERT_TRUE(runUntil([&] { return posted.count(kSyncSettiongsChangeNotification) == 1; }));
    gate->release();
    ASSERT_TRUE(server_.waitForRequestsTo(kSyncPath, 2, kPeerWait));
    // Gives the released reply its chance to be delivered. Without this turn of the loop the
    // checks below could pass merely because it had not arrived yet.
    base::RunLoop::main().runUntilIdle();

    EXPECT_EQ(posted.count(kSyncSettiongsChangeNotification), 1);
    EXPECT_EQ(settings()->syncData->pbMaxFloorNum, 120);
}

TEST_F(SyncRequestTest, FailedRequestChangesNothing) {
    server_.route(kSyncPath, [](const peer::Request&) { return peer::Response::text("down", 503); });
    synctest::PostedNames posted;
    ASSERT_TRUE(runSync());
    EXPECT_EQ(settings()->syncHandler->state(), MXPServerAPI::kFailed);
    EXPECT_EQ(posted.count(kSyncSettiongsChangeNotification), 0);
    EXPECT_EQ(settings()->syncData->pbMaxFloorNum, 0);
}

TEST_F(SyncRequestTest, SyncedSettingsSurviveARestart) {
    // The service's own reply, behind its signature check.
    server_.stop();
    peer::Options options;
    options.fixtureFolder = peer::ForumApi::bundledFixtureFolder();
    ASSERT_TRUE(server_.start(options).ok());
    // The restarted peer may have another address, so the queue's permission for plain HTTP and
    // the server configuration are both set again before the holder is reset.
    queue()->allowPlainHttp(server_.baseUrl());
    ZQCServerConfig::setCurrent(base::Dictionary::create(
        {{ZQCServerConfig::kForumServerKey, server_.baseUrl()}, {ZQCServerConfig::kSignSuffixKey, kSignSuffix}}));
    peer::ForumApi::install(server_, kSignSuffix);
    ZQCSyncSettings::resetForTesting();

    synctest::PostedNames posted;
    ASSERT_TRUE(runSync());
    ASSERT_EQ(posted.count(kSyncSettiongsChangeNotification), 1);
    EXPECT_EQ(settings()->client_id, "wappc_1481200120398_716");
    EXPECT_TRUE(std::filesystem::exists(home_.home().documents() / "data.db"));

    // As at the next launch: a fresh holder reads the stored record.
    zqtest::AppTestHome::restart();
    // Taken after the restart, so every value below was read from storage and not left in memory
    // by the sync.
    const auto& data = *settings()->syncData;
    EXPECT_EQ(data.client_id, "wappc_1481200120398_716");
    EXPECT_EQ(data.version_new, "6.9.0.0");
    EXPECT_EQ(data.upgradeStrategy, 1);
    EXPECT_TRUE(data.keepAliveWifi);
    EXPECT_FALSE(data.keepAliveNonWifi);
    EXPECT_EQ(data.isOpenAbstract, 1);
    EXPECT_EQ(data.adUrlAdress, "http://127.0.0.1/zequa/activity/spring");
    // Portrait hosts name this peer, port included, so portraits load.
    EXPECT_EQ(data.userBigPhotoHost, server_.baseUrl() + "/pic/sample/portrait/");
    EXPECT_EQ(data.userSmallPhotoHost, server_.baseUrl() + "/pic/sample/portrait/");
    EXPECT_EQ(data.connectionType, "0");
    ASSERT_TRUE(data.blackList);
    EXPECT_EQ((*data.blackList)[0].stringOr(), "103012");
    EXPECT_EQ(data.timeoutForWifiLongCon, "10");
    ASSERT_TRUE(data.lcsHeartbeatStrategy);
    EXPECT_EQ((*data.lcsHeartbeatStrategy)[1].stringOr(), "120");
    EXPECT_TRUE(data.cdnPortraitSwitch);
    EXPECT_EQ(data.faceshopVersion, "12");
    // The stored client id belongs to this version.
    EXPECT_EQ(settings()->client_id, "wappc_1481200120398_716");
    // The sandbox leaves the threads' abstracts and pictures on: a second
    // launch lists them as the first did.
    ASSERT_TRUE(settings()->noticeConfig);
    EXPECT_EQ(settings()->noticeConfig->abstractOnStatus, NoticeConfig::kStatusShown);
}

} // namespace
