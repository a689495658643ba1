#pragma once

#include "platform/ui/application/ViewController.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class NavigationController;
class WebView;
} // namespace ui

// A screen showing one web page. Only http and https pages are shown: links
// from posts and banners come from other users, and any other scheme could
// reach the application's bridges or local files.
class ZQCWebViewController : public ui::ViewController {
public:
    // Nothing for an address that is not an http or https URL.
    static std::shared_ptr<ZQCWebViewController> create(std::string url);

    // Push a new web screen; false, pushing nothing, for an address that is
    // not a web page. The game variant has no bottom tool bar and no source.
    static bool pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                      const std::string& url);
    static bool pushGameWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                          const std::string& url);

    // An absolute http or https URL.
    static bool isWebURL(std::string_view url);

    const std::string& url() const { return url_; }
    bool showsBottomBar() const { return showsBottomBar_; }
    bool isGameURL() const { return isGameURL_; }
    // The page's view, once the screen's view is loaded.
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

    void loadView() override;

protected:
    explicit ZQCWebViewController(std::string url) : url_(std::move(url)) {}

private:
    std::string url_;
    bool showsBottomBar_ = true;
    bool isGameURL_ = false;
    std::shared_ptr<ui::WebView> webView_;
};
