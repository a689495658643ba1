/*
 * Checks that the switches a server sends decide which kinds of record the statistic log service
 * keeps, and that a push message becomes one log record. The fixture plugs a source with a canned
 * reply into the shared service and makes it sync, and the cases then log something and count what
 * was kept. The service is a single shared instance, so its log is reset around the tests and the
 * source found at the start is put back at the end.
 */
#include "app/telemetry/ZQCMonitorManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCStatisticSwitchSource.h"

#include "app/support/AppTestHome.h"

#include "platform/base/Json.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers every fetch with one reply.
class FixedSwitches final : public ZQCStatisticSwitchSource {
public:
    explicit FixedSwitches(std::shared_ptr<base::Dictionary> reply) : reply_(std::move(reply)) {}
    // Calls `done` before returning, so a test can log straight after sync() without running a
    // loop.
    void fetchSwitches(std::function<void(std::shared_ptr<base::Dictionary>)> done) override {
        ++fetches;
        done(reply_);
    }
    int fetches = 0;

private:
    std::shared_ptr<base::Dictionary> reply_;
};

class StatisticSwitchesTest : public testing::Test {
protected:
    void SetUp() override {
        log().resetForTesting();
        installed_ = log().switchSource();
    }
    void TearDown() override {
        log().setSwitchSource(installed_);
        log().resetForTesting();
    }
    static ZQCNewStatisticLogService& log() { return *ZQCNewStatisticLogService::sharedInstance(); }

    // A reply with one item for `kind`.
    static std::shared_ptr<base::Dictionary> reply(const char* kind, const char* item) {
        // With "stat" and item X this builds {"data": {"stat": [X]}}. The item text is pasted in
        // unchanged, so two objects with a comma between them become two items.
        return zqtest::jsonDictionary(std::string(R"({"data": {")") + kind + R"(": [)" + item + "]}}");
    }
    void sync(const std::shared_ptr<base::Dictionary>& answer) {
        auto source = std::make_shared<FixedSwitches>(answer);
        log().setSwitchSource(source);
        log().syncSwitchFromServer();
        // Catches a sync that skips the fetch, after which the checks would run against the old
        // switches.
        EXPECT_EQ(source->fetches, 1);
    }

    zqtest::AppTestHome home_;
    std::shared_ptr<ZQCStatisticSwitchSource> installed_;
};

TEST_F(StatisticSwitchesTest, AKindTheServerTurnsOffKeepsNoRecordsAndStaysOff) {
    // Every kind is kept by default.
    log().logStat("a", 2);
    log().logError(4, "e");
    log().logStatEvent("ev", 100, {});
    // Three calls but two records: logStatEvent adds to events(), not to records().
    EXPECT_EQ(log().records().size(), 2u);
    sync(reply("stat", R"({"common": {"is_open": "0"}})"));
    log().logStat("b", 2);
    log().logStatEvent("ev", 100, {});
    log().logError(4, "f");
    // "a", "e" and "f" are left. The "stat" switch dropped "b" and also the second event, so
    // events() still holds one.
    ASSERT_EQ(log().records().size(), 3u);
    EXPECT_EQ(log().records().back().text, "f");
    EXPECT_EQ(log().events().size(), 1u);
    // Kept for the next run of this version.
    log().resetForTesting();
    log().logStat("c", 2);
    EXPECT_TRUE(log().records().empty());
    // A record kind left out of a reply keeps its switch.
    sync(reply("error", R"({"common": {"is_open": "1", "percent": "100"}})"));
    log().logStat("d", 2);
    EXPECT_TRUE(log().records().empty());
    sync(reply("stat", R"({"common": {"is_open": "1", "percent": "100"}})"));
    log().logStat("e", 2);
    EXPECT_EQ(log().records().size(), 1u);
}

TEST_F(StatisticSwitchesTest, OnlyItemsForThisVersionApplyAndTheLastOneWins) {
    struct Case {
        const char* name;
        const char* items;
        bool kept;
    };
    const Case cases[] = {
        {"a later version only", R"({"common": {"is_open": "0"}, "version": {"min": "6.9", "max": "7.0"}})", true},
        {"up to this version", R"({"common": {"is_open": "0"}, "version": {"min": "6.0", "max": "6.8.0.1"}})", false},
        {"no maximum", R"({"common": {"is_open": "0"}, "version": {"min": "6.0"}})", true},
        {"no version part", R"({"common": {"is_open": "0"}})", false},
        {"the last fitting item", R"({"common": {"is_open": "0"}}, {"common": {"is_open": "1", "percent": "100"}})",
         true},
        {"no common part", R"({"version": {"min": "1"}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Open before each case.
        sync(reply("performance", R"({"common": {"is_open": "1", "percent": "100"}})"));
        sync(reply("performance", c.items));
        // Empties the records but leaves the switch just synced, so the count below comes from one
        // logPerformance call.
        log().resetForTesting();
        log().logPerformance("p");
        EXPECT_EQ(log().records().size(), c.kept ? 1u : 0u);
    }
}

TEST(ZQCMonitorManager, APushMessageIsLoggedWithItsLink) {
    auto& log = *ZQCNewStatisticLogService::sharedInstance();
    // There is no fixture here, so the test clears the shared log itself, before and after.
    log.resetForTesting();
    auto& monitor = *ZQCMonitorManager::sharedInstance();
    monitor.sendApnsLog("42", 2, "s1", "frs:abc");
    monitor.sendApnsLog("43", 2, "s1", std::nullopt);
    monitor.sendApnsLog(std::nullopt, 2, "s1", "frs:abc");
    // Only the first of the three calls has both a message id and a link; the other two leave no
    // record.
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].type, 4);
    EXPECT_EQ(log.records()[0].text, "module=msg&message_id=42&op_type=2&stat=s1&link=frs%3Aabc");
    log.resetForTesting();
}

} // namespace
