/*
 * Checks the strings built for picture and page addresses: what is escaped, which parameters are
 * added and when an address is left alone. The code under test depends on process-wide server,
 * settings and network state, so the fixture installs a test server and resets the rest before and
 * after each test. A test sets such state, moves the network with changeTo where needed, and
 * compares the address whole or as parsed query items.
 */
#include "app/utils/NSStringUtils.h"

#include "app/database/NSStringUtilsDevice.h"
#include "app/media/NSStringUtilsUrls.h"
#include "app/media/ZQCImageService.h"
#include "app/network/NSStringUtilsNetType.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/AppTestHome.h"

#include "mxp/ui/Hardware.h"
#include "platform/base/Url.h"
#include "platform/net/Reachability.h"
#include "platform/net/Telephony.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

constexpr const char* kServer = "https://forum.test";
constexpr const char* kProxy = "https://forum.test/c/p/img?src=";

class NSStringUtilsUrlTest : public testing::Test {
protected:
    // The home and the virtual clock are members, so both exist before this body runs and outlive
    // the destructor's body; the resets at either end run with them in place.
    NSStringUtilsUrlTest() {
        ZQCServerConfig::setCurrent(base::Dictionary::create({{"forumServer", kServer}}));
        reset();
    }
    ~NSStringUtilsUrlTest() override {
        reset();
        ZQCServerConfig::setCurrent(base::Value());
    }

    void reset() {
        net::Reachability::resetForTesting();
        net::Telephony::resetForTesting();
        auto settings = ZQCSyncSettings::getInstance();
        settings->configInfo = std::make_shared<ConfigData>();
        // A fresh object and not null, since tests write to noticeConfig without checking it.
        settings->noticeConfig = std::make_shared<NoticeConfig>();
        settings->client_id = std::nullopt;
        ZQCReachabilityService::sharedInstance()->resetForTesting();
    }

    // Runs the queued work before returning, so a caller reads the new network state straight
    // away.
    void changeTo(net::NetworkStatus status) {
        net::Reachability::setSimulatedStatus(status);
        time_.runUntilIdle();
    }

