// The IM address choice against the peer's address list, the ping walk on a
// scripted pinger and the retry service over a stand-in keeper.
#include "IMPeerSupport.h"

#include "app/imtransport/SimplePingListHelper.h"
#include "app/imtransport/ZQCIMAddressPolicy.h"
#include "app/imtransport/ZQCIMPinger.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/imtransport/ZQCSocketRetryService.h"
#include "app/request/ZQCMessageData.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "peer/ForumApi.h"
#include "peer/im/ImService.h"

#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"

#include "../request/ModelTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/NotificationRecorder.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Answers each host as scripted (unreachable unless named), on the next turn.
class ScriptedPinger final : public ZQCIMPinger {
public:
    // The answer is settled when the ping is made, but is delivered through the main loop, so
    // callers never get their callback from inside the call. The time-out is ignored. Changing the
    // reachable set later does not alter a ping already out.
    void ping(const std::string& host, double, Done done) override {
        pinged.push_back(host);
        const bool answered = reachable.contains(host);
        base::RunLoop::main().post([done = std::move(done), answered, host] { done(answered, host); });
    }
    std::set<std::string> reachable;
    std::vector<std::string> pinged;
    // Counts attempts, not distinct hosts, which lets a test check how often an entry was tried.
    size_t count(const std::string& host) const { return std::count(pinged.begin(), pinged.end(), host); }
};

// The keeper as the retry service sees it.
class StandInConnection final : public ZQCSocketRetryService::Connection {
public:
    int32_t socketState() const override { return state; }
    void startRetry() override { ++retries; }
    void sendHeartbeatProbe() override { ++probes; }
    // 1 stands for an open socket, which the service probes before it asks for a reconnection.
    int32_t state = 1;
    int retries = 0;
    int probes = 0;
};

// Fixture that joins a peer server, a scripted pinger and a fresh configuration around the two
// process-wide objects under test. The helper chooses an IM address from a trial in memory, a good
// address in the defaults or the configured one, and the address policy filters what it may use.
// The retry service reports failures, gives up after five and then has the address list walked.
// Tests steer this through the settings, the defaults and the reachable hosts, and watch the log
// records and notifications.
class ZQCIPHelperTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        // The space after the comma and the capitals in IM3 are deliberate: the list must be
        // trimmed and compared without regard to case for im3.example.com to be accepted.
        setImSettings("wss://im.example.com:8000", "im2.example.com, IM3.example.com");
        pinger_ = std::make_shared<ScriptedPinger>();
        ZQCIMPinger::setCurrent(pinger_);
        helper().resetForTesting();
        retry().resetForTesting();
        auto& defaults = base::UserDefaults::standard();
        // The choice of address also depends on these three stored values: the good address, the
        // number of starts it has served and the server's list. Leftovers would change what a test
        // gets.
        for (const char* key : {ZQCIPHelper::kAvailableIPKey, ZQCIPHelper::kAvailableIPRefKey, ZQCIPHelper::kIPListKey})
            defaults.removeObject(key);
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }
    void TearDown() override {
        retry().resetForTesting();
        helper().resetForTesting();
        // The pinger is process-wide too; null brings back the ICMP one.
        ZQCIMPinger::setCurrent(nullptr);
        ForumPeerFixture::TearDown();
    }

    // Hands over a complete configuration on each call, which is why the peer's address and sign
    // suffix are repeated. An empty list of allowed hosts leaves the host of the IM setting itself
    // acceptable.
    void setImSettings(const std::string& imServer, const std::string& allowed) {
        auto settings = base::Dictionary::create({{ZQCServerConfig::kForumServerKey, server_.baseUrl()},
                                                  {ZQCServerConfig::kSignSuffixKey, kSignSuffix},
                                                  {ZQCServerConfig::kImServerKey, imServer},
                                                  {ZQCIMAddressPolicy::kAllowedHostsKey, allowed},
                                                  {ZQCIMAddressPolicy::kPingHostKey, "ping.example.com"}});
        ZQCServerConfig::setCurrent(base::Value(settings));
    }
    std::shared_ptr<peer::ImService> installIm() { return imtest::installPeerIm(server_, 1, kSignSuffix); }
    // The long-connection records written so far.
    static std::vector<std::string> records() {
        std::vector<std::string> texts;
        // Other modules may log through the same service, so only texts that begin with the
        // long-connection module are kept.
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            if (record.text.find("module=lcsError") == 0)
                texts.push_back(record.text);
        return texts;
    }

    static ZQCIPHelper& helper() { return *ZQCIPHelper::sharedInstance(); }
    static ZQCSocketRetryService& retry() { return *ZQCSocketRetryService::sharedInstance(); }
    std::shared_ptr<ScriptedPinger> pinger_;
};

