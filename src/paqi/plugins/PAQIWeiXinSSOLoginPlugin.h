#pragma once

#include "paqi/bridge/PAQIPlugin.h"
#include "paqi/plugins/PAQIWeiXinApi.h"

#include <memory>
#include <optional>
#include <string>

// The host screen that goes on with a WeChat login once WeChat gave an
// authorisation code (it loads the WeChat bind page).
class PAQIWeiXinLoginContainer {
public:
    virtual ~PAQIWeiXinLoginContainer() = default;
    virtual void onWeiXinResponse(const std::string& code) = 0;
};

// The WeChat side of the WeChat login: the values of the application's
// WeChat registration (settings), the authorisation request once the library
// has the mkey, and WeChat's answer. Reached through the library's
// PAQIInternalWeiXinPlugin, which a passport view puts in front of it.
class PAQIWeiXinSSOLoginPlugin final : public PAQIPlugin, public PAQIWeiXinApiDelegate {
public:
    static std::shared_ptr<PAQIWeiXinSSOLoginPlugin> sharedPlugin();
    static std::shared_ptr<PAQIWeiXinSSOLoginPlugin> create();
    static bool isWeiXinInstalled();

    const std::optional<std::string>& wxScope() const { return wxScope_; }
    void setWxScope(std::optional<std::string> scope) { wxScope_ = std::move(scope); }
    const std::optional<std::string>& wxAppId() const { return wxAppId_; }
    void setWxAppId(std::optional<std::string> appId) { wxAppId_ = std::move(appId); }
    const std::optional<std::string>& bindType() const { return bindType_; }
    void setBindType(std::optional<std::string> bindType) { bindType_ = std::move(bindType); }
    std::shared_ptr<PAQIWeiXinLoginContainer> containerVC() const { return containerVC_.lock(); }
    void setContainerVC(std::weak_ptr<PAQIWeiXinLoginContainer> container) { containerVC_ = std::move(container); }

    // The library's result: {"errCode", "errMsg", "state"}.
    void PAQIHandleWeiXinLogin(const std::shared_ptr<base::Dictionary>& result);
    bool handleOpenURL(const std::string& url);
    void onResp(const PAQIWeiXinAuthResponse& response) override;
    void handleWeiXinAuthResq(const PAQIWeiXinAuthResponse& response);

    bool offers(std::string_view) const override { return false; }
    void invoke(const PAQIInvokeCommand&) override {}

private:
    PAQIWeiXinSSOLoginPlugin();

    std::optional<std::string> wxScope_;
    std::optional<std::string> wxAppId_;
    std::optional<std::string> bindType_ = "implicit";
    std::weak_ptr<PAQIWeiXinLoginContainer> containerVC_;
};
