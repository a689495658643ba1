#include "paqi/support/PassportFixture.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/log/PAQILogService.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportTest;

class PAQILogServiceTest : public PassportTest {
protected:
    static std::shared_ptr<PAQILogService> log() { return PAQILogService::sharedInstance(); }
    std::vector<peer::Request> pixels() const { return server_.requestsTo("/v.gif"); }
    static std::optional<std::string> item(const peer::Request& request, const std::string& name) {
        for (const auto& [key, value] : request.queryItems) {
            if (key == name)
                return value;
        }
        return std::nullopt;
    }
};

TEST_F(PAQILogServiceTest, EachEventIsOnePixelWithItsName) {
    // A login exists: no event carries its ticket.
    addAccount("6100", "nina");
    PAQILoginShareService::sharedInstance()->updateCurrentLoginModel(transferLogin("6100"));
    log()->enhancedLogForItem(0);
    log()->enhancedLogForItem(5);
    log()->silentLoginLog();
    log()->sendLogoutLog();
    log()->enhancedLogForItem(8);
    log()->enhancedLogForItem(-1);
    time_.runUntilIdle();
    auto requests = pixels();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(item(requests[0], "name"), "pv_login");
    EXPECT_EQ(item(requests[0], "clientfrom"), "mobilesdk_enhanced");
    EXPECT_EQ(item(requests[0], "cuid"), PAQILoginShareService::sharedInstance()->PAQIUDID());
    EXPECT_EQ(item(requests[0], "tpl"), "zq");
    EXPECT_EQ(item(requests[0], "pid"), "111");
    EXPECT_EQ(item(requests[0], "type"), "1023");
    EXPECT_EQ(item(requests[0], "app_version"), "6.8.0.1");
    EXPECT_TRUE(item(requests[0], "di"));
    EXPECT_EQ(item(requests[1], "name"), "num_reg_va");
    EXPECT_EQ(item(requests[2], "name"), "silent_login_share");
    EXPECT_EQ(item(requests[2], "login_share_strategy"), "silent");
    EXPECT_EQ(item(requests[3], "name"), "sdk_api_logout");
    const auto login = PAQILoginShareService::sharedInstance()->readCurrentLoginModel();
    for (const auto& request : requests) {
        EXPECT_EQ(request.target.find(*login->nxuss), std::string::npos) << request.target;
        EXPECT_EQ(request.target.find("PTOKEN"), std::string::npos) << request.target;
    }
}

TEST_F(PAQILogServiceTest, TheLogHostIsASetting) {
    peer::Server logs;
    ASSERT_TRUE(logs.start().ok());
    logs.route("/v.gif", [](const peer::Request&) { return peer::Response::binary("GIF89a", "image/gif"); });
    auto settings = this->settings();
    settings->set("passportLogServer", logs.baseUrl());
    installSettings(settings);
    log()->sendLogoutLog();
    time_.runUntilIdle();
    EXPECT_EQ(logs.requestsTo("/v.gif").size(), 1u);
    EXPECT_TRUE(pixels().empty());
}

TEST_F(PAQILogServiceTest, QueryTextEncodesNamesAndValues) {
    auto params = base::Dictionary::create({{"a b", "c&d"}, {"n", 5}, {"z", "é"}});
    EXPECT_EQ(PAQILogService::queryFromDictionary(*params), "a+b=c%26d&n=5&z=%C3%A9");
    EXPECT_EQ(PAQILogService::uuid().size(), 36u);
}

} // namespace
