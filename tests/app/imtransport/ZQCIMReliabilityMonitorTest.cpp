// The push reliability monitor: the strategy switch, buckets by network,
// the upload thresholds on virtual time and the pull's time span.
#include "IMQueueFixture.h"
#include "IMSessionSupport.h"

#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

namespace {

using Buckets = std::vector<std::pair<std::string, std::string>>;

// Drives the shared monitor through switchOn and notice, then reads the counter that the monitor
// owns. The singleton outlives a test, so it is reset on both sides; otherwise buckets or a
// strategy from one test would show up in the next one's counts.
class ZQCIMReliabilityMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { monitor().resetForTesting(); }
    void TearDown() override { monitor().resetForTesting(); }

    static ZQCIMReliabilityMonitorManager& monitor() { return *ZQCIMReliabilityMonitorManager::sharedInstance(); }
    static ZQCIMNotifyNumStatManager& counter() { return monitor().notifyNumStatManager(); }
    // Switches the monitor on with `json` as the strategy, on network `net`.
    static void switchOn(int32_t net, const std::string& json = R"({"is_on": "1"})") {
        const base::Value strategy = base::Json::parse(json);
        // The strategy goes in before the network, so the network change is already handled under
        // the new settings.
        monitor().resetMonitorStatus(strategy.dictionary());
        monitor().internetAccessChanged(net);
    }
    // Passes the time as decimal text, so 100 arrives as "100". The time span test also passes a
    // bare integer and an empty text.
    static void notice(int64_t et) { monitor().addMsgNotifyStat(base::Value(std::to_string(et))); }

    // Upload delays run on this clock, so a test moves time with advance() instead of waiting. As
    // a member it exists before SetUp and until after TearDown, so both resets run with it in
    // place.
    zqtest::VirtualTime time_;
};

TEST_F(ZQCIMReliabilityMonitorTest, OffWithoutTheStrategyNothingIsCounted) {
    // A null strategy leaves the monitor off, and a notice that arrives then is dropped instead of
    // being kept for later.
    monitor().resetMonitorStatus(nullptr);
    notice(100);
    EXPECT_FALSE(monitor().isMonitorOn());
    EXPECT_EQ(counter().getStatTotalCount(), 0u);
    EXPECT_FALSE(monitor().getNotifyTimeDict(1));
    // Only a value of one switches on, as text or as a number; 2 does not count as true.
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
    // A notice joins a bucket when it lies at most the width after the bucket's key. With width 5,
    // 103 joins 100 but 106 opens its own; with width 300, 1300 still joins 1000 and 1301 does
    // not. A time below every key opens a new bucket, as 150 does after 200, and buckets stay in
    // the order they were opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case clears the buckets itself; the first
        // and third cases share network 1.
        monitor().resetForTesting();
        switchOn(c.net);
        for (int64_t et : c.times)
            notice(et);
        EXPECT_EQ(monitor().getNetType(), c.netText);
        EXPECT_EQ(counter().statDataSource().getStatDict(c.netText), c.buckets);
        // The total counts buckets, not notices: the three Wi-Fi notices give 2.
        EXPECT_EQ(counter().getStatTotalCount(), c.buckets.size());
    }
}

TEST_F(ZQCIMReliabilityMonitorTest, TheTenthBucketUploadsAtOnceFewerAfterTheDelay) {
    switchOn(1);
    // The times 1000 to 1080 are ten apart and the default Wi-Fi width is 5, so every notice opens
    // a bucket. Nine buckets are one short of the default threshold of 10, which leaves only the
    // timer running.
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
    // The answer is handed straight to the counter, which recognises it by the upload command in
    // messageType.
    counter().handleMessage(answer);
    EXPECT_EQ(counter().sendingCount(), 0u);

    notice(3000);
    // The default Wi-Fi delay is 10. Stopping at 9 and then adding 1 pins the moment of the upload
    // from both sides.
    time_.advance(9);
    EXPECT_EQ(counter().sendingCount(), 0u);
    time_.advance(1);
    EXPECT_EQ(counter().sendingCount(), 1u);
    // Entries that wait for an answer still count towards the total, so moving the bucket into the
    // sending list leaves it at 1.
    EXPECT_EQ(counter().getStatTotalCount(), 1u);
}

TEST_F(ZQCIMReliabilityMonitorTest, LosingTheNetworkStopsTheTimerAndKeepsTheCounts) {
    switchOn(1);
    notice(100);
    ASSERT_TRUE(counter().isTimerRunning());
    monitor().internetAccessChanged(0);
    EXPECT_FALSE(counter().isTimerRunning());
    EXPECT_EQ(counter().getStatTotalCount(), 1u);
    // Coming back on another network restarts the timer without a new notice, because the bucket
    // counted on Wi-Fi is still waiting.
    monitor().internetAccessChanged(2);
    EXPECT_TRUE(counter().isTimerRunning());
    EXPECT_EQ(monitor().getNetType(), "2");
}

