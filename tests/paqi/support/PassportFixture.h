#pragma once

#include "peer/passport/PassportService.h"
#include "peer/Server.h"

#include "paqi/manager/PAQIMainManagerDelegate.h"
#include "paqi/model/PAQILoginModel.h"
#include "paqi/model/PAQITOLoginModel.h"
#include "paqi/service/PAQILoginService.h"

#include "platform/net/HttpClient.h"
#include "platform/services/Keychain.h"

#include "support/TempAppHome.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace paqitest {

// The test values of the passport's settings; none is a real key.
inline constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kDeviceIdKey = "device-key-123456!";
inline constexpr const char* kPackageSign = "54321";
inline constexpr const char* kVoiceKey = "voicekey12345678";
inline constexpr const char* kDeviceInfoKey = "devinfokey123456";
inline constexpr const char* kShareKey = "ABCDEFGH-1234-5678-9ABC-DEF012345678";
inline constexpr const char* kShareIv = "12345678-ABCD-EF01-2345-6789ABCDEF01";
inline constexpr const char* kTeam = "TEAM000001";
inline constexpr const char* kOwnGroup = "TEAM000001.com.zequa.hd";
inline constexpr const char* kSharedGroup = "TEAM000001.com.nuvex.shareLoginAccount";
inline constexpr const char* kSmsNumber = "10690000001";

// Records what the manager tells its host.
class RecordingManagerDelegate : public PAQIMainManagerDelegate {
public:
    struct Call {
        std::string what;
        std::optional<PAQILoginModel> model;
    };
    std::vector<Call> calls;
    // Answers to the question before a native login is reported.
    bool wantsBeforeLogin = false;
    std::vector<PAQILoginModel> beforeLogin;

    void paqiManagerDidLoginSucceed(PAQIMainManager&, const std::optional<PAQILoginModel>& model) override {
        calls.push_back({"login", model});
    }
    void paqiManagerDidLoginFail(PAQIMainManager&, const std::optional<PAQILoginModel>& model) override {
        calls.push_back({"fail", model});
    }
    void paqiManagerDidFillUnameSucceed(PAQIMainManager&, const std::optional<PAQILoginModel>& model) override {
        calls.push_back({"uname", model});
    }
    void paqiManagerDidRegistVerified(PAQIMainManager&, const std::optional<PAQILoginModel>& model) override {
        calls.push_back({"regist", model});
    }
    void paqiManagerDidOauthLoginSucceed(PAQIMainManager&, const std::optional<PAQILoginModel>& model) override {
        calls.push_back({"oauth", model});
    }
    void paqiManagerDidLogOut(PAQIMainManager&, const std::optional<PAQILoginModel>& model) override {
        calls.push_back({"logout", model});
    }
    bool respondsToBeforeLoginSucceed() const override { return wantsBeforeLogin; }
    void paqiManagerBeforeLoginSucceed(PAQIMainManager&, const PAQILoginModel& model) override {
        beforeLogin.push_back(model);
    }
};

// What a request's two blocks received.
struct Answers {
    std::vector<std::shared_ptr<base::Dictionary>> completions;
    std::vector<std::shared_ptr<base::Dictionary>> errors;
    PAQILoginService::AnswerBlock completion() {
        return [this](std::shared_ptr<base::Dictionary> answer) {
            completions.push_back(std::move(answer));
        };
    }
    PAQILoginService::AnswerBlock error() {
        return [this](std::shared_ptr<base::Dictionary> answer) {
            errors.push_back(std::move(answer));
        };
    }
    size_t count() const { return completions.size() + errors.size(); }
    // The first error as text, for a failed expectation's message.
    std::string firstError() const;
};

// Drops every singleton of the library and every value it keeps in the
// standard user defaults, so that no test sees another's state.
void resetPassportState();

// A fresh app home on virtual time, its keychain (own and shared group), the
// library configured for the sandbox passport on 127.0.0.1 (template "zq",
// online environment) and the sandbox's accounts.
class PassportTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the main loop (and the queues) until `done`, without moving the
    // virtual clock; false after a bound of real time.
    static bool waitFor(const std::function<bool()>& done);
    // Lets what is under way arrive for a moment of real time, for what must
    // not happen.
    void settle();
    // The settings object the fixture installs; tests change it and install
    // it again.
    std::shared_ptr<base::Dictionary> settings() const;
    void installSettings(const std::shared_ptr<base::Dictionary>& settings);
    // An account of the sandbox and a login of it with a fresh ticket.
    peer::PassportAccount addAccount(const std::string& uid, const std::string& uname = "",
                                     const std::string& password = "secret", const std::string& mobile = "");
    PAQILoginModel loggedIn(const std::string& uid);
    PAQITOLoginModel transferLogin(const std::string& uid);
    // The form values of the last request to `path`.
    peer::NameValueList lastForm(const std::string& path) const;
    std::optional<std::string> lastValue(const std::string& path, const std::string& name) const;

    zqtest::VirtualTime time_;
    zqtest::TempAppHome home_;
    peer::Server server_;
    std::shared_ptr<peer::PassportService> passport_;
    std::shared_ptr<net::HttpClient> client_;
    std::shared_ptr<services::Keychain> keychain_;
};

} // namespace paqitest
