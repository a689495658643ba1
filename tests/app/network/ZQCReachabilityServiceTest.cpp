/*
 * Checks how the reachability service turns network changes into status numbers, type names and
 * notice settings, and what it answers about DNS and proxies. Tests set a simulated status or
 * radio technology, let virtual time run until idle so that the change is delivered, and then read
 * the service. The basic status is 0 for none, 1 for wifi and 2 for mobile; the detailed type
 * splits mobile into 2 for other, 3 for 2G, 4 for 3G and 5 for 4G. The service and its settings
 * are shared by the whole process, so the fixture resets them before and after each test.
 */
#include "app/network/ZQCReachabilityService.h"
#include "app/database/ZQCDBService.h"
#include "app/support/AppTestHome.h"

#include "app/network/NSStringUtilsNetType.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/utils/NSStringUtils.h"

#include "mxp/core/storage/MXPConfig.h"
#include "mxp/ui/Hardware.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/ProxySettings.h"
#include "platform/net/Reachability.h"
#include "platform/net/Resolver.h"
#include "platform/net/Telephony.h"
#include "platform/ui/view/Screen.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

using net::NetworkStatus;
using net::RadioAccessTechnology;

// The test home and virtual time are members, so they exist before the constructor body resets the
// service and are still alive when the destructor body does so again.
class ZQCReachabilityServiceTest : public testing::Test {
protected:
    ZQCReachabilityServiceTest() {
        // Reset before observing, so that nothing posted by the reset is counted.
        resetAll();
        abstractToken_ = base::NotificationCenter::defaultCenter().addObserver(
            ZQCReachabilityService::kSwitchAbstractNotification, nullptr,
            [this](const base::Notification&) { ++abstractNotices_; });
    }
    ~ZQCReachabilityServiceTest() override { resetAll(); }

    // Puts new, default settings in place of whatever a test has changed. The service is reset
    // last, so that anything it reads while resetting is already back to its default.
    static void resetAll() {
        net::Reachability::resetForTesting();
        net::Telephony::resetForTesting();
        auto settings = ZQCSyncSettings::getInstance();
        settings->configInfo = std::make_shared<ConfigData>();
        settings->noticeConfig = std::make_shared<NoticeConfig>();
        service()->resetForTesting();
    }

    static const std::shared_ptr<ZQCReachabilityService>& service() { return ZQCReachabilityService::sharedInstance(); }