TEST_F(ZQCIPHelperTest, AddressesCountOnlyInTheConfiguredSchemeOnAllowedHosts) {
    // The port plays no part, as 8001 passes. The host must match as a whole:
    // im2.example.com.evil.example begins with an allowed name and is still refused.
    struct Case {
        const char* address;
        bool accepted;
    } cases[] = {
        {"wss://im.example.com:8000", true},    {"wss://im2.example.com:8001", true},
        {"wss://im3.example.com:8000", true},   {"ws://im2.example.com:8000", false},
        {"wss://evil.example.com:8000", false}, {"wss://im2.example.com.evil.example:8000", false},
        {"https://im2.example.com", false},     {"not a url", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQCIMAddressPolicy::isAcceptable(c.address), c.accepted) << c.address;
    // Plain ws only where the setting names it.
    setImSettings("ws://127.0.0.1:9/ws", "");
    // Accepted although the allowed list is empty and the port differs, because the host is that
    // of the setting.
    EXPECT_TRUE(ZQCIMAddressPolicy::isAcceptable("ws://127.0.0.1:10/ws"));
    // The scheme has to equal the configured one, so even wss is refused when the setting says ws.
    EXPECT_FALSE(ZQCIMAddressPolicy::isAcceptable("wss://127.0.0.1:10/ws"));
    setImSettings("", "");
    EXPECT_EQ(ZQCIMAddressPolicy::configuredAddress(), ZQCIMAddressPolicy::kDefaultAddress);
    EXPECT_EQ(std::string(ZQCIMAddressPolicy::kDefaultAddress).substr(0, 6), "wss://");
}

// Plain ws only to this machine (the sandbox); to any other host the
// configured address gives way to the default, which is wss.
TEST_F(ZQCIPHelperTest, PlainWsIsTakenOnlyForLoopbackHosts) {
    struct Case {
        const char* setting;
        bool taken;
    } cases[] = {
        {"ws://127.0.0.1:9/ws", true},
        {"ws://127.200.3.4:9/ws", true},
        {"ws://[::1]:9/ws", true},
        {"ws://localhost:9/ws", true},
        {"ws://LocalHost/ws", true},
        {"wss://im.example.com:8000", true},
        {"ws://im.example.com:8000", false},
        {"ws://128.0.0.1:9/ws", false},
        {"ws://10.0.0.1:9/ws", false},
        {"ws://127.0.0.1.example.com/ws", false},
        {"ws://localhost.example.com/ws", false},
        {"ws://[::ffff:127.0.0.1]:9/ws", false},
        {"ws://[2001:db8::1]/ws", false},
        {"ws:///ws", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        setImSettings(c.setting, "");
        // An accepted setting comes back unaltered, with LocalHost keeping its capitals; a refused
        // one is replaced by the default, and is not acceptable as an address either.
        EXPECT_EQ(ZQCIMAddressPolicy::configuredAddress(), c.taken ? c.setting : ZQCIMAddressPolicy::kDefaultAddress);
        EXPECT_EQ(ZQCIMAddressPolicy::isAcceptable(c.setting), c.taken);
    }
    // A loopback setting does not open ws to other hosts of the list.
    setImSettings("ws://127.0.0.1:9/ws", "im2.example.com");
    // This host is on the list and the scheme equals the configured one, so only the loopback
    // rule, applied to each address, can refuse it.
    EXPECT_FALSE(ZQCIMAddressPolicy::isAcceptable("ws://im2.example.com:8000"));
}

TEST_F(ZQCIPHelperTest, TheCurrentAddressIsTheTrialThenTheGoodOneForTenStartsThenTheConfigured) {
    EXPECT_EQ(helper().getCurrentAvailableIMHost(), "wss://im.example.com:8000");
    // Refused on entry, so it never becomes the trial and, as the records at the end show, leaves
    // no record.
    helper().markIPInMemory("wss://evil.example.com:8000");
    EXPECT_FALSE(helper().ipInMemory());
    helper().markIPInMemory("wss://im2.example.com:8000");
    EXPECT_EQ(helper().getCurrentAvailableIMHost(), "wss://im2.example.com:8000");
    // Promotes the trial: it leaves memory and is stored in the defaults as the good address.
    helper().markIPAvailable();
    EXPECT_FALSE(helper().ipInMemory());
    EXPECT_EQ(base::UserDefaults::standard().string(ZQCIPHelper::kAvailableIPKey), "wss://im2.example.com:8000");
    for (int start = 1; start <= 10; ++start) {
        helper().addCurrentIPRefCount();
        EXPECT_EQ(helper().getCurrentAvailableIMHost(), "wss://im2.example.com:8000") << start;
    }
    // The eleventh start passes the limit of ten, so the configured address takes over again.
    helper().addCurrentIPRefCount();
    EXPECT_EQ(helper().getCurrentAvailableIMHost(), "wss://im.example.com:8000");

    // A trial that fails is dropped; a cached good address on a host no
    // longer allowed is not used.
    helper().markIPInMemory("wss://im3.example.com:8000");
    helper().reportIPConnectFailure();
    EXPECT_EQ(helper().getCurrentAvailableIMHost(), "wss://im.example.com:8000");
    (void)base::UserDefaults::standard().setObject(ZQCIPHelper::kAvailableIPKey,
                                                   base::Value("wss://evil.example.com:8000"));
    EXPECT_EQ(helper().getCurrentAvailableIMHost(), "wss://im.example.com:8000");
    // One record for each trial that came to an end, with result 1 for the address marked
    // available and 0 for the one that failed. The address is percent-encoded, so a colon is %3A
    // and a slash %2F.
    EXPECT_EQ(records(), (std::vector<std::string>{
                             "module=lcsError&kNewIpAvaliable=wss%3A%2F%2Fim2.example.com%3A8000&kNewIpResult=1",
                             "module=lcsError&kNewIpAvaliable=wss%3A%2F%2Fim3.example.com%3A8000&kNewIpResult=0"}));
}

TEST_F(ZQCIPHelperTest, TheServersListKeepsOnlyAcceptableEntries) {
    auto im = installIm();
    ASSERT_TRUE(im);
    // The second entry fails on its scheme and the third on its host. The two that remain must
    // keep the server's order.
    im->setIpList({"wss://im2.example.com:8000", "ws://im3.example.com:8000", "wss://evil.example.com:8000",
                   "wss://im3.example.com:8000"});
    // Empty means that the callback has not run; a failure is stored as a one-element list, so the
    // wait ends either way.
    std::optional<std::vector<std::string>> fetched;
    helper().getIPListFromServer([&](bool ok, std::vector<std::string> list, std::optional<base::Error>) {
        fetched = ok ? std::optional(list) : std::vector<std::string>{"failed"};
    });
    ASSERT_TRUE(zqtest::runUntil([&] { return fetched.has_value(); }));
    const std::vector<std::string> kept{"wss://im2.example.com:8000", "wss://im3.example.com:8000"};
    EXPECT_EQ(*fetched, kept);
    EXPECT_TRUE(helper().isIPListFromServer());
    // The cache must hold the filtered list, not the one the server sent.
    EXPECT_EQ(helper().getIPListFromCache(), kept);

    // "urls" that is not a text fails.
    server_.route(ZQCIPHelper::kIPListPath,
                  [](const peer::Request&) { return peer::Response::json(R"({"error_code": "0", "urls": 5})"); });
    // Without this the next wait would end at once on the first answer.
    fetched.reset();
    helper().getIPListFromServer([&](bool ok, std::vector<std::string>, std::optional<base::Error>) {
        fetched = std::vector<std::string>{ok ? "ok" : "failed"};
    });
    ASSERT_TRUE(zqtest::runUntil([&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched->front(), "failed");
}

TEST_F(ZQCIPHelperTest, TheListWalkPingsEachEntryUpToFourTimesAndReportsTheEntryItPinged) {
    // Host 10.0.0.1 is contained in the first entry's text too.
    const std::vector<std::string> list{"wss://10.0.0.12:8000", "wss://10.0.0.13:8000", "wss://10.0.0.1:8000"};
    std::optional<std::pair<bool, std::string>> report;
    helper().pingIPList(list, [&](bool ok, std::string address) { report.emplace(ok, address); });
    ASSERT_TRUE(zqtest::runUntil([&] { return report.has_value(); }));
    EXPECT_FALSE(report->first);
    // With no host answering, the first two entries use up their four pings each, while the last
    // entry is pinged once before the walk reports failure.
    EXPECT_EQ(pinger_->count("10.0.0.12"), 4u);
    EXPECT_EQ(pinger_->count("10.0.0.13"), 4u);
    EXPECT_EQ(pinger_->count("10.0.0.1"), 1u);
    EXPECT_EQ(records().size(), 2u);

    pinger_->reachable = {"10.0.0.1"};
    report.reset();
    helper().pingIPList(list, [&](bool ok, std::string address) { report.emplace(ok, address); });
    ASSERT_TRUE(zqtest::runUntil([&] { return report.has_value(); }));
    EXPECT_TRUE(report->first);
    EXPECT_EQ(report->second, "wss://10.0.0.1:8000");

    EXPECT_EQ(SimplePingListHelper::hostOf("wss://im.example.com:8000"), "im.example.com");
    // An entry with neither scheme nor port is returned whole as the host.
    EXPECT_EQ(SimplePingListHelper::hostOf("no-port-entry"), "no-port-entry");
    bool called = false;
    helper().pingIPList({}, [&](bool, std::string) { called = true; });
    // Runs whatever was posted, so that a late callback would be noticed too. For an empty list
    // the callback is not called at all, not even with a failure, so a caller cannot wait for it.
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(called);
}

TEST_F(ZQCIPHelperTest, ARetryProbesAnOpenSocketAndReconnectsWhenTheProbeIsNotAnswered) {
    zqtest::VirtualTime time;
    auto connection = std::make_shared<StandInConnection>();
    retry().setConnection(connection);
    zqtest::NotificationRecorder posts(
        {ZQCSocketRetryService::kRetrySuccessNotification, ZQCSocketRetryService::kRetryFailureNotification});

    // Answered: success, no reconnection.
    retry().start();
    // A start during a running retry must do nothing, hence the single probe expected below.
    retry().start();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(connection->probes, 1);
    // An empty message is enough: its arrival counts as the answer, whatever it holds.
    retry().handleMessage(ZQCMessageData{});
    EXPECT_FALSE(retry().retryInProgress());
    EXPECT_EQ(posts.count(ZQCSocketRetryService::kRetrySuccessNotification), 1u);
    EXPECT_EQ(connection->retries, 0);

    // Silent: after the heartbeat time-out the keeper reconnects.
    retry().start();
    base::RunLoop::main().runUntilIdle();
    // Stops one second short of the time-out, where no reconnection may have been asked for; the
    // next second reaches it exactly and triggers one.
    time.advance(ZQCSocketRetryService::kProbeTimeout - 1);
    EXPECT_EQ(connection->retries, 0);
    time.advance(1);
    EXPECT_EQ(connection->retries, 1);
    // Asking for a reconnection does not end the retry; that takes an answer or the fifth failure.
    EXPECT_TRUE(retry().retryInProgress());

    // Five failed reconnections give up once and start the walk.
    for (int failure = 1; failure <= 4; ++failure)
        EXPECT_TRUE(retry().retryFailed());
    EXPECT_FALSE(retry().retryFailed());
    EXPECT_EQ(posts.count(ZQCSocketRetryService::kRetryFailureNotification), 1u);
    EXPECT_FALSE(retry().retryInProgress());
}

TEST_F(ZQCIPHelperTest, AGivenUpRetryWalksTheCachedListAfterTheCurrentAddress) {
    auto connection = std::make_shared<StandInConnection>();
    connection->state = 0;
    retry().setConnection(connection);
    auto list = base::Array::create();
    for (const char* entry : {"wss://im.example.com:8000", "wss://im2.example.com:8000", "wss://im3.example.com:8000"})
        list->add(base::Value(entry));
    (void)base::UserDefaults::standard().setObject(ZQCIPHelper::kIPListKey, base::Value(list));
    pinger_->reachable = {"ping.example.com", "im3.example.com"};
    // Makes the second of the three cached entries the current address, which leaves only im3 for
    // the walk.
    helper().markIPInMemory("wss://im2.example.com:8000");

    retry().start();
    base::RunLoop::main().runUntilIdle();
    for (int failure = 1; failure <= 5; ++failure)
        retry().retryFailed();
    // Taken after the fifth failure, so reconnections already asked for do not satisfy the wait;
    // it needs a new one, made after the walk has found an address.
    const int before = connection->retries;
    ASSERT_TRUE(zqtest::runUntil([&] { return connection->retries > before; }));
    // Only the entry after the current one was walked, and it is the trial.
    EXPECT_EQ(pinger_->count("im.example.com"), 0u);
    EXPECT_EQ(pinger_->count("im2.example.com"), 0u);
    EXPECT_EQ(helper().ipInMemory(), "wss://im3.example.com:8000");
    const auto texts = records();
    // Exact counts, because giving up must log each of these records once and not once per
    // failure.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "module=lcsError&kLCSError=1"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "module=lcsError&kNetStatus=2"), 1);
}

// The process's ICMP pinger replaced with a ping still out: the ping's report
// still arrives, and the pinger that is gone keeps nothing.
TEST(ZQCIMPinger, APingerReplacedWithAPingOutStillReportsItAndKeepsNothing) {
    zqtest::VirtualTime time;
    // A fresh ICMP pinger; a literal address needs no look-up.
    ZQCIMPinger::setCurrent(nullptr);
    // A list and not a flag, so that a second report of the same ping would show in the final
    // comparison.
    std::vector<std::string> reported;
    // The callback writes to a local variable, so the report has to arrive before the test
    // returns.
    ZQCIMPinger::current().ping("127.0.0.1", 5, [&](bool, const std::string& host) { reported.push_back(host); });
    // Replacing it cancels the ping, whose report then reaches the main loop.
    ZQCIMPinger::setCurrent(std::make_shared<ScriptedPinger>());
    ASSERT_TRUE(zqtest::runUntil([&] { return !reported.empty(); }, true, std::chrono::seconds(10)));
    // Lets anything still queued run before the comparison, so a repeated report cannot slip past
    // it.
    time.runUntilIdle();
    EXPECT_EQ(reported, std::vector<std::string>{"127.0.0.1"});
    // This test has no fixture to tidy up after it, so it takes the scripted pinger out itself.
    ZQCIMPinger::setCurrent(nullptr);
}

} // namespace
