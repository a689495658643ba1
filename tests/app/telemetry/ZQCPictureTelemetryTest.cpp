/*
 * Checks what is recorded about loading pictures: the report sent through the monitor manager, the
 * first screen records, the totals for downloads and decoding, the counters per network and the
 * CDN problem counts. The loggers are shared instances, fed by direct calls and then read back
 * through their counters or the log. First screen records and the totals need sampling to be on.
 * The per-network counters depend on the simulated network at the moment of the call.
 */
#include "app/network/ZQCReachabilityService.h"
#include "app/support/AppTestHome.h"
#include "app/telemetry/ZQCCDNProblemUploader.h"
#include "app/telemetry/ZQCCdnLogSyncItem.h"
#include "app/telemetry/ZQCDNImageHelper.h"
#include "app/telemetry/ZQCImageLogger.h"
#include "app/telemetry/ZQCImgPerformReportItem.h"
#include "app/telemetry/ZQCMonitorManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerfResourceLogData.h"
#include "app/telemetry/ZQCPerformImageLogData.h"
#include "app/telemetry/ZQCPerformImageLogger.h"
#include "app/telemetry/ZQCPerformanceHelper.h"

#include "platform/net/Reachability.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PictureTelemetryTest : public testing::Test {
protected:
    // The host words are static and would otherwise carry over into later tests.
    ~PictureTelemetryTest() override { ZQCDNImageHelper::setHostWords("", "", ""); }

    static ZQCNewStatisticLogService& log() { return *ZQCNewStatisticLogService::sharedInstance(); }
    static void sampling(bool on) {
        auto helper = ZQCPerformanceHelper::sharedInstance();
        helper->setSmallFolowTime(600);
        helper->setIsSmallFlow(on);
    }
    void setNetwork(net::NetworkStatus status) {
        // The loop runs afterwards so that whatever listens for the change has seen it before the
        // next load is counted.
        net::Reachability::setSimulatedStatus(status);
        time_.runUntilIdle();
    }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
};