    static std::map<std::string, std::string> query(const std::string& url) {
        auto parsed = base::Url::parse(url);
        // Non-fatal, because a fatal assertion cannot be used in a function that returns a value;
        // a bad address gives an empty map.
        EXPECT_TRUE(parsed) << url;
        std::map<std::string, std::string> items;
        if (parsed) {
            // A repeated key keeps its last value: a=1&a=2 is stored as 2.
            for (auto& [key, value] : parsed->queryItems())
                items[key] = value;
        }
        return items;
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
};

TEST_F(NSStringUtilsUrlTest, ProxyAddressEscapesTheSourceAsOneValue) {
    auto service = ZQCImageService::sharedInstance();
    // The source has a width of its own. Escaped to %26width%3D9 it stays inside src; left as it
    // is, it would read as a second width beside the proxy's 100.
    std::string source = "http://img.test/a b.jpg?x=1&width=9";
    EXPECT_EQ(service->getImageServiceUrl(source, 100, 200, 80, 3),
              std::string(kProxy) +
                  "http%3A%2F%2Fimg.test%2Fa%20b.jpg%3Fx%3D1%26width%3D9&width=100&height=200&qulity=80&imgtype=3");
    EXPECT_EQ(service->getImageServiceUrl(source, 100, 200, 80, -1),
              std::string(kProxy) +
                  "http%3A%2F%2Fimg.test%2Fa%20b.jpg%3Fx%3D1%26width%3D9&width=100&height=200&qulity=80");
    EXPECT_EQ(service->getImageServiceUrl("p", 1, 2, 3, 0).value().substr(0, 8), "https://");
    EXPECT_EQ(service->getImageServiceUrl(std::nullopt, 1, 2, 3, 0), std::nullopt);
    EXPECT_EQ(service->getImageServiceUrl("p"), std::string(kProxy) + "p&width=640&height=1800&qulity=100&imgtype=0");
}

TEST_F(NSStringUtilsUrlTest, QualityDropsOnMobileUnlessHighQualityIsAsked) {
    auto service = ZQCImageService::sharedInstance();
    EXPECT_EQ(service->imageQuality(), 100);
    changeTo(net::NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(service->imageQuality(), 45);
    // This source is already escaped as one value and goes in as it stands; escaping it again
    // would turn %3A into %253A.
    EXPECT_EQ(service->getImageServiceUrlWithGifFirstImage("http%3A%2F%2Fimg.test%2Fa.gif", 10, 20),
              std::string(kProxy) + "http%3A%2F%2Fimg.test%2Fa.gif&width=10&height=20&qulity=45&first_gif=1");
    // The network is still mobile here, so the setting alone lifts the quality from 45 to 100.
    ZQCSyncSettings::getInstance()->noticeConfig->noticeShowPicType = 1;
    EXPECT_EQ(service->imageQuality(), 100);
    // An address escaped only as a URL is escaped again as one value.
    EXPECT_EQ(service->getImageServiceUrlWithGifFirstImage("http://img.test/a.gif?x=1&first_gif=0", 10, 20),
              std::string(kProxy) +
                  "http%3A%2F%2Fimg.test%2Fa.gif%3Fx%3D1%26first_gif%3D0&width=10&height=20&qulity=100&first_gif=1");
    EXPECT_EQ(service->getImageServiceUrlWithGifFirstImage(std::nullopt, 10, 20), std::nullopt);
}

TEST_F(NSStringUtilsUrlTest, ImageUrlCarriesTheClientParametersButNoTicket) {
    // An empty client id is sent as 0 and also stored back in the settings, which the last check
    // on this address confirms.
    ZQCSyncSettings::getInstance()->client_id = "";
    auto url = NSStringUtils::imageUrl("http://img.test/a.jpg", 300, 400);
    ASSERT_TRUE(url);
    auto imei = NSStringUtils::md5(NSStringUtils::macaddress()).value();
    // Compared whole, so the order counts too, as do the empty from and the second imgtype among
    // the client parameters.
    EXPECT_EQ(*url, std::string(kProxy) +
                        "http%3A%2F%2Fimg.test%2Fa.jpg&width=300&height=400&qulity=100&imgtype=0"
                        "&_client_id=0&_client_type=1&_client_version=6.8.0.1&net_type=1"
                        "&_phone_imei=" +
                        imei + "&from=&&first_gif=1&imgtype=0&subapp_type=ipad");
    EXPECT_EQ(url->find("NXUSS"), std::string::npos);
    EXPECT_EQ(ZQCSyncSettings::getInstance()->client_id, "0");

    ZQCSyncSettings::getInstance()->client_id = "a&b=c";
    // Unescaped, the id would end at its & and b would become a parameter of its own. The & at
    // both ends of the searched text makes sure the whole value is matched.
    EXPECT_NE(NSStringUtils::imageUrl("x", 1, 1)->find("&_client_id=a%26b%3Dc&"), std::string::npos);
    EXPECT_EQ(NSStringUtils::imageUrl(std::nullopt, 1, 1), std::nullopt);
}

TEST_F(NSStringUtilsUrlTest, ChangedUrlsGoThroughTheProxyOnce) {
    std::string proxied = std::string(kProxy) + "p&width=640&height=1800&qulity=100&imgtype=0";
    struct Case {
        const char* name;
        std::optional<std::string> url;
        std::optional<std::string> changed;
        std::optional<std::string> withForum;
    } const kCases[] = {
        {"plain address", "p", proxied, proxied + "&fid=7&fname=a%26b%3Dc&tid=9"},
        {"already on the proxy", proxied, proxied + "&imgtype=0", proxied + "&fid=7&fname=a%26b%3Dc&tid=9"},
        {"nothing", std::nullopt, std::nullopt, std::nullopt},
    };
    // An address already on the proxy is not wrapped again and only gains parameters, and a
    // missing one stays missing.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NSStringUtils::changeUrl(c.url), c.changed);
        EXPECT_EQ(NSStringUtils::changeUrl(c.url, "a&b=c", "7", "9"), c.withForum);
        auto gif = NSStringUtils::changeUrlHasGif(c.url, "a&b=c", "7", "9");
        EXPECT_EQ(gif, c.withForum ? std::optional(*c.withForum + "&imgtype=0") : std::nullopt);
    }
    EXPECT_EQ(NSStringUtils::launchImageUrl(""), std::nullopt);
    EXPECT_EQ(NSStringUtils::launchImageUrl(std::nullopt), std::nullopt);
    changeTo(net::NetworkStatus::ReachableViaWWAN);
    // The launch picture keeps full quality on any network.
    EXPECT_EQ(NSStringUtils::launchImageUrl("p"), proxied);
}

TEST_F(NSStringUtilsUrlTest, OwnHostIsTheForumServersHost) {
    struct Case {
        const char* url;
        bool own;
    } const kCases[] = {
        {"https://forum.test/c/s/mainscreen", true},
        {"http://FORUM.test:8080/x?y=1", true},
        {"https://evil.test/?h=forum.test", false},
        {"https://forum.test.evil.test/", false},
        {"https://user@evil.test/forum.test", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(NSStringUtils::isZequaHost(c.url), c.own);
    }
}

TEST_F(NSStringUtilsUrlTest, CommonParametersOnlyForOwnPages) {
    EXPECT_EQ(NSStringUtils::appendCommParamForUrl("https://other.test/a?b=1"), "https://other.test/a?b=1");

    auto url = NSStringUtils::appendCommParamForUrl("https://forum.test/c/s/mainscreen?x=1");
    // rfind from position 0 can match only at the start, so this tests the prefix: the page's own
    // query is kept and the new parameters follow after &.
    EXPECT_EQ(url.rfind("https://forum.test/c/s/mainscreen?x=1&", 0), 0u) << url;
    auto items = query(url);
    auto imei = NSStringUtils::md5(NSStringUtils::macaddress()).value();
    EXPECT_EQ(items["x"], "1");
    EXPECT_EQ(items["_os_version"], "9.3.5");
    EXPECT_EQ(items["brand"], Hardware::familyString());
    EXPECT_EQ(items["brand_type"], Hardware::zqcPlatformString());
    EXPECT_EQ(items["net_type"], "1");
    EXPECT_EQ(items["cuid"], imei);
    EXPECT_EQ(items["_phone_imei"], imei);
    EXPECT_EQ(items.count("from"), 0u);

    // Without a network the parameter is dropped, not sent empty.
    changeTo(net::NetworkStatus::NotReachable);
    EXPECT_EQ(query(NSStringUtils::appendCommParamForUrl("https://forum.test/")).count("net_type"), 0u);
}

TEST_F(NSStringUtilsUrlTest, ReportedNetTypes) {
    struct Case {
        net::NetworkStatus status;
        net::RadioAccessTechnology technology;
        std::optional<std::string> reported;
    } const kCases[] = {
        {net::NetworkStatus::NotReachable, net::RadioAccessTechnology::LTE, std::nullopt},
        {net::NetworkStatus::ReachableViaWiFi, net::RadioAccessTechnology::None, "1"},
        {net::NetworkStatus::ReachableViaWWAN, net::RadioAccessTechnology::Edge, "2"},
        {net::NetworkStatus::ReachableViaWWAN, net::RadioAccessTechnology::HSDPA, "3"},
        {net::NetworkStatus::ReachableViaWWAN, net::RadioAccessTechnology::LTE, "4"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reported.value_or("none"));
        net::Telephony::setSimulated(c.technology, "carrier");
        // Passing through Wi-Fi makes each mobile case a real change of status; going from Edge
        // straight to HSDPA would set the same status again. The technology is set first, so it is
        // in place when the change is delivered.
        changeTo(net::NetworkStatus::ReachableViaWiFi);
        changeTo(c.status);
        EXPECT_EQ(NSStringUtils::netTypeForReport(), c.reported);
    }
}

} // namespace
