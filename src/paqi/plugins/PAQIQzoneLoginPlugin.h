/*
 * Connects a login button on a passport page with the host: the page's command arrives through the
 * command table, and the delegate is called with the plugin itself. The login is the delegate's
 * work; the plugin keeps no result of it.
 */
#pragma once

#include "paqi/bridge/PAQIPlugin.h"

#include <memory>

namespace ui {
class ViewController;
}

class PAQIQzoneLoginPlugin;

class PAQIQzoneLoginPluginDelegate {
public:
    virtual ~PAQIQzoneLoginPluginDelegate() = default;
    // The empty body makes the method optional for a delegate.
    virtual void PAQIQzoneLoginPluginDidClickLogin(PAQIQzoneLoginPlugin& /*plugin*/) {}
};

// "action_social_qzone_webview": the page hands the QQ login to the host.
class PAQIQzoneLoginPlugin final : public PAQIPlugin {
public:
    static std::shared_ptr<PAQIQzoneLoginPlugin> create() {
        return std::shared_ptr<PAQIQzoneLoginPlugin>(new PAQIQzoneLoginPlugin());
    }

    std::shared_ptr<ui::ViewController> loginViewController() const { return loginViewController_.lock(); }
    void setLoginViewController(std::weak_ptr<ui::ViewController> controller) {
        loginViewController_ = std::move(controller);
    }
    std::shared_ptr<PAQIQzoneLoginPluginDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PAQIQzoneLoginPluginDelegate> delegate) { delegate_ = std::move(delegate); }

    void action_social_qzone_webview(const PAQIInvokeCommand& command);

    PAQI_PLUGIN_COMMANDS(PAQIQzoneLoginPlugin)

private:
    PAQIQzoneLoginPlugin() = default;
    // Weak, like the delegate below, so the plugin does not keep the host's objects alive; the
    // getters return null once they are gone.
    std::weak_ptr<ui::ViewController> loginViewController_;
    std::weak_ptr<PAQIQzoneLoginPluginDelegate> delegate_;
};
