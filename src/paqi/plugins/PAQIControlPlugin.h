/*
 * Lets a passport page close the host screen that shows it: the page's command is looked up in the
 * command table, reaches finish, and finish passes it to the delegate.
 */
#pragma once

#include "paqi/bridge/PAQIPlugin.h"

#include <memory>

namespace ui {
class ViewController;
}

// The host's passport page screen: it closes when its page's task is done.
class ZQCPAQIControlPluginDelegate {
public:
    virtual ~ZQCPAQIControlPluginDelegate() = default;
    virtual void controlPluginFinish() = 0;
};

// "finish": the page says its task is done.
class PAQIControlPlugin final : public PAQIPlugin {
public:
    // The constructor is private, so a plugin is made here and is owned by a shared_ptr from the
    // start.
    static std::shared_ptr<PAQIControlPlugin> create() {
        return std::shared_ptr<PAQIControlPlugin>(new PAQIControlPlugin());
    }
    ~PAQIControlPlugin() override;

    std::shared_ptr<ui::ViewController> webViewController() const { return webViewController_.lock(); }
    void setWebViewController(std::weak_ptr<ui::ViewController> controller) {
        webViewController_ = std::move(controller);
    }
    std::shared_ptr<ZQCPAQIControlPluginDelegate> pluginDelegate() const { return pluginDelegate_.lock(); }
    void setPluginDelegate(std::weak_ptr<ZQCPAQIControlPluginDelegate> delegate) {
        pluginDelegate_ = std::move(delegate);
    }

    void finish(const PAQIInvokeCommand& command);

    PAQI_PLUGIN_COMMANDS(PAQIControlPlugin)

private:
    PAQIControlPlugin() = default;
    // Both references are weak, so the plugin does not keep the screen or the delegate alive; the
    // getters return null once the owner has let go.
    std::weak_ptr<ui::ViewController> webViewController_;
    std::weak_ptr<ZQCPAQIControlPluginDelegate> pluginDelegate_;
};
