#pragma once

#include "app/settings/ZQCWebConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ViewController;
}

// Decides what tapping a link inside a post opens: the thread page for a
// link to a thread of the service's own web host, the web view for anything
// else.
class ZQCPBNromalController {
public:
    // The deployment setting naming the service's web host; the forum-API
    // server's host without it.
    static constexpr const char* kWebHostKey = ZQCWebConfig::kWebHostKey;

    static std::shared_ptr<ZQCPBNromalController> create();

    // Not kept alive: the screen whose navigation controller opens the target.
    std::shared_ptr<ui::ViewController> fromViewController() const { return fromViewController_.lock(); }
    void setFromViewController(std::weak_ptr<ui::ViewController> controller) {
        fromViewController_ = std::move(controller);
    }

    // Opens the thread page or, for an http or https link, the web view
    // (the game variant for "zqgametype=1"); other links open nothing.
    void clickUrlWithUrl(const std::optional<std::string>& url);

    // The thread a link points at: "<web host>/p/<id>" or the old
    // "<web host>/f?kz=<id>", only where the web host is the link's own host.
    static std::optional<std::string> threadIDOfLink(std::string_view url);

private:
    ZQCPBNromalController() = default;

    std::weak_ptr<ui::ViewController> fromViewController_;
};
