#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

class ZQCWebViewController;

// A share a page asks for through its address: the texts and the picture
// address the link carries, and the share component that sends the card.
struct ZQCWebShareLink {
    std::string sharelink;
    std::string url;
    std::string summary;
    std::string imageUrl;
    std::function<void(const std::string& title, const std::string& url, const std::string& summary,
                        const std::shared_ptr<const ui::Image>& image)>
        shareLink;
};

// What the application's link router does with the addresses a web page is
// about to load: native screens, leaving the application, closing the page,
// shares. The router lives above this area, so the start-up root installs it;
// without one no address is taken over. The web page screen asks only for
// pages of the service's own domains.
class ZQCWebLinkHandler {
public:
    virtual ~ZQCWebLinkHandler() = default;
    // True when the router took the address over and the page must not load it.
    virtual bool parseURL(const std::shared_ptr<ZQCWebViewController>& screen, const std::string& address) = 0;
    // The share the address asks for, if any.
    virtual std::optional<ZQCWebShareLink> parseShareUrl(const std::shared_ptr<ZQCWebViewController>& screen,
                                                         const std::string& address) = 0;

    static std::shared_ptr<ZQCWebLinkHandler> installed();
    // Null removes it.
    static void install(std::shared_ptr<ZQCWebLinkHandler> handler);
};
