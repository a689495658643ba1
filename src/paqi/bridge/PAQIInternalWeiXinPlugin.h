/*
 * Declares the plugin that sits between the login page's command and the host's WeChat plugin. The
 * host plugin is supplied through setPlugin, its settings are copied when the command runs, and
 * the outcome goes back to it.
 */
#pragma once

#include "paqi/bridge/PAQIPlugin.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The header holds only a shared pointer to this type, so a declaration is enough.
class PAQIWeiXinSSOLoginPlugin;

// The library's half of the WeChat login: for "action_social_weixin_sso" it
// fetches the mkey from the service and tells the host's WeChat plugin
// whether WeChat may be asked to authorise.
class PAQIInternalWeiXinPlugin final : public PAQIPlugin {
public:
    // The index is the errCode sent to the host, with 0 for success, so the order must not change.
    static constexpr const char* kMessages[] = {"所有信息正常，可发起微信登录", "系统繁忙，请稍后再试",
                                                "网络错误，请稍后再试",
                                                "参数配置错误，请检查wxAppId, wxScope, bindType", "未知错误"};

    static std::shared_ptr<PAQIInternalWeiXinPlugin> create() {
        return std::shared_ptr<PAQIInternalWeiXinPlugin>(new PAQIInternalWeiXinPlugin());
    }

    const std::shared_ptr<PAQIWeiXinSSOLoginPlugin>& plugin() const { return plugin_; }
    void setPlugin(std::shared_ptr<PAQIWeiXinSSOLoginPlugin> plugin) { plugin_ = std::move(plugin); }
    const std::optional<std::string>& wxScope() const { return wxScope_; }
    const std::optional<std::string>& wxAppId() const { return wxAppId_; }
    const std::optional<std::string>& bindType() const { return bindType_; }

    void action_social_weixin_sso(const PAQIInvokeCommand& command);
    void handleSuccessWithMKey(const std::string& mkey);
    void handleFailureWithErrorCode(uint64_t code);

    PAQI_PLUGIN_COMMANDS(PAQIInternalWeiXinPlugin)

private:
    PAQIInternalWeiXinPlugin() = default;
    void handOver(const std::shared_ptr<base::Dictionary>& result);

    // Shared ownership: the host's plugin lives at least as long as it is set here.
    std::shared_ptr<PAQIWeiXinSSOLoginPlugin> plugin_;
    // These three stay empty until a command has run with a plugin set.
    std::optional<std::string> wxScope_;
    std::optional<std::string> wxAppId_;
    std::optional<std::string> bindType_;
};