TEST_F(ZQCIMReliabilityMonitorTest, PullsCarryTheNoticesTimeSpanUntilCleared) {
    switchOn(1);
    // A get type of 0 yields no fields even while the monitor is on.
    EXPECT_FALSE(monitor().getNotifyTimeDict(0));
    // The first time is neither end of the span, so 300 has to lower the minimum and 900 has to
    // raise the maximum.
    for (int64_t et : {500, 300, 900})
        notice(et);
    monitor().addMsgNotifyStat(base::Value(int64_t{400}));
    // An empty text must leave the span alone; read as zero it would pull the minimum below 300.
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
    // After clearing, the fields are still delivered, with "0" standing for both ends.
    EXPECT_EQ(fields->get("min_time").stringOr(), "0");
    EXPECT_EQ(fields->get("max_time").stringOr(), "0");
}

TEST_F(ZQCIMReliabilityMonitorTest, CountsFromSeveralThreadsLoseNoUpdate) {
    // Counting only: no timed uploads, no threshold in reach.
    switchOn(1, R"({"is_on": 1, "upload_file_frequency": {"wifi": -1}, "upload_data_num": {"wifi": 1000000}})");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            // All threads hit the same time and therefore the same bucket. Four threads with 250
            // notices each must give exactly 1000; an unguarded read and write would lose some.
            for (int i = 0; i < 250; ++i)
                notice(700);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter().statDataSource().getStatDict("1"), (Buckets{{"700", "1000"}}));
}

TEST(ZQCIMRecordStrategyConfig, DefaultsFillWhatTheStrategyLeavesOutAndNegativesAreKept) {
    using Values = std::array<int32_t, 4>;
    // Flattens an item in the order 2G, 3G, 4G, Wi-Fi, so the expected arrays below must use that
    // order too.
    const auto values = [](const ZQCIMRecordStrategyDataItem& item) {
        return Values{item.value2G, item.value3G, item.value4G, item.valueWifi};
    };
    const Values upload{60, 40, 40, 10}, number{10, 10, 10, 10}, merge{300, 60, 60, 5};
    struct Case {
        const char* name;
        const char* json;
        bool on;
        Values upload, number, merge;
    };
    // Each value falls back on its own: giving "wifi" -1 and "2g" 30 turns 60, 40, 40, 10 into 30,
    // 40, 40, -1. A zero is kept like a negative. A field that is no object leaves all four of its
    // defaults.
    const Case cases[] = {
        {"as created", "", false, upload, number, merge},
        {"on, nothing given", R"({"is_on": "1"})", true, upload, number, merge},
        {"partly given, negatives kept",
         R"({"is_on": 1, "upload_file_frequency": {"wifi": -1, "2g": 30}, "upload_data_num": {"3g": -5},
             "merge_data_frequency": {"4g": 0}})",
         true,
         {30, 40, 40, -1},
         {10, -5, 10, 10},
         {300, 60, 0, 5}},
        {"values that are no objects", R"({"is_on": 1, "upload_file_frequency": 5, "upload_data_num": [1],
             "merge_data_frequency": "7"})",
         true, upload, number, merge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZQCIMRecordStrategyConfig config;
        // An empty text skips the call, so the first case sees the configuration exactly as
        // constructed.
        if (*c.json)
            config.resetMonitorStatus(zqtest::jsonDictionary(c.json));
        EXPECT_EQ(config.isMonitorOn(), c.on);
        EXPECT_EQ(values(config.uploadFileFrequencyItem()), c.upload);
        EXPECT_EQ(values(config.uploadDataNumItem()), c.number);
        EXPECT_EQ(values(config.mergeDataFrequencyItem()), c.merge);
        // Switched off, the items keep what they last had.
        config.resetMonitorStatus(zqtest::jsonDictionary(R"({"is_on": 0})"));
        EXPECT_FALSE(config.isMonitorOn());
        EXPECT_EQ(values(config.uploadDataNumItem()), c.number);
    }
    // Only Wi-Fi and the "2g" value are consulted.
    const ZQCIMRecordStrategyDataItem item{1, 2, 3, 4};
    // Four different values show which one was read: network 1 gives 4, while 2 and 0 both give 1.
    // This is why the mobile case above has the "2g" default width of 300.
    EXPECT_EQ(item.getValueByNet(1), 4);
    EXPECT_EQ(item.getValueByNet(2), 1);
    EXPECT_EQ(item.getValueByNet(0), 1);
}

