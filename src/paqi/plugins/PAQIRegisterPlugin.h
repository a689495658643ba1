#pragma once

#include "paqi/bridge/PAQIPlugin.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Timer;
}
namespace ui {
class ViewController;
}
class PAQIMainWebView;

// "fastRegister": registration by an SMS the user sends. The plugin composes
// the text, the user sends it, and the plugin asks the register-at-once
// service every 5 seconds until the account exists or the budget (30
// seconds of checks) is spent. At most one check is under way, an answer
// after the check stopped is dropped, and only a complete login is
// announced.
class PAQIRegisterPlugin final : public PAQIPlugin {
public:
    static constexpr double kCheckInterval = 5;
    static constexpr int64_t kCheckBudget = 30;
    static constexpr const char* kRegisteringCaption = "注册中";

    static std::shared_ptr<PAQIRegisterPlugin> create() {
        return std::shared_ptr<PAQIRegisterPlugin>(new PAQIRegisterPlugin());
    }
    ~PAQIRegisterPlugin() override;

    std::shared_ptr<ui::ViewController> webViewController() const { return webViewController_.lock(); }
    void setWebViewController(std::weak_ptr<ui::ViewController> controller) {
        webViewController_ = std::move(controller);
    }
    std::shared_ptr<PAQIMainWebView> mainWebView() const { return mainWebView_.lock(); }
    void setMainWebView(std::weak_ptr<PAQIMainWebView> view) { mainWebView_ = std::move(view); }
    const std::optional<std::string>& smsContent() const { return smsContent_; }
    int64_t repeatCount() const { return repeatCount_; }
    bool isChecking() const { return checkTimer_ != nullptr; }

    void fastRegister(const PAQIInvokeCommand& command);
    // The composer ended: 0 cancelled, 1 sent, 2 failed.
    void messageComposeViewControllerDidFinishWithResult(int result);
    void startCheck();
    void stopCheck();
    void checkRegister();
    void cancelAllRequest();
    static std::string uuid();

    PAQI_PLUGIN_COMMANDS(PAQIRegisterPlugin)

private:
    PAQIRegisterPlugin() = default;
    void registered(const std::shared_ptr<base::Dictionary>& answer);

    std::optional<std::string> smsContent_;
    int64_t reqStartTime_ = 0;
    int64_t repeatCount_ = 0;
    std::shared_ptr<base::Timer> checkTimer_;
    std::weak_ptr<ui::ViewController> webViewController_;
    std::weak_ptr<PAQIMainWebView> mainWebView_;
    // Answers of an earlier check round are dropped.
    uint64_t generation_ = 0;
    bool checkInFlight_ = false;
};
