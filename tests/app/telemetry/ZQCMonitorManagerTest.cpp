/*
 * Checks the records that the monitor manager hands to the statistic log service for network
 * calls, network performance items and crashes, by comparing their query strings. It also covers
 * the bound on the service's queue and a strategy that is on while a marker file lies in the
 * bundle folder. Manager and service are shared instances, so the fixture empties the log before
 * and after each test.
 */
#include "app/telemetry/ZQCMonitorManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCSmallFlowStrategy.h"
#include "app/utils/ZQCMainBundle.h"

#include "platform/base/FileManager.h"

#include "support/TempAppHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ZQCMonitorManagerTest : public testing::Test {
protected:
    void SetUp() override { log().resetForTesting(); }
    void TearDown() override { log().resetForTesting(); }

    static ZQCNewStatisticLogService& log() { return *ZQCNewStatisticLogService::sharedInstance(); }

    // A complete entry whose values sit on the edges of the formatting. Tests that need a gap take
    // one field out of it.
    static ZQCMonitorManager::HttpNetLog sample() {
        ZQCMonitorManager::HttpNetLog entry;
        entry.api = "c/f/frs/page";
        entry.downloadBytes = 2048;
        entry.uploadBytes = 512;
        // The largest unsigned 64-bit value; it must come out with all its digits, not as a
        // negative or rounded number.
        entry.logID = 18446744073709551615u;
        // Empty but present, which is enough for the entry to be logged; only a missing key stops
        // it.
        entry.operationKey = "";
        // Costs lose their fraction and are not rounded: 123.9 is written as 123, 4.2 as 4 and
        // -0.5 as 0.
        entry.timeCost = 123.9;
        entry.dnsCost = 4.2;
        entry.conCost = -0.5;
        entry.rspCost = 80;
        entry.result = 110000;
        entry.retry = 0;
        entry.sid = "5eed";
        return entry;
    }
};

TEST_F(ZQCMonitorManagerTest, NetLogOfAnHttpCall) {
    ZQCMonitorManager::sharedInstance()->sendHttpNetLog(sample());
    ASSERT_EQ(log().records().size(), 1u);
    const auto& record = log().records()[0];
    EXPECT_EQ(record.kind, ZQCNewStatisticLogService::Kind::Error);
    EXPECT_EQ(record.type, 4);
    // "net" is empty here: the platform reports no network type.
    EXPECT_EQ(record.text.substr(record.text.find("&interface=")),
              "&interface=c%2Ff%2Ffrs%2Fpage&size_d=2048&size_u=512&logid=18446744073709551615&op_key=&cost=123"
              "&dns_cost=4&con_cost=0&rsp_cost=80&result=110000&retry=0&sid=5eed");
    // Checked apart from the rest so that the comparison above need not know what stands for the
    // network.
    EXPECT_TRUE(record.text.starts_with("module=net&net="));
}

