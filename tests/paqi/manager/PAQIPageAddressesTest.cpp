/*
 * Checks the page addresses the shared login manager builds, and the hosts each environment number
 * selects. The tests set switches on that process-wide manager, ask it for an address and compare
 * the text, either whole or by counting its parts. Because the switches outlive a call, the table
 * test resets the state before each case and only then applies the case's own setup. The
 * environment test also installs its own settings, which must happen before the factories and
 * addresses that read them are used.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/manager/PAQIPageAddresses.h"
#include "paqi/manager/PAQIURLFactory.h"
#include "paqi/share/PAQILoginShareService.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using paqitest::PassportTest;

// Counts matches by searching again one character past the last hit, so overlapping matches count
// too: "aa" occurs twice in "aaa". It matches plain substrings, so "&adapter=1" would also be
// found inside "&adapter=12".
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class PAQIPageAddressesTest : public PassportTest {
protected:
    // Static, so the lambdas in the case table can call it without capturing the fixture.
    static const std::shared_ptr<PAQIMainManager>& manager() { return PAQIMainManager::sharedManager(); }
    std::string page() const { return server_.baseUrl(); }
};

TEST_F(PAQIPageAddressesTest, LoginAddressWithoutSharing) {
    // With share mode 0 the address carries no share strategy and keeps the plain #login anchor.
    // The whole string is compared, so the order of the parameters is fixed as well.
    manager()->setLoginShareMode(0);
    EXPECT_EQ(manager()->mainLoginUrl(),
              page() + "/passport/login?clientfrom=native&client=ios&tpl=zq&regLink=1&adapter=2&loginInitType=0&"
                       "regtype=1#login");
}

TEST_F(PAQIPageAddressesTest, SharedLoginsTurnTheAnchorToTheirList) {
    auto other = transferLogin("201");
    other.displayname = "other";
    // A stored login is what changes the address: the same call that ended in #login without
    // sharing now ends in #canshare_accounts and gains the silent strategy.
    PAQILoginShareService::sharedInstance()->addSharedLoginModel(other);
    const std::string url = manager()->mainLoginUrl();
    EXPECT_TRUE(url.ends_with("#canshare_accounts")) << url;
    EXPECT_NE(url.find("&login_share_strategy=silent"), std::string::npos);
    // The SMS page keeps its own anchor although the shared login is still stored and quick user
    // login is on.
    manager()->setQuickUserLogin(true);
    EXPECT_TRUE(manager()->smsLoginUrl().ends_with("#sms_login"));
}

TEST_F(PAQIPageAddressesTest, PageSwitchesLandWhereTheyBelong) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<std::string()> address;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each case pairs a setup with the address it affects. A part under present must occur exactly
    // once and a part under absent not at all, so a parameter written twice fails just as a
    // missing one does.
    const std::vector<Case> cases = {
        {"enhanced login has one adapter=1",
         [] {},
         [] { return manager()->enhancedShareLoginURL(); },
         {"&adapter=1", "&loginInitType=3"},
         {"&adapter=2"}},
        {"registration carries no template",
         [] {},
         [] { return manager()->mainRegistUrl(); },
         {"#reg", "&adapter=2"},
         {"tpl="}},
        {"quick login names the user",
         [] {
             // The name goes in front of the anchor in encoded form, a space as + and & as %26, so
             // "a b&c" becomes a+b%26c and cannot start a new parameter. The anchor changes from
             // #login to #authPwd.
             manager()->setShowQuickLogin(true);
             manager()->setQuickLoginUserName(std::string("a b&c"));
         },
         [] { return manager()->mainLoginUrl(); },
         {"&disusername=a+b%26c#authPwd"},
         {"#login"}},
        {"binding pages skip back",
         [] { manager()->setHandleBindMobileConflict(true); },
         [] { return manager()->bindMobileUrl(); },
         {"/wp/bindwidget-bindmobile?", "&skip=1", "&bindToSmsLogin=1"},
         {}},
        {"rebinding a mobile number takes the conflict switch once",
         [] { manager()->setHandleBindMobileConflict(true); },
         [] {
             // Cuts the address just after the & of the first switch. What is left starts with
             // bindToSmsLogin=1, so one match without the & and none with it prove that the switch
             // is there once. If nothing is found, npos + 1 wraps to 0, the whole address is kept,
             // and an address lacking the switch fails the present check.
             auto url = manager()->rebindMobileUrl();
             return url.substr(url.find("&bindToSmsLogin=1") + 1);
         },
         {"bindToSmsLogin=1"},
         {"&bindToSmsLogin=1"}},
        {"e-mail and unbinding pages have no conflict switch",
         [] { manager()->setHandleBindMobileConflict(true); },
         [] { return manager()->bindEmailUrl() + manager()->unbindMobileUrl() + manager()->rebindEmailUrl(); },
         {"bindwidget-bindemail?", "bindwidget-unbindmobile?", "bindwidget-rebindemail?"},
         {"bindToSmsLogin"}},
        {"auth widget without skin",
         [] {},
         [] { return manager()->getAuthWidgetUrlWithToken("t&1", "https://r/?x=1"); },
         {"?token=t%261&adapter=3&u=https%3A%2F%2Fr%2F%3Fx%3D1"},
         {"skin="}},
        {"QQ login",
         [] { manager()->setShareBindMode(1); },
         [] { return manager()->qqLoginUrl(); },
         {"&type=15", "&act=implicit&is_force_login=1"},
         {}},
        {"explicit binding",
         [] { manager()->setShareBindMode(2); },
         [] { return manager()->qqLoginUrl(); },
         {"&act=explicit"},
         {}},
        {"outside parameters are encoded",
         [] {},
         [] {
             // Both keys and values from outside are encoded: "x y" becomes x+y, and "a&b=c"
             // becomes a%26b%3Dc. Login type 7 adds neither of the two login anchors.
             return manager()->loginURLWithLoginType(7, base::Dictionary::create({{"next", "a&b=c"}, {"x y", "1"}}));
         },
         {"&next=a%26b%3Dc", "&x+y=1"},
         {"#login", "#sms_login"}},
        {"password page returns to the mobile home",
         [] {},
         [] { return manager()->changePasswordUrl(); },
         {"&u=https%3A%2F%2Fm.example.com%2F%3F__wp-action%3Dmodify_pwd"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset has to come before setUp, or it would undo the switches the case is about. It
        // also keeps one case's switches out of the next, which is why template and environment
        // are set again here.
        paqitest::resetPassportState();
        manager()->setTpl("zq");
        manager()->setEnvironmentType(1);
        c.setUp();
        const std::string url = c.address();
        for (const auto& part : c.present)
            EXPECT_EQ(occurrences(url, part), 1u) << url << " lacks " << part;
        for (const auto& part : c.absent)
            EXPECT_EQ(occurrences(url, part), 0u) << url << " holds " << part;
    }
    // A second question mark would mean that parameters were appended as if the address had none
    // yet.
    EXPECT_EQ(occurrences(manager()->normalizeAccountUrl(), "?"), 1u);
}

TEST_F(PAQIPageAddressesTest, EnvironmentsChooseTheirHosts) {
    // Every server gets a different host, so an address built from the wrong setting shows up in
    // the comparison.
    auto settings = this->settings();
    settings->set("passportServer", "https://passport.example.com");
    settings->set("passportPageServer", "https://m.passport.example.com");
    settings->set("passportOpenApiServer", "https://openapi.example.com");
    settings->set("passportDevServer", "https://dev.example.com:8443");
    settings->set("passportQaServer", "https://qa.example.com");
    installSettings(settings);
    PAQIInterfaceFactory online(1);
    EXPECT_EQ(online.reloginUrl, "https://passport.example.com/v2/paqi/login");
    EXPECT_EQ(online.deviceIdLoginUrl, "https://openapi.example.com/tarnid/device/login");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that ignores the parameters after it.
    EXPECT_EQ(online.accountNormalizationUrl.rfind("https://m.passport.example.com/v2/?bindingaccount", 0), 0u);
    PAQIInterfaceFactory quality(3);
    // Environment 3 does not move every address: the avatar history stays on the passportServer
    // host while the login on the next line goes to the QA host.
    EXPECT_EQ(quality.getHistoricalAvatarUrl, "https://passport.example.com/sys/history");
    EXPECT_EQ(quality.reloginUrl, "https://qa.example.com/v2/paqi/login");
    EXPECT_EQ(PAQIURLFactory::getCurrentDomainName(), "m.passport.example.com");

    // The settings installed above survive this reset, since the dev addresses below are read from
    // them.
    paqitest::resetPassportState();
    PAQIMainManager::sharedManager()->setEnvironmentType(2);
    EXPECT_EQ(PAQIURLFactory::getUrlStringByPath("/wp/recordindex"), "https://dev.example.com:8443/wp/recordindex");
    // The domain name leaves out the scheme but keeps the port, which matters for hosts on a port
    // of their own.
    EXPECT_EQ(PAQIURLFactory::getCurrentDomainName(), "dev.example.com:8443");
    EXPECT_EQ(PAQIMainManager::sharedManager()->sinaSSOLoginUrl(),
              "https://dev.example.com:8443/kestrel/account/ssologin");
    EXPECT_EQ(PAQIMainManager::sharedManager()->weixinLoginURLString(),
              "https://dev.example.com:8443/kestrel/account/afterauth");
    // Each environment's addresses are on that environment's host.
    EXPECT_EQ(OL_WEIXIN_SSO_URL.text(), "https://passport.example.com/kestrel/account/afterauth");
    // The manager is still on environment 2 here, so these constants keep their own host whatever
    // environment is selected.
    EXPECT_EQ(QA_SINA_SSO_URL.text(), "https://qa.example.com/kestrel/account/ssologin");

    paqitest::resetPassportState();
    PAQIMainManager::sharedManager()->setEnvironmentType(4);
    // A number without a configured set of addresses yields no address at all instead of falling
    // back to another environment.
    EXPECT_EQ(PAQIMainManager::sharedManager()->sinaSSOLoginUrl(), std::nullopt);
}

TEST_F(PAQIPageAddressesTest, PlainHttpOnlyForAHostASettingNames) {
    EXPECT_TRUE(PAQISettings::allowsPlainHttp(server_.baseUrl() + "/v2/paqi/login"));
    EXPECT_FALSE(PAQISettings::allowsPlainHttp("http://passport.example.com/v2/paqi/login"));
    // A loopback address earns no exception by itself; plain HTTP depends on the host and port
    // that a setting names.
    EXPECT_FALSE(PAQISettings::allowsPlainHttp("http://127.0.0.1:1/v2/paqi/login"));
}

} // namespace
