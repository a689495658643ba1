#pragma once

#include "paqi/bridge/PAQIPlugin.h"

#include <memory>

namespace ui {
class ViewController;
}

// A host screen whose web page can go back one page.
class PAQIWebPageNavigation {
public:
    virtual ~PAQIWebPageNavigation() = default;
    virtual void goBack() = 0;
};

// "back": the page asks for the previous page.
class PAQINavPlugin final : public PAQIPlugin {
public:
    static std::shared_ptr<PAQINavPlugin> create() { return std::shared_ptr<PAQINavPlugin>(new PAQINavPlugin()); }

    std::shared_ptr<ui::ViewController> webViewController() const { return webViewController_.lock(); }
    void setWebViewController(std::weak_ptr<ui::ViewController> controller) {
        webViewController_ = std::move(controller);
    }

    void back(const PAQIInvokeCommand& command);

    PAQI_PLUGIN_COMMANDS(PAQINavPlugin)

private:
    PAQINavPlugin() = default;
    std::weak_ptr<ui::ViewController> webViewController_;
};
