#pragma once

#include "peer/passport/PassportService.h"
#include "peer/Server.h"

#include "paqi/enhanced/PAQILoginManagerDelegate.h"
#include "paqi/manager/PAQIMainManagerDelegate.h"
#include "paqi/model/PAQILoginModel.h"
#include "paqi/model/PAQITOLoginModel.h"
#include "paqi/service/PAQILoginService.h"

#include "paqi/bridge/PAQIWebView.h"

#include "platform/net/HttpClient.h"
#include "platform/services/Keychain.h"
#include "platform/ui/web/PageEngine.h"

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

// Records what the login manager tells the screen that uses it.
class RecordingLoginDelegate : public PAQILoginManagerDelegate {
public:
    std::vector<PAQILoginModel> logins;
    std::vector<base::Error> failures;
    std::vector<std::shared_ptr<const ui::Image>> captchas;
    int accountTypeQuestions = 0;
    std::vector<std::string> additionalActions;

    void paqiLoginManagerDidLoginSucceed(const PAQILoginModel& model) override { logins.push_back(model); }
    void paqiLoginManagerDidLoginFailed(const base::Error& error) override { failures.push_back(error); }
    void paqiLoginManagerNeedCaptchaForLogin(const std::shared_ptr<const ui::Image>& image) override {
        captchas.push_back(image);
    }
    void paqiLoginManagerNeedConfirmAccountTypeForLogin() override { ++accountTypeQuestions; }
    void paqiLoginManagerNeedAdditionalActionForLogin(const std::string& url) override {
        additionalActions.push_back(url);
    }
    size_t count() const {
        return logins.size() + failures.size() + captchas.size() + static_cast<size_t>(accountTypeQuestions) +
               additionalActions.size();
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

// A passport web view over the sandbox: its pages load through the test's
// HTTP client and its scripts are answered by a scripted page engine.
class PassportPageTest : public PassportTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives `view` the test's page engine and loader.
    void prepare(PAQIWebView& view);
    // Shows `html` as the page at `url` and waits until it finished.
    void showPage(const std::string& url, const std::string& html = "<html><body></body></html>");
    // The address of `path` on the passport's page origin.
    std::string pageUrl(const std::string& path) const;
    // The page navigates to `url`, as a link would.
    void navigate(const std::string& url);
    // Waits until no load is under way.
    bool waitForLoad();
    // The scripts evaluated so far that start with `prefix`.
    std::vector<std::string> scripts(const std::string& prefix = "") const;

    std::shared_ptr<PAQIWebView> view_;
    std::shared_ptr<ui::ScriptedPageEngine> engine_;
};

} // namespace paqitest
