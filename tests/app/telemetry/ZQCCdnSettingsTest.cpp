/*
 * Checks how two holders of CDN settings read a server's dictionary. The tables pair a JSON text
 * with the expected fields, and each row is parsed into a new object. The two differ on bad input:
 * the time thresholds fall back to fixed defaults, while the log settings keep a zero and turn
 * their switch off.
 */
#include "app/telemetry/ZQCCdnLogSyncItem.h"
#include "app/telemetry/ZQCCdnTimeData.h"

#include "platform/base/Json.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

std::shared_ptr<base::Dictionary> json(const char* text) {
    return zqtest::jsonDictionary(text);
}

TEST(ZQCCdnTimeData, ThresholdsTakeTheirDefaultsUnlessAboveZero) {
    struct Case {
        const char* name;
        const char* json;
        // The rows fill these members by position, so a change of order here must be made in every
        // row as well.
        int32_t wifiSlow, threeGSlow, twoGSlow, wifiLog, threeGLog, twoGLog;
        bool mobile;
    };
    // Numbers sent as text are read too, so "200" gives 200. Zero, -5 and "x" are not above zero
    // and give the default, as does a missing key, and each field falls back on its own: wifiLog
    // stays 1 in the last row.
    const Case kCases[] = {
        {"no block", nullptr, 3000, 5000, 10000, 1500, 3000, 6000, false},
        {"empty block", "{}", 3000, 5000, 10000, 1500, 3000, 6000, false},
        {"all given, texts too",
         R"({"wifiSlow":100,"threeGSlow":"200","twoGSlow":300,"wifiLog":40,"threeGLog":50,"twoGLog":60,
             "mobile_cdn_switch":1})",
         100, 200, 300, 40, 50, 60, true},
        {"zero and negative fall back",
         R"({"wifiSlow":0,"threeGSlow":-5,"twoGSlow":"x","wifiLog":1,"mobile_cdn_switch":"0"})", 3000, 5000, 10000, 1,
         3000, 6000, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCCdnTimeData data;
        data.wifiSlow = 1; // parsing overwrites what was there
        // A null dictionary and an empty one are separate rows, and both must end with the
        // defaults.
        data.parseWithDic(c.json ? json(c.json) : nullptr);
        EXPECT_EQ(data.wifiSlow, c.wifiSlow);
        EXPECT_EQ(data.threeGSlow, c.threeGSlow);
        EXPECT_EQ(data.twoGSlow, c.twoGSlow);
        EXPECT_EQ(data.wifiLog, c.wifiLog);
        EXPECT_EQ(data.threeGLog, c.threeGLog);
        EXPECT_EQ(data.twoGLog, c.twoGLog);
        EXPECT_EQ(data.mobileCdnSwitch, c.mobile);
    }
}

TEST(ZQCCdnLogSyncItem, SwitchNeedsEveryThreshold) {
    struct Case {
        const char* name;
        const char* json;
        bool cdnSwitch;
        int32_t errNum, slowNum, slowTime;
    };
    // The switch is on only for the value 1 with all three numbers above zero. The numbers are
    // stored even when it ends up off, as in the row with switch 2, which still yields 2, 3 and
    // 4000.
    const Case kCases[] = {
        {"complete", R"({"switch":1,"err":{"num":2},"slow":{"num":3,"time":"4000"}})", true, 2, 3, 4000},
        {"switch other than 1", R"({"switch":2,"err":{"num":2},"slow":{"num":3,"time":4000}})", false, 2, 3, 4000},
        {"no error count", R"({"switch":1,"slow":{"num":3,"time":4000}})", false, 0, 3, 4000},
        {"no slow count", R"({"switch":1,"err":{"num":2},"slow":{"time":4000}})", false, 2, 0, 4000},
        {"slow time 0", R"({"switch":"1","err":{"num":2},"slow":{"num":3,"time":0}})", false, 2, 3, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCCdnLogSyncItem item;
        item.setDataWithDic(json(c.json));
        EXPECT_EQ(item.cdnSwitch, c.cdnSwitch);
        EXPECT_EQ(item.errNum, c.errNum);
        EXPECT_EQ(item.slowNum, c.slowNum);
        EXPECT_EQ(item.slowTime, c.slowTime);
    }
}

TEST(ZQCCdnLogSyncItem, ReadsRanksAndIgnoresNoBlock) {
    ZQCCdnLogSyncItem item;
    item.setDataWithDic(json(R"({"rank":{"succ":5,"err":"6","slow":7}})"));
    EXPECT_EQ(item.succRank, 5);
    EXPECT_EQ(item.errRank, 6);
    EXPECT_EQ(item.slowRank, 7);

    // Null leaves the earlier values in place here, unlike ZQCCdnTimeData, which goes back to its
    // defaults.
    item.setDataWithDic(nullptr);
    EXPECT_EQ(item.succRank, 5);
}

} // namespace