TEST_F(ZQCMonitorManagerTest, NetLogNeedsPathOperationKeyAndSid) {
    struct Case {
        const char* name;
        // Takes the entry by reference, so that it can remove one field from the caller's copy.
        std::function<void(ZQCMonitorManager::HttpNetLog&)> drop;
    };
    const Case kCases[] = {
        {"no path",
         [](auto& entry) {
             entry.api.reset();
         }},
        {"no operation key",
         [](auto& entry) {
             entry.operationKey.reset();
         }},
        {"no sid",
         [](auto& entry) {
             entry.sid.reset();
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new sample for each row, so a field dropped in one is back in the next.
        auto entry = sample();
        c.drop(entry);
        ZQCMonitorManager::sharedInstance()->sendHttpNetLog(entry);
        EXPECT_TRUE(log().records().empty());
    }
}

TEST_F(ZQCMonitorManagerTest, NetPerformanceLogOfAnItem) {
    // A null item is ignored and leaves no record.
    ZQCMonitorManager::sharedInstance()->sendNetLogWithItem(nullptr);
    EXPECT_TRUE(log().records().empty());

    auto item = std::make_shared<ZQCNetLogItem>();
    item->isHttp = true;
    item->result = -2;
    item->cmd = 301001;
    // The leading slash is not in the record: the text has c%2Ff%2Ffrs%2Fpage. The error message
    // is never set on this item, yet its pair is written, with an empty value.
    item->interface = "/c/f/frs/page";
    item->downSize = 300;
    item->httpCost = 2.7;
    item->socketCost = 0;
    item->operationKey = "frs";
    ZQCMonitorManager::sharedInstance()->sendNetLogWithItem(item);
    ASSERT_EQ(log().records().size(), 1u);
    const auto& text = log().records()[0].text;
    EXPECT_TRUE(text.starts_with("module=net_perform&op_key=frs&net="));
    EXPECT_EQ(
        text.substr(text.find("&result=")),
        "&result=-2&isHttp=1&cmd=301001&interface=c%2Ff%2Ffrs%2Fpage&err_msg=&size_d=300&http_cost=2&sckt_cost=0");
}

TEST_F(ZQCMonitorManagerTest, CrashLogCountsTheCrashWithoutItsDigest) {
    // Without a digest there is no record, although a digest that is given never appears in the
    // text.
    ZQCMonitorManager::sharedInstance()->sendCrashLog(std::nullopt);
    EXPECT_TRUE(log().records().empty());
    ZQCMonitorManager::sharedInstance()->sendCrashLog("0F1E2D3C4B5A69788796A5B4C3D2E1F0");
    ASSERT_EQ(log().records().size(), 1u);
    const auto& record = log().records()[0];
    EXPECT_EQ(record.kind, ZQCNewStatisticLogService::Kind::Error);
    EXPECT_TRUE(record.text.starts_with("module=crash&net=")) << record.text;
    EXPECT_TRUE(record.text.ends_with("&crash_type=crash")) << record.text;
    EXPECT_EQ(record.text.find("0F1E2D"), std::string::npos);
}

TEST_F(ZQCMonitorManagerTest, StatisticsQueueKeepsTheNewestRecords) {
    const size_t limit = ZQCNewStatisticLogService::kMaxQueuedRecords;
    // Three more than fit, so event0, event1 and event2 are pushed out and event3 becomes the
    // oldest.
    for (size_t i = 0; i < limit + 3; ++i)
        log().logStat("event" + std::to_string(i), 2);
    ASSERT_EQ(log().records().size(), limit);
    EXPECT_EQ(log().records().front().text, "event3");
    EXPECT_EQ(log().records().back(), (ZQCNewStatisticLogService::Record{ZQCNewStatisticLogService::Kind::Stat, 2,
                                                                         "event" + std::to_string(limit + 2)}));
}

TEST(ZQCSmallFlowStrategy, OnWhenTheBundleHoldsTheMarker) {
    zqtest::TempAppHome home;
    const auto bundle = home.home().library() / "bundle";
    ASSERT_TRUE(base::FileManager::createDirectory(bundle).ok());
    // The bundle folder is set for the whole process, hence the reset at the end.
    ZQCMainBundle::setFolder(bundle);
    // Asked once before and once after the marker is written: the same shared instance must change
    // its answer, so it may not remember the first one.
    EXPECT_FALSE(ZQCSmallFlowStrategy::sharedInstance()->isGoSmallFlowStrategy());
    ASSERT_TRUE(base::FileManager::writeFileAtomically(bundle / "ios_ab_test.txt", std::string_view("1")).ok());
    EXPECT_TRUE(ZQCSmallFlowStrategy::sharedInstance()->isGoSmallFlowStrategy());
    EXPECT_EQ(ZQCMainBundle::pathForResource("ios_ab_test", "txt"), bundle / "ios_ab_test.txt");
    // A name that climbs out of the folder gets no path, even when it leads back to a file that
    // exists, as the second one does.
    EXPECT_FALSE(ZQCMainBundle::pathForResource("..", "txt"));
    EXPECT_FALSE(ZQCMainBundle::pathForResource("../bundle/ios_ab_test", "txt"));
    ZQCMainBundle::resetForTesting();
}

} // namespace
