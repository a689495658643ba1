// The push reliability monitor: the strategy switch, buckets by network,
// the upload thresholds on virtual time and the pull's time span.
#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Buckets = std::vector<std::pair<std::string, std::string>>;

class ZQCIMReliabilityMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { monitor().resetForTesting(); }
    void TearDown() override { monitor().resetForTesting(); }

    static ZQCIMReliabilityMonitorManager& monitor() { return *ZQCIMReliabilityMonitorManager::sharedInstance(); }
    static ZQCIMNotifyNumStatManager& counter() { return monitor().notifyNumStatManager(); }
    // Switches the monitor on with `json` as the strategy, on network `net`.
    static void switchOn(int32_t net, const std::string& json = R"({"is_on": "1"})") {
        const base::Value strategy = base::Json::parse(json);
        monitor().resetMonitorStatus(strategy.dictionary());
        monitor().internetAccessChanged(net);
    }
    static void notice(int64_t et) { monitor().addMsgNotifyStat(base::Value(std::to_string(et))); }

    zqtest::VirtualTime time_;
};

TEST_F(ZQCIMReliabilityMonitorTest, OffWithoutTheStrategyNothingIsCounted) {
    monitor().resetMonitorStatus(nullptr);
    notice(100);
    EXPECT_FALSE(monitor().isMonitorOn());
    EXPECT_EQ(counter().getStatTotalCount(), 0u);
    EXPECT_FALSE(monitor().getNotifyTimeDict(1));
    switchOn(1, R"({"is_on": 2})");
    EXPECT_FALSE(monitor().isMonitorOn());
}

TEST_F(ZQCIMReliabilityMonitorTest, NoticesFallInBucketsOfTheNetworksWidth) {
    struct Case {
        const char* name;
        int32_t net;
        std::vector<int64_t> times;
        std::string netText;
        Buckets buckets;
    } cases[] = {
        {"Wi-Fi, width 5", 1, {100, 103, 106}, "1", {{"100", "2"}, {"106", "1"}}},
        {"mobile, width 300", 2, {1000, 1300, 1301}, "2", {{"1000", "2"}, {"1301", "1"}}},
        {"below every key", 1, {200, 150}, "1", {{"200", "1"}, {"150", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        monitor().resetForTesting();
        switchOn(c.net);
        for (int64_t et : c.times)
            notice(et);
        EXPECT_EQ(monitor().getNetType(), c.netText);
        EXPECT_EQ(counter().statDataSource().getStatDict(c.netText), c.buckets);
        EXPECT_EQ(counter().getStatTotalCount(), c.buckets.size());
    }
}

TEST_F(ZQCIMReliabilityMonitorTest, TheTenthBucketUploadsAtOnceFewerAfterTheDelay) {
    switchOn(1);
    for (int i = 0; i < 9; ++i)
        notice(1000 + i * 10);
    EXPECT_TRUE(counter().isTimerRunning());
    EXPECT_EQ(counter().sendingCount(), 0u);
    notice(2000);
    // Every bucket became a log entry; the send is not answered here, so
    // the entries wait for the next upload.
    EXPECT_EQ(counter().sendingCount(), 10u);
    EXPECT_FALSE(counter().isTimerRunning());

    // An answer without error empties the list.
    ZQCMessageData answer;
    answer.messageType = ZQCIMNotifyNumStatManager::kUploadCommand;
    counter().handleMessage(answer);
    EXPECT_EQ(counter().sendingCount(), 0u);

    notice(3000);
    time_.advance(9);
    EXPECT_EQ(counter().sendingCount(), 0u);
    time_.advance(1);
    EXPECT_EQ(counter().sendingCount(), 1u);
    EXPECT_EQ(counter().getStatTotalCount(), 1u);
}

TEST_F(ZQCIMReliabilityMonitorTest, LosingTheNetworkStopsTheTimerAndKeepsTheCounts) {
    switchOn(1);
    notice(100);
    ASSERT_TRUE(counter().isTimerRunning());
    monitor().internetAccessChanged(0);
    EXPECT_FALSE(counter().isTimerRunning());
    EXPECT_EQ(counter().getStatTotalCount(), 1u);
    monitor().internetAccessChanged(2);
    EXPECT_TRUE(counter().isTimerRunning());
    EXPECT_EQ(monitor().getNetType(), "2");
}

TEST_F(ZQCIMReliabilityMonitorTest, PullsCarryTheNoticesTimeSpanUntilCleared) {
    switchOn(1);
    EXPECT_FALSE(monitor().getNotifyTimeDict(0));
    for (int64_t et : {500, 300, 900})
        notice(et);
    monitor().addMsgNotifyStat(base::Value(int64_t{400}));
    monitor().addMsgNotifyStat(base::Value(""));
    auto fields = monitor().getNotifyTimeDict(2);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->get("min_time").stringOr(), "300");
    EXPECT_EQ(fields->get("max_time").stringOr(), "900");
    EXPECT_EQ(fields->get("gettype").stringOr(), "2");
    EXPECT_EQ(fields->get("process_type").stringOr(), "1");
    EXPECT_EQ(fields->get("net").stringOr(), "1");
    monitor().notifyTimeInfo().clearNotifyTime();
    fields = monitor().getNotifyTimeDict(1);
    EXPECT_EQ(fields->get("min_time").stringOr(), "0");
    EXPECT_EQ(fields->get("max_time").stringOr(), "0");
}

TEST_F(ZQCIMReliabilityMonitorTest, CountsFromSeveralThreadsLoseNoUpdate) {
    // Counting only: no timed uploads, no threshold in reach.
    switchOn(1, R"({"is_on": 1, "upload_file_frequency": {"wifi": -1}, "upload_data_num": {"wifi": 1000000}})");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i)
                notice(700);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter().statDataSource().getStatDict("1"), (Buckets{{"700", "1000"}}));
}

} // namespace
