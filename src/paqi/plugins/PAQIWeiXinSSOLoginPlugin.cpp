/*
 * Runs the application's side of a WeChat login. The library's result starts the authorisation
 * request, the URL WeChat opens the application with goes to the installed API, and that API
 * answers through onResp. A successful answer passes its code to the container screen; errors at
 * either stage become a short message on the window.
 */
#include "paqi/plugins/PAQIWeiXinSSOLoginPlugin.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/plugins/PAQIHudHelper.h"

#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"

#include <mutex>

namespace {

constexpr double kMessageSeconds = 2;
constexpr const char* kCancelled = "你已取消微信登录";
constexpr const char* kDefaultScope = "snsapi_userinfo";

} // namespace

// Registration happens only here, with the API installed at that moment. A host with its own API
// must install it before the first sharedPlugin call, and a later setWxAppId does not register
// again.
PAQIWeiXinSSOLoginPlugin::PAQIWeiXinSSOLoginPlugin()
    : wxScope_(PAQISettings::stringOr(PAQISettings::kWeiXinScopeKey, kDefaultScope)),
      wxAppId_(PAQISettings::string(PAQISettings::kWeiXinAppIdKey)) {
    if (wxAppId_)
        PAQIWeiXinApi::shared()->registerApp(*wxAppId_, PAQISettings::application().bundleIdentifier);
}

std::shared_ptr<PAQIWeiXinSSOLoginPlugin> PAQIWeiXinSSOLoginPlugin::create() {
    return std::shared_ptr<PAQIWeiXinSSOLoginPlugin>(new PAQIWeiXinSSOLoginPlugin());
}

std::shared_ptr<PAQIWeiXinSSOLoginPlugin> PAQIWeiXinSSOLoginPlugin::sharedPlugin() {
    static std::once_flag once;
    static std::shared_ptr<PAQIWeiXinSSOLoginPlugin>* shared = nullptr;
    std::call_once(once, [] { shared = new std::shared_ptr<PAQIWeiXinSSOLoginPlugin>(create()); });
    return *shared;
}

bool PAQIWeiXinSSOLoginPlugin::isWeiXinInstalled() {
    auto& application = ui::Application::shared();
    std::vector<std::string> schemes = {"weixin://", "wechat://"};
    // The settings may add a third scheme; one that does not parse as a URL is passed over.
    if (auto third = PAQISettings::string(PAQISettings::kWeiXinSchemeKey))
        schemes.push_back(*third);
    for (const auto& scheme : schemes) {
        auto url = base::Url::parse(scheme);
        if (url && application.canOpenURL(*url))
            return true;
    }
    return false;
}

void PAQIWeiXinSSOLoginPlugin::PAQIHandleWeiXinLogin(const std::shared_ptr<base::Dictionary>& result) {
    if (!result)
        return;
    // A non-zero code means the library could not prepare the login, so its message is shown and
    // WeChat is not asked.
    if (PAQIDictionaryAddition::integerForKey(*result, "errCode") != 0) {
        PAQIHudHelper::getInstance()->showHudOnWindow(
            PAQIDictionaryAddition::stringForKey(*result, "errMsg").value_or(""), nullptr, false, kMessageSeconds);
        return;
    }
    PAQIWeiXinApi::shared()->sendAuthRequest(wxScope_.value_or(""),
                                             PAQIDictionaryAddition::stringForKey(*result, "state").value_or(""));
}

bool PAQIWeiXinSSOLoginPlugin::handleOpenURL(const std::string& url) {
    return PAQIWeiXinApi::shared()->handleOpenURL(url, *this);
}

void PAQIWeiXinSSOLoginPlugin::onResp(const PAQIWeiXinAuthResponse& response) {
    handleWeiXinAuthResq(response);
}

void PAQIWeiXinSSOLoginPlugin::handleWeiXinAuthResq(const PAQIWeiXinAuthResponse& response) {
    // Any non-zero code shows the cancelled text, whatever its cause.
    if (response.errCode != 0) {
        PAQIHudHelper::getInstance()->showHudOnWindow(kCancelled, nullptr, false, kMessageSeconds);
        return;
    }
    // The container is held weakly, so if its screen is gone by now the code is dropped.
    if (auto container = containerVC_.lock())
        container->onWeiXinResponse(response.code.value_or(""));
}
