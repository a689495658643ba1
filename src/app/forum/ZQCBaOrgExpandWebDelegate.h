#pragma once

#include "platform/ui/web/WebViewDelegate.h"

#include <functional>
#include <memory>

namespace ui {
class NavigationController;
}
class ZQCBaOrgExpandDataSource;

// What the forum page does for the web view of its web tab, held by the page
// and handed to the tab's cell. The first finished load measures the page
// ("document.body.offsetHeight"), gives its row that height and asks the page
// to reload the tab; navigations go where ZQCBaOrgExpandNavigation says: the
// tab, a pushed web screen, the outside opener, or nowhere. The page hears
// when the tab's first load ends, loaded or failed, so that its loading sheet
// never outlasts the load.
class ZQCBaOrgExpandWebDelegate final : public ui::WebViewDelegate {
public:
    static constexpr const char* kFirstLoadEvent = "c10078";
    static constexpr const char* kLeaveTabEvent = "c10079";

    ZQCBaOrgExpandWebDelegate(std::weak_ptr<ZQCBaOrgExpandDataSource> dataSource,
                              std::weak_ptr<ui::NavigationController> navigation, std::function<void()> reloadTab,
                              std::function<void(bool loaded)> loadEnded = {});

    // The tab's page has finished its first load; a new tab starts over.
    bool isLoadedSucceed() const { return isLoadedSucceed_; }
    void setIsLoadedSucceed(bool loaded) { isLoadedSucceed_ = loaded; }

    bool webViewShouldStartLoadWithRequest(ui::WebView& view, const ui::WebRequest& request,
                                           ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView& view) override;
    void webViewDidFailLoadWithError(ui::WebView& view, const base::Error& error) override;

private:
    std::weak_ptr<ZQCBaOrgExpandDataSource> dataSource_;
    std::weak_ptr<ui::NavigationController> navigation_;
    std::function<void()> reloadTab_;
    std::function<void(bool loaded)> loadEnded_;
    bool isLoadedSucceed_ = false;
};