TEST_F(ZQCIMReliabilityMonitorTest, NegativeValuesTurnCountingOrTimedUploadsOff) {
    // No counting: notices are dropped.
    switchOn(1, R"({"is_on": 1, "upload_data_num": {"wifi": -1}})");
    notice(100);
    EXPECT_EQ(counter().getStatTotalCount(), 0u);
    EXPECT_FALSE(counter().isTimerRunning());
    // No timed uploads: only the number threshold sends.
    monitor().resetForTesting();
    switchOn(1, R"({"is_on": 1, "upload_file_frequency": {"wifi": -1}, "upload_data_num": {"wifi": 3}})");
    notice(100);
    notice(200);
    EXPECT_FALSE(counter().isTimerRunning());
    // A whole virtual hour passes without an upload, so the two buckets stay until the third one
    // reaches the threshold.
    time_.advance(3600);
    EXPECT_EQ(counter().sendingCount(), 0u);
    EXPECT_EQ(counter().getStatTotalCount(), 2u);
    notice(300);
    EXPECT_EQ(counter().sendingCount(), 3u);
}

// The uploads as they go out on the stand-in socket.
class ZQCIMReliabilityUploadTest : public imtest::IMQueueFixture {
protected:
    void SetUp() override {
        IMQueueFixture::SetUp();
        monitor().resetForTesting();
    }
    void TearDown() override {
        // The monitor is reset first, while the fixture's queue and socket are still there.
        monitor().resetForTesting();
        IMQueueFixture::TearDown();
    }
    static ZQCIMReliabilityMonitorManager& monitor() { return *ZQCIMReliabilityMonitorManager::sharedInstance(); }
    static ZQCIMNotifyNumStatManager& counter() { return monitor().notifyNumStatManager(); }
    void notice(int64_t et) {
        monitor().addMsgNotifyStat(base::Value(std::to_string(et)));
        // Lets an upload caused by the notice reach the socket before the test looks at it.
        time_.runUntilIdle();
    }
    // The bucket keys of each upload written, in order.
    std::vector<std::vector<std::string>> uploads() const {
        std::vector<std::vector<std::string>> found;
        for (size_t i = 0; i < socket_->sent.size(); ++i) {
            if (socket_->header(i).cmd != ZQCIMNotifyNumStatManager::kUploadCommand)
                continue;
            std::vector<std::string> keys;
            const auto data = imtest::requestData(socket_->sent[i]);
            if (const auto* logs = data->lookup("client_log").arrayView()) {
                for (const auto& entry : *logs) {
                    const auto* fields = entry.dictionaryView();
                    // An entry that is no dictionary becomes "?", so it fails the comparison
                    // instead of vanishing from the list.
                    keys.push_back(fields ? fields->lookup("et").stringOr() : "?");
                }
            }
            found.push_back(keys);
        }
        return found;
    }
    static void answer(bool failed) {
        ZQCMessageData answer;
        answer.messageType = ZQCIMNotifyNumStatManager::kUploadCommand;
        if (failed)
            answer.error = base::Error("com.example.im", 110001, nullptr);
        counter().handleMessage(answer);
    }
    using Uploads = std::vector<std::vector<std::string>>;
};

TEST_F(ZQCIMReliabilityUploadTest, AFailedUploadsEntriesGoOutAgainAheadOfTheNewOnes) {
    monitor().resetMonitorStatus(zqtest::jsonDictionary(R"({"is_on": 1, "upload_data_num": {"wifi": 2}})"));
    monitor().internetAccessChanged(1);
    notice(100);
    // 100 and 200 are farther apart than the width of 5, so they fill two buckets and meet the
    // threshold of 2.
    notice(200);
    ASSERT_EQ(uploads(), (Uploads{{"100", "200"}}));
    answer(true);
    EXPECT_EQ(counter().sendingCount(), 2u);
    // One new bucket alone would stay below 2, but the two entries kept from the failure count as
    // well. The total of 3 sends at once, with the old entries first.
    notice(300);
    ASSERT_EQ(uploads(), (Uploads{{"100", "200"}, {"100", "200", "300"}}));
    answer(false);
    EXPECT_EQ(counter().sendingCount(), 0u);
    EXPECT_EQ(counter().getStatTotalCount(), 0u);
}

TEST_F(ZQCIMReliabilityUploadTest, AThresholdOfZeroUploadsEveryNoticeUnlessOneIsUnderWay) {
    monitor().resetMonitorStatus(zqtest::jsonDictionary(R"({"is_on": 1, "upload_data_num": {"wifi": 0}})"));
    monitor().internetAccessChanged(1);
    notice(100);
    ASSERT_EQ(uploads(), (Uploads{{"100"}}));
    // The first is not answered yet: the next waits in its bucket.
    notice(200);
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_EQ(counter().statDataSource().getStatDict("1"), (Buckets{{"200", "1"}}));
    answer(false);
    // With the earlier upload answered, this notice triggers the next one, which also takes along
    // the 200 that had been waiting.
    notice(300);
    EXPECT_EQ(uploads(), (Uploads{{"100"}, {"200", "300"}}));
}

} // namespace