TEST_F(PictureTelemetryTest, ReportFieldsOfAPictureLoad) {
    struct Case {
        const char* name;
        ZQCImgPerformReportItem item;
        const char* text;
    };
    // The item's values go by position. The first gives pic_isbig, which is 1 only for 1: both 0
    // and 7 give 0. The fourth gives the source, 1 for frs and 2 for pb. The sixth gives pic_tp,
    // where 1 and 2 stay as they are and 3 becomes 0. The last row uses the largest 32-bit and
    // 64-bit unsigned values, which must be printed in full.
    const Case kCases[] = {
        {"a GIF of the forum list from the disk",
         {1, "2", 3, 1, 2048, 2, 0},
         "size_d=2048&pic_src=frs&pic_c_hit=2&pic_tp=2&pic_o_s=3&pic_isbig=1&cost=0"},
        {"a PNG of a thread page from the network",
         {0, "0", 0, 2, 10, 3, 250},
         "size_d=10&pic_src=pb&pic_c_hit=0&pic_tp=0&pic_o_s=0&pic_isbig=0&cost=250"},
        {"a JPEG from memory, another list",
         {7, "1", 1, 2, 4294967295u, 1, 18446744073709551615u},
         "size_d=4294967295&pic_src=pb&pic_c_hit=1&pic_tp=1&pic_o_s=1&pic_isbig=0&cost=18446744073709551615"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        log().resetForTesting();
        // Kept in a variable because the same dictionary is read again after the call.
        auto info = c.item.reportInfos();
        ZQCMonitorManager::sharedInstance()->sendImageLogWithInfo(info);
        ASSERT_EQ(log().records().size(), 1u);
        const auto& record = log().records()[0];
        EXPECT_EQ(record.kind, ZQCNewStatisticLogService::Kind::Error);
        EXPECT_EQ(record.type, 4);
        // The report gains "module" and "net" in the caller's dictionary.
        EXPECT_EQ(record.text, std::string(c.text) + "&module=pic&net=" + *info->lookup("net").string());
        EXPECT_EQ(*info->lookup("module").string(), "pic");
    }
    log().resetForTesting();
    // Neither a null report nor the small one below it leaves a record.
    ZQCMonitorManager::sharedInstance()->sendImageLogWithInfo(nullptr);
    ZQCMonitorManager::sharedInstance()->sendImageLogWithInfo(base::Dictionary::create({{"size_d", "1"}}, false));
    EXPECT_TRUE(log().records().empty());
}

TEST_F(PictureTelemetryTest, FirstScreenRecordsOnlyWhileSampling) {
    ZQCPerfResourceLogData record;
    record.isFirstScreen = true;
    record.isScuess = true;
    record.costTime = 0.25;
    record.resurceFrom = ZQCPerfResourceLogData::kFromDisk;
    // Sampling has not been turned on yet, so a record that is otherwise complete is dropped.
    record.logFirstScreenImage();
    EXPECT_TRUE(log().records().empty());

    sampling(true);
    struct Case {
        int32_t from;
        const char* fromPair;
    };
    // Only 100, 101 and 102 have a name. For 0 and 103, just outside that range, the record is
    // still written, without a "from" pair.
    const Case kCases[] = {{100, "&from=memory"}, {101, "&from=disk"}, {102, "&from=net"}, {0, ""}, {103, ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.from);
        log().resetForTesting();
        record.resurceFrom = c.from;
        // This call writes actype=head and logFirstScreenImage() writes actype=img; the rest of
        // the two records is built alike. The cost of 0.25 s appears as 250 ms.
        record.logFirstScreenHeadImage();
        ASSERT_EQ(log().records().size(), 1u);
        EXPECT_EQ(log().records()[0].kind, ZQCNewStatisticLogService::Kind::Performance);
        EXPECT_EQ(log().records()[0].text,
                  std::string("action=resource&actype=head&issuccess=1&isfs=1&ct=250.000000") + c.fromPair);
    }
    log().resetForTesting();
    record.isScuess = false;
    record.resurceFrom = ZQCPerfResourceLogData::kFromNetwork;
    record.logFirstScreenImage();
    ASSERT_EQ(log().records().size(), 1u);
    EXPECT_EQ(log().records()[0].text, "action=resource&actype=img&issuccess=0&isfs=1&ct=250.000000&from=net");

    // The sampling period runs out.
    time_.advance(601);
    // 601 s is just past the 600 s given in sampling(), so recording stops although nobody cleared
    // the flag. The reset removes the earlier record, which would otherwise hide the result.
    log().resetForTesting();
    record.logFirstScreenImage();
    EXPECT_TRUE(log().records().empty());
}

TEST_F(PictureTelemetryTest, DownloadAndDecodeTotals) {
    auto& totals = *ZQCPerformImageLogger::sharedInstance();
    ZQCPerformImageLogData download{"http://img.test/a.jpg", true, 0.5, 3000};
    download.logLoadImageFromRemote();
    // The totals also depend on sampling: this first download is not counted, now or later.
    EXPECT_EQ(totals.downloads(), ZQCPerformImageLogger::Totals{});

    sampling(true);
    download.logLoadImageFromRemote();
    // A failed load raises the number of loads but adds neither time nor bytes. The totals are
    // therefore 2 loads, 1 success, 0.5 s and 3000 bytes, without the 15 s. Decoding follows the
    // same rule and keeps 0.02 s.
    ZQCPerformImageLogData{"http://img.test/b.jpg", false, 15, 0}.logLoadImageFromRemote();
    ZQCPerformImageLogData{"http://img.test/a.jpg", true, 0.02, 0}.logDecodeImage();
    ZQCPerformImageLogData{"http://img.test/c.jpg", false, 0.01, 0}.logDecodeImage();
    EXPECT_EQ(totals.downloads(), (ZQCPerformImageLogger::Totals{2, 1, 0.5, 3000}));
    EXPECT_EQ(totals.decodes(), (ZQCPerformImageLogger::Totals{2, 1, 0.02, 0}));
}

TEST_F(PictureTelemetryTest, DownloadStatisticsPerNetworkAndCdnProblemCounts) {
    auto& logger = *ZQCImageLogger::sharedInstance();
    logger.loadFromRemote("http://img.test/a.jpg", true, 0.3, "", std::nullopt, 100);
    logger.loadFromRemote("http://img.test/b.jpg", false, 1, "timed out", std::nullopt, 0);
    // Without a URL the load is ignored; the Wi-Fi counter stays at 2.
    logger.loadFromRemote("", true, 1, "", std::nullopt, 0);
    setNetwork(net::NetworkStatus::ReachableViaWWAN);
    logger.loadFromRemote("http://img.test/c.jpg", true, 0.1, "", "10.0.0.1", 100);
    // Two loads, one failure and 300 ms: the failed load's second is not added to the time. The
    // load made after the switch to mobile goes to that counter only.
    EXPECT_EQ(logger.counters(ZQCImageLogger::Network::Wifi), (ZQCImageLogger::Counters{2, 1, 300}));
    EXPECT_EQ(logger.counters(ZQCImageLogger::Network::Mobile), (ZQCImageLogger::Counters{1, 0, 100}));
    EXPECT_EQ(logger.counters(ZQCImageLogger::Network::None), ZQCImageLogger::Counters{});

    // Only CDN pictures count; a load is slow from the threshold on.
    ZQCDNImageHelper::setHostWords("cdn.example.com", "portrait.example.com", "pics.example.com");
    auto& cdn = *ZQCCDNProblemUploader::sharedInstance();
    auto item = std::make_shared<ZQCCdnLogSyncItem>();
    // The threshold is in milliseconds while the costs below are in seconds: 1.999 s stays under
    // 2000, and 2.5 s counts and adds 2500.
    item->slowTime = 2000;
    cdn.setCdnItem(item);
    cdn.receiveImageCostTime(1.999, "http://cdn.example.com/a.jpg");
    cdn.receiveImageCostTime(2.5, "http://cdn.example.com/b.jpg");
    // Slower than the threshold, but its host is none of those set above, so it is left out. The
    // 500 error below is left out for the same reason.
    cdn.receiveImageCostTime(3, "http://img.example.com/c.jpg");
    cdn.receiveCDNError(404, "http://cdn.example.com/d.jpg");
    cdn.receiveCDNError(600, "http://cdn.example.com/e.jpg");
    cdn.receiveCDNError(500, "http://img.example.com/f.jpg");
    EXPECT_EQ(cdn.slowNum(), 1);
    EXPECT_EQ(cdn.slowTime(), 2500);
    EXPECT_EQ(cdn.errorNum(), 2);
    // The codes are listed in the order they came, joined by commas.
    EXPECT_EQ(cdn.errorNumString(), "404,600");
}

} // namespace
