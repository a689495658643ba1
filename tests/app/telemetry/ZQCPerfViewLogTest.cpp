/*
 * Checks the performance records for page loads, cache writes and fluency, and the log ids that
 * tie them to a page. Records are written only while the shared performance helper is sampling, so
 * most tests switch that on first and then compare the query string as a map of pairs. The id
 * tests run the virtual loop before resetting the id source, since they depend on what the cache
 * file holds by then.
 */
#include "app/support/AppTestHome.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerfFluencyLogData.h"
#include "app/telemetry/ZQCPerfViewLogData.h"
#include "app/telemetry/ZQCPerformanceHelper.h"
#include "app/telemetry/ZQCUniqueId.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"

#include "mxp/core/storage/MXPCache.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

class PerfViewLogTest : public testing::Test {
protected:
    static ZQCNewStatisticLogService& log() { return *ZQCNewStatisticLogService::sharedInstance(); }
    static void sampling(bool on) {
        auto helper = ZQCPerformanceHelper::sharedInstance();
        // The period is in seconds and is set along with the flag, as sampling needs both.
        helper->setSmallFolowTime(600);
        helper->setIsSmallFlow(on);
    }
    // The pairs of a performance record's query string.
    static std::map<std::string, std::string> pairsOf(const std::string& text) {
        // Splits at "&" and then at the first "=", so "st=frs&ishttp=1" gives two pairs. Values
        // are not unescaped, and a repeated key keeps its last value. A piece without "=" becomes
        // both key and value, because npos + 1 wraps to 0.
        std::map<std::string, std::string> pairs;
        std::stringstream stream(text);
        for (std::string pair; std::getline(stream, pair, '&');) {
            const auto equals = pair.find('=');
            pairs[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
        return pairs;
    }
    // Times are in seconds, and each one differs from the others, so two swapped fields would show
    // up in the record.
    static ZQCPerfViewLogData forumLoad() {
        ZQCPerfViewLogData record;
        record.subType = ZQCPerfLogData::kSubTypeFrs;
        record.logID = 1000007;
        record.isHttp = true;
        record.isSuccess = true;
        record.viewCreateTime = 0.25;
        record.queneTime = 0.001;
        record.netConTime = 0.05;
        record.netRWTime = 0.2;
        record.dataDeCompressTime = 0.003;
        record.dataParseTime = 0.0125;
        record.drawTime = 0.04;
        record.whiteTime = 0.9;
        record.httpSize = 2048;
        return record;
    }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
};

TEST_F(PerfViewLogTest, LoadRecordWritesEveryTimeInMilliseconds) {
    sampling(true);
    forumLoad().logCostTime();
    ASSERT_EQ(log().records().size(), 1u);
    const auto& record = log().records()[0];
    EXPECT_EQ(record.kind, ZQCNewStatisticLogService::Kind::Performance);
    EXPECT_EQ(record.type, 101);
    // Seconds are multiplied by 1000 and written with six decimals: 0.0125 becomes 12.500000. The
    // size is not scaled, so 2048 stays 2048. Comparing whole maps ignores the order of the pairs
    // but fails on a missing or an extra one.
    const std::map<std::string, std::string> expected = {
        {"module", "pfmonitor"}, {"st", "frs"},           {"action", "time"},       {"ishttp", "1"},
        {"qt", "1.000000"},      {"logid", "1000007"},    {"issuccess", "1"},       {"nettype", "WIFI"},
        {"ct", "250.000000"},    {"wt", "900.000000"},    {"connt", "50.000000"},   {"rwt", "200.000000"},
        {"dect", "3.000000"},    {"parset", "12.500000"}, {"rendert", "40.000000"}, {"ss", "0.000000"},
        {"hs", "2048.000000"},
    };
    EXPECT_EQ(pairsOf(record.text), expected);
}

TEST_F(PerfViewLogTest, NothingIsWrittenWithoutSamplingOrAKnownSubType) {
    auto unknown = forumLoad();
    // A sub type for which no record is written. Sampling is on for this half, so the sub type
    // alone must hold it back; the second half turns that round.
    unknown.subType = 105;
    sampling(true);
    unknown.logCostTime();
    unknown.writeCacheTime = 0.5;
    unknown.logWriteCacheTimeLog();
    sampling(false);
    auto record = forumLoad();
    record.writeCacheTime = 0.5;
    record.logCostTime();
    record.logWriteCacheTimeLog();
    EXPECT_TRUE(log().records().empty());
}

TEST_F(PerfViewLogTest, CacheWriteIsWrittenOnlyWhenItTookTime) {
    sampling(true);
    auto record = forumLoad();
    // forumLoad() leaves writeCacheTime unset, which counts as no time.
    record.logWriteCacheTimeLog();
    EXPECT_TRUE(log().records().empty());
    // 0.0305 s is written as 30.500000 ms.
    record.writeCacheTime = 0.0305;
    record.logWriteCacheTimeLog();
    ASSERT_EQ(log().records().size(), 1u);
    const std::map<std::string, std::string> expected = {
        {"module", "pfmonitor"}, {"st", "frs"}, {"action", "writeCache"}, {"wct", "30.500000"}};
    EXPECT_EQ(pairsOf(log().records()[0].text), expected);
}

TEST_F(PerfViewLogTest, FluencyIsWrittenOnceAtTheThirdSample) {
    sampling(true);
    ZQCViewPerformRecordItem page;
    page.subType = ZQCPerfLogData::kSubTypeFrs;
    auto& fluency = page.fluencyLogData();
    // The fluency data carries the id and sub type of its page, so its record can be matched with
    // the page's others.
    EXPECT_EQ(fluency.logID, page.mId);
    EXPECT_EQ(fluency.subType, 101);
    fluency.sampleWithFPS("60");
    // A missing frame rate still counts as a sample; the next call is therefore the third and
    // writes the record.
    fluency.sampleWithFPS(std::nullopt);
    EXPECT_FALSE(fluency.sampleEnded());
    EXPECT_TRUE(log().records().empty());
    fluency.sampleWithFPS("59");
    EXPECT_TRUE(fluency.sampleEnded());
    // Comes after the end, so it neither raises the count nor writes a second record.
    fluency.sampleWithFPS("12");
    EXPECT_EQ(fluency.samplenNum, 3);
    ASSERT_EQ(log().records().size(), 1u);
    // The values are still escaped here: %28 and %29 are the brackets of "(60_59)".
    auto pairs = pairsOf(log().records()[0].text);
    EXPECT_EQ(pairs["action"], "fluency");
    EXPECT_EQ(pairs["logid"], std::to_string(page.mId));
    // A sample without a frame rate adds none.
    EXPECT_EQ(pairs["fps"], "%2860_59%29");
    // Memory and CPU were read for all three samples, the one without a frame rate included.
    EXPECT_EQ(fluency.memoryArray.size(), 3u);
    EXPECT_EQ(fluency.cpuArray.size(), 3u);
    EXPECT_TRUE(pairs.count("memp") && pairs.count("cpu"));
}

TEST_F(PerfViewLogTest, FluencyTakesNoSampleWhileSamplingIsOff) {
    // The test never turns sampling on; it relies on starting with it off.
    ZQCViewPerformRecordItem page;
    for (int i = 0; i < 4; ++i)
        page.fluencyLogData().sampleWithFPS("60");
    EXPECT_EQ(page.fluencyLogData().samplenNum, 0);
    EXPECT_FALSE(page.fluencyLogData().sampleEnded());
    EXPECT_TRUE(log().records().empty());
}

TEST_F(PerfViewLogTest, LogIdsRunFromAMillionAndWrapAfterEightMillion) {
    auto ids = ZQCUniqueId::sharedInstance();
    // With nothing stored, the first id is one above a million.
    EXPECT_EQ(ids->getId(), 1000001);
    EXPECT_EQ(ids->getId(), 1000002);
    // Building a page item takes the next id from the same source.
    EXPECT_EQ(ZQCViewPerformRecordItem().mId, 1000003);

    MXPCache(ZQCUniqueId::kNameSpace, kMXPCacheFileOnly).setObj(base::Value("7999999"), ZQCUniqueId::kKey);
    // Lets pending work on the cache finish, so that the id source finds the new value when it
    // reads again.
    time_.runUntilIdle();
    // Makes the source forget its count and go back to the stored value, here 7999999.
    ids->resetForTesting();
    EXPECT_EQ(ids->getId(), 8000000);
    // Eight million is still given out. The id after it is a million itself, not the 1000001 of a
    // first start.
    EXPECT_EQ(ids->getId(), 1000000);
    EXPECT_EQ(ids->getId(), 1000001);
}

TEST_F(PerfViewLogTest, LogIdsGoOnFromTheStoredOne) {
    auto ids = ZQCUniqueId::sharedInstance();
    ids->getId();
    EXPECT_EQ(ids->getId(), 1000002);
    // Without this the last id might not be in the file yet, and the count after the reset could
    // repeat ids.
    time_.runUntilIdle();
    // As a later launch finds it.
    ids->resetForTesting();
    EXPECT_EQ(ids->getId(), 1000003);
    // A damaged value counts as none.
    MXPCache(ZQCUniqueId::kNameSpace, kMXPCacheFileOnly).setObj(base::Value("bogus"), ZQCUniqueId::kKey);
    time_.runUntilIdle();
    ids->resetForTesting();
    // "bogus" is no number, so counting starts afresh instead of going on from 1000003.
    EXPECT_EQ(ids->getId(), 1000001);
}

} // namespace
