// The services the shell starts, against the peer: the older statistics
// sender, the statistics switches and the location report.
#include "app/models/UserModelFixture.h"

#include "app/services/ZQCLocator.h"
#include "app/services/ZQCLocatorMessage.h"
#include "app/services/ZQCNewStatisticSwitchModel.h"
#include "app/services/ZQCStatiLogSenger.h"
#include "app/services/ZQCUserReportService.h"

#include "mxp/mvc/MXPServerAPIHelper.h"
#include "peer/ForumApi.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/services/LocationManager.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

// Runs the services on a peer that answers like the forum. They are shared instances that outlive
// a test, so reset() runs on both sides of each one.
class ShellServicesPeerTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        zqtest::UserModelFixture::SetUp();
        // Needs server_, so the base fixture has to be set up first.
        peer::ForumApi::install(server_, kSignSuffix);
        reset();
    }
    void TearDown() override {
        // The services are reset before the base fixture is taken down.
        reset();
        zqtest::UserModelFixture::TearDown();
    }
    static void reset() {
        ZQCStatiLogSenger::sharedInstance()->resetForTesting();
        ZQCUserReportService::sharedInstance()->resetForTesting();
        MXPServerAPIHelper::sharedInstance()->resetForTesting();
    }
};

TEST_F(ShellServicesPeerTest, ThePushArrivalAndPageViewsReachTheService) {
    auto& sender = *ZQCStatiLogSenger::sharedInstance();
    sender.sendCMCheck("");
    sender.sendCMCheck("m-77");
    const auto check = requestTo("/c/m/check");
    expectForm(check, {{"message_id", "m-77"}});
    // The counted request statistics travel with a page view, once.
    auto& statistics = *MXPServerAPIHelper::sharedInstance();
    // A cancelled request leaves an entry in the statistics, so the page view below has something
    // to carry.
    statistics.manualCancelApi("/c/f/frs/page");
    ASSERT_FALSE(statistics.statArrForUpload()->empty());
    sender.sendLogStr(base::Dictionary::create({{"st_type", "use"}, {"st_param", "200.000000"}}));
    const auto view = requestTo("/c/s/pv");
    expectForm(view, {{"st_type", "use"}, {"st_param", "200.000000"}});
    const auto records = zqtest::jsonArray(view.formValue("st_record").value_or(""));
    // A missing field becomes an empty string here and is expected to give no array, so the
    // assertion catches it.
    ASSERT_TRUE(records);
    EXPECT_FALSE(records->empty());
    // The statistics are checked only once nothing is pending, when the sender has finished with
    // the page view that carried them.
    ASSERT_TRUE(runUntil([&] { return sender.pendingCount() == 0; }));
    EXPECT_TRUE(statistics.statArrForUpload()->empty());
    // Without statistics a page view carries none.
    sender.sendLogStr(base::Dictionary::create({{"img_type", "pb"}}));
    ASSERT_TRUE(runUntil([&] { return server_.requestsTo("/c/s/pv").size() == 2; }));
    // Index 1 is the second page view. The field has to be absent altogether, not just empty.
    EXPECT_FALSE(server_.requestsTo("/c/s/pv")[1].formValue("st_record"));
}

TEST_F(ShellServicesPeerTest, TheSwitchesComeFromTheService) {
    auto& log = *ZQCNewStatisticLogService::sharedInstance();
    // Turned off by an earlier reply.
    log.applySwitchReply(*zqtest::jsonDictionary(R"({"data": {"stat": [{"common": {"is_open": "0"}}]}})"));
    log.logStat("before", 2);
    // While the switch is off, logStat() keeps no record.
    EXPECT_TRUE(log.records().empty());
    ZQCNewStatisticSwitchModel::install();
    log.syncSwitchFromServer();
    requestTo("/c/s/logsync");
    // The request being seen does not mean its reply has been applied. Each pass therefore logs
    // again: entries are dropped while the switch is off, and the first one kept ends the wait.
    ASSERT_TRUE(runUntil([&] {
        log.logStat("after", 2);
        return !log.records().empty();
    }));
}

TEST_F(ShellServicesPeerTest, ThePositionIsReportedHourlyOnlyWhileLoggedIn) {
    services::LocationManager::resetForTesting();
    auto& service = *ZQCUserReportService::sharedInstance();
    service.startReportTimer();
    // Without an account the call does not start the timer.
    EXPECT_FALSE(service.isTimerRunning());
    login();
    service.startReportTimer();
    EXPECT_TRUE(service.isTimerRunning());
    // A position the locator found is reported.
    auto located = std::make_shared<ZQCLocatorMessage>();
    located->eventType = ZQCLocatorMessage::kLocated;
    located->location = {31.23, 121.47};
    // Posts the locator's notification directly, so no real or scripted position fix is needed.
    base::NotificationCenter::defaultCenter().post(ZQCLocator::kEventNotification, located);
    const auto report = requestTo("/c/c/user/report");
    expectForm(report, {{"type", "1"}});
    // Compares only the leading digits, so a value sent with more decimals, such as 31.230000,
    // passes as well.
    EXPECT_EQ(report.formValue("lat").value_or("").substr(0, 5), "31.23");
    EXPECT_EQ(report.formValue("lng").value_or("").substr(0, 6), "121.47");
    // A failed position sends nothing; the timer keeps running.
    auto failed = std::make_shared<ZQCLocatorMessage>();
    failed->eventType = ZQCLocatorMessage::kFailed;
    base::NotificationCenter::defaultCenter().post(ZQCLocator::kEventNotification, failed);
    EXPECT_TRUE(service.isTimerRunning());
    // A logout stops the reports.
    logout();
    // The service learns of the logout through this notice and stops its timer.
    base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kAccountInfoUpdateNotification);
    EXPECT_FALSE(service.isTimerRunning());
    // One report for the whole test, so the failed position and the logout added none.
    EXPECT_EQ(server_.requestsTo("/c/c/user/report").size(), 1u);
    // The locator is not part of reset(), so it is put back here.
    ZQCLocator::sharedInstance()->resetForTesting();
}

} // namespace