    // The service learns of a change through the notifier, so the loop has to run before its state
    // is read; without that, checks could see the old status.
    void changeTo(NetworkStatus status) {
        net::Reachability::setSimulatedStatus(status);
        time_.runUntilIdle();
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
    int abstractNotices_ = 0;
    // Held as a member because the callback points back to this fixture.
    std::shared_ptr<base::ObserverToken> abstractToken_;
};

// Goes from wifi to mobile to none. After each change the previous status is the one just left: 1,
// then 2.
TEST_F(ZQCReachabilityServiceTest, FollowsTheNotifierAndKeepsThePreviousStatus) {
    EXPECT_EQ(service()->netStatus(), 1);
    EXPECT_EQ(service()->detailNetType(), 1);
    EXPECT_TRUE(service()->isReachable());

    changeTo(NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(service()->lastNetStatus(), 1);
    EXPECT_EQ(service()->netStatus(), 2);

    changeTo(NetworkStatus::NotReachable);
    EXPECT_EQ(service()->lastNetStatus(), 2);
    EXPECT_EQ(service()->netStatus(), 0);
    EXPECT_EQ(service()->detailNetType(), 0);
    EXPECT_FALSE(service()->isReachable());

    // The status stays the same here and only the connection-required flag changes, which must
    // still get through.
    net::Reachability::setSimulatedStatus(NetworkStatus::NotReachable, true);
    time_.runUntilIdle();
    EXPECT_TRUE(service()->connectionRequired());
}

// With two notifiers running, one change could be handled twice. The second pass would then copy
// the new status over the previous one, and lastNetStatus would read 2 instead of 1.
TEST_F(ZQCReachabilityServiceTest, AnotherNotifierDoesNotCountTheChangeTwice) {
    auto other = net::Reachability::forInternetConnection();
    other->startNotifier();
    changeTo(NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(service()->lastNetStatus(), 1);
    EXPECT_EQ(service()->netStatus(), 2);
}

TEST_F(ZQCReachabilityServiceTest, APostWithoutNotifierMeansMobile) {
    // This post carries no reachability object. It is handled at once, without running the loop,
    // and counts as mobile; with no radio technology simulated, the detailed type is 5.
    base::NotificationCenter::defaultCenter().post(net::kReachabilityChangedNotification);
    EXPECT_EQ(service()->lastNetStatus(), 1);
    EXPECT_EQ(service()->netStatus(), 2);
    EXPECT_EQ(service()->detailNetType(), 5);
}

// The radio technology counts only on a mobile connection. CDMA 1x is classed as 3G, and a
// technology that is missing or unknown is classed as 4G.
TEST_F(ZQCReachabilityServiceTest, DetailedTypeComesFromTheRadioTechnology) {
    struct Case {
        const char* name;
        NetworkStatus status;
        RadioAccessTechnology technology;
        int32_t detail;
        const char* typeName;
        std::optional<std::string> reported;
    } const kCases[] = {
        {"no network", NetworkStatus::NotReachable, RadioAccessTechnology::LTE, 0, "NO", std::nullopt},
        {"wifi ignores the radio", NetworkStatus::ReachableViaWiFi, RadioAccessTechnology::GPRS, 1, "WIFI", "1"},
        {"GPRS", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::GPRS, 3, "2G", "2"},
        {"EDGE", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::Edge, 3, "2G", "2"},
        {"WCDMA", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::WCDMA, 4, "3G", "3"},
        {"HSUPA", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::HSUPA, 4, "3G", "3"},
        {"CDMA 1x", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::CDMA1x, 4, "3G", "3"},
        {"EV-DO B", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::CDMAEVDORevB, 4, "3G", "3"},
        {"eHRPD", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::EHRPD, 4, "3G", "3"},
        {"LTE", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::LTE, 5, "4G", "4"},
        {"none reported", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::None, 5, "4G", "4"},
        {"unnamed technology", NetworkStatus::ReachableViaWWAN, RadioAccessTechnology::Other, 5, "4G", "4"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Set the technology first, so that it is in place when the service handles the change.
        net::Telephony::setSimulated(c.technology, "carrier");
        // Passing through wifi makes each mobile case a real change, even when the case before it
        // was mobile as well.
        changeTo(NetworkStatus::ReachableViaWiFi);
        changeTo(c.status);
        EXPECT_EQ(service()->detailNetType(), c.detail);
        // The stored type and the one asked for on demand must agree.
        EXPECT_EQ(service()->getCurrentNetTypeDetail(), c.detail);
        EXPECT_EQ(service()->detailNetTypeName(), c.typeName);
        EXPECT_EQ(service()->detailNetTypeNameInUpperString(), c.typeName);
    }
}

// On system 6.1.3 the simulated LTE is disregarded and mobile is reported as type 2.
TEST_F(ZQCReachabilityServiceTest, OlderSystemsReportMobileAsOther) {
    auto profile = ui::Screen::main().profile();
    profile.systemVersion = "6.1.3";
    ui::Screen::setMainProfile(profile);
    // Reset after the new profile is set, so that no value from the earlier system version
    // lingers.
    Hardware::resetForTesting();
    net::Telephony::setSimulated(RadioAccessTechnology::LTE, "carrier");
    changeTo(NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(service()->detailNetType(), 2);
    EXPECT_EQ(service()->detailNetTypeName(), "OTHER");
    EXPECT_EQ(NSStringUtils::netTypeForReport(), "0");
    // The fixture does not reset the screen or hardware, so later tests depend on this cleanup
    // being reached; the checks above do not abort the test.
    ui::Screen::resetForTesting();
    Hardware::resetForTesting();
}

// Each display setting follows the network only in its own mode: 2 for pictures, 1 for titles and
// 1 for abstracts. On mobile the picture type becomes 2 and the other two become 1; on wifi it is
// the reverse.
TEST_F(ZQCReachabilityServiceTest, DisplaySettingsFollowTheNetwork) {
    // The service writes only 1 or 2 in these cases, so a 7 that is still there proves that the
    // field was left alone.
    constexpr int32_t kUntouched = 7;
    struct Case {
        const char* name;
        int32_t showPicOptSwitch;
        int32_t titleCategory;
        int32_t abstractCategory;
        NetworkStatus status;
        int32_t showPicType;
        int32_t picStatus;
        int32_t titleShow;
        int32_t abstractOn;
        int notices;
    } const kCases[] = {
        {"all follow, to mobile", 2, 1, 1, NetworkStatus::ReachableViaWWAN, 2, 2, 1, 1, 1},
        {"all follow, to wifi", 2, 1, 1, NetworkStatus::ReachableViaWiFi, 1, 2, 2, 2, 1},
        {"all follow, to none: left, still announced", 2, 1, 1, NetworkStatus::NotReachable, kUntouched, kUntouched,
         kUntouched, kUntouched, 1},
        {"nothing follows", 1, 0, 2, NetworkStatus::ReachableViaWWAN, kUntouched, kUntouched, kUntouched, kUntouched,
         0},
        {"only titles", 0, 1, 0, NetworkStatus::ReachableViaWWAN, kUntouched, kUntouched, 1, kUntouched, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Start from the other side so that every case is a change.
        changeTo(c.status == NetworkStatus::ReachableViaWiFi ? NetworkStatus::ReachableViaWWAN
                                                             : NetworkStatus::ReachableViaWiFi);
        auto settings = ZQCSyncSettings::getInstance();
        settings->configInfo->showPicOptSwitch = c.showPicOptSwitch;
        // Installed after the starting change, so that change cannot touch the values being
        // tested.
        auto notice = std::make_shared<NoticeConfig>();
        notice->titleShowCategory = c.titleCategory;
        notice->abstractOnStatusCategory = c.abstractCategory;
        notice->noticeShowPicType = notice->noticePicStatus = notice->titleShow = notice->abstractOnStatus = kUntouched;
        settings->noticeConfig = notice;
        // The starting change may already have announced something. In the fourth case it goes
        // from none to wifi while the third case's settings still follow the network, which would
        // leave a count of 1 where 0 is expected.
        abstractNotices_ = 0;

        changeTo(c.status);
        EXPECT_EQ(notice->noticeShowPicType, c.showPicType);
        EXPECT_EQ(notice->noticePicStatus, c.picStatus);
        EXPECT_EQ(notice->titleShow, c.titleShow);
        EXPECT_EQ(notice->abstractOnStatus, c.abstractOn);
        EXPECT_EQ(abstractNotices_, c.notices);
        // Saving does not depend on a setting being followed: the case where nothing follows must
        // store its 7 as well.
        auto stored = ZQCDBService::sharedInstance()->loadNoticeConfig();
        EXPECT_EQ(stored->titleShow, c.titleShow) << "the settings are saved on every change";
        // As written: loading derives the status again from a fixed mode.
        auto form = MXPConfig(ZQCDBService::kConfigNameSpace).dictionaryForKey(ZQCDBService::kNoticeConfigKey);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->get("abstractOnStatus"), base::Value(std::to_string(c.abstractOn)));
    }
}

// The result depends on the machine running the test, so both outcomes are covered. The number is
// in network byte order, meaning its bytes in memory already have the order in which the text
// shows them. Without a server the answers are 0 and the all-zero text.
TEST_F(ZQCReachabilityServiceTest, DnsServerTextIsTheStoredValueInMemoryOrder) {
    auto server = net::Resolver::systemDnsServer();
    if (server) {
        EXPECT_EQ(ZQCReachabilityService::getDNSIP(), server->networkOrderValue);
        EXPECT_EQ(ZQCReachabilityService::getDNSIpString(), server->address);
    } else {
        EXPECT_EQ(ZQCReachabilityService::getDNSIP(), 0u);
        EXPECT_EQ(ZQCReachabilityService::getDNSIpString(), "0.0.0.0");
    }
}

// Sets proxy variables for one test and puts the previous ones back.
class ScopedProxyEnvironment {
public:
    explicit ScopedProxyEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        // All six names are cleared first, so that proxy settings of the machine cannot affect a
        // test. Names passed in must be among these six, because only they are restored.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
            // The value is copied into a string before unsetenv, since the pointer from getenv may
            // not stay valid after that.
            if (const char* value = std::getenv(name))
                saved_[name] = value;
            else
                saved_[name] = std::nullopt;
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name, value, 1);
    }
    ~ScopedProxyEnvironment() {
        for (const auto& [name, value] : saved_) {
            // This tests whether the variable existed, not whether it had content: one that was
            // set but empty is set to empty again.
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    // Maps each name to its earlier value, with nullopt for a variable that was not set.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(ZQCReachabilityServiceTest, ProxyAnswersForTheProbeAddress) {
    ZQCServerConfig::setCurrent(base::Dictionary::create({{"forumServer", "https://forum.test"}}));
    {
        // The variable name refers to the scheme of the address being reached, while the type
        // comes from the proxy's own http URL, hence "HTTP". The block ends before the next
        // environment is built, so the two do not overlap.
        ScopedProxyEnvironment environment({{"https_proxy", "http://127.0.0.1:3128"}});
        EXPECT_EQ(ZQCReachabilityService::getProxyHost(), "127.0.0.1");
        EXPECT_EQ(ZQCReachabilityService::getProxyPort(), 3128);
        EXPECT_EQ(ZQCReachabilityService::getProxyTypeKey(), "HTTP");
    }
    ZQCServerConfig::setCurrent(base::Dictionary::create(
        {{"forumServer", "https://forum.test"}, {ZQCReachabilityService::kProxyProbeUrlKey, "https://probe.test"}}));
    {
        // The same proxy is set, but no_proxy exempts the host of the configured probe address.
        // Getting no settings shows that the proxy is looked up for that address.
        ScopedProxyEnvironment environment({{"https_proxy", "http://127.0.0.1:3128"}, {"no_proxy", "probe.test"}});
        EXPECT_FALSE(ZQCReachabilityService::getProxySettings().has_value());
        EXPECT_EQ(ZQCReachabilityService::getProxyHost(), std::nullopt);
        EXPECT_EQ(ZQCReachabilityService::getProxyTypeKey(), "None");
    }
    // The server configuration is shared and not covered by the fixture's reset, so it is emptied
    // here for later tests.
    ZQCServerConfig::setCurrent(base::Value());
}

} // namespace
