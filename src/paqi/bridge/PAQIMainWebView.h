#pragma once

#include "paqi/bridge/PAQIMainWebViewDelegate.h"
#include "paqi/bridge/PAQIWebView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PAQILoginPlugin;

// The passport view host screens show: pages of the passport's origin come
// from the offline page cache when it has them, a finished page whose body
// is a "client" document is read as the result of a login through an
// outside account, each finished page may hand over a navigation white list,
// and every load reaches the host through PAQIMainWebViewDelegate. Each view
// carries its own login plugin.
class PAQIMainWebView final : public PAQIWebView, public PAQIWebViewDelegate {
public:
    struct NavWhiteEntry {
        std::string title;
        std::string url;
    };

    static std::shared_ptr<PAQIMainWebView> create(const ui::Rect& frame = {});

    std::shared_ptr<PAQIMainWebViewDelegate> mainWebViewDelegate() const { return mainWebViewDelegate_.lock(); }
    void setMainWebViewDelegate(std::weak_ptr<PAQIMainWebViewDelegate> delegate) {
        mainWebViewDelegate_ = std::move(delegate);
    }
    bool viewLoaded() const { return viewLoaded_; }
    bool thirdLoginSucceeded() const { return thirdLoginSucceeded_; }
    bool isLoading() const { return isLoading_; }
    bool isLoadCache() const { return isLoadCache_; }
    const std::vector<NavWhiteEntry>& navWhiteInfo() const { return navWhiteInfo_; }
    const std::shared_ptr<PAQILoginPlugin>& loginPlugin() const { return loginPlugin_; }

    void cancelAllRequest();
    void saveNavWhiteInfo(const base::Value& entries);
    bool checkInWhiteList(std::string_view url) const;
    std::optional<std::string> titleForWhiteListURL(std::string_view url) const;
    void thirdLoginFailedWithCode(int64_t code);
    static base::Error getThirdLoginFailErrorWithCode(int64_t code);

    // PAQIWebViewDelegate.
    bool paqiWebViewShouldStartLoadWithRequest(PAQIWebView& view, const ui::WebRequest& request,
                                               ui::WebViewNavigationType type) override;
    void paqiWebViewDidStartLoad(PAQIWebView& view) override;
    void paqiWebViewDidFinishLoad(PAQIWebView& view) override;
    void paqiWebViewDidFailLoadWithError(PAQIWebView& view, const base::Error& error) override;

protected:
    explicit PAQIMainWebView(const ui::Rect& frame) : PAQIWebView(frame) {}
    void setUp() override;

private:
    // The outside-account login of a finished "client" page; true when the
    // page was one whose login failed.
    bool readThirdLogin();

    bool viewLoaded_ = false;
    bool thirdLoginSucceeded_ = false;
    bool isLoading_ = false;
    bool isLoadCache_ = false;
    std::weak_ptr<PAQIMainWebViewDelegate> mainWebViewDelegate_;
    std::vector<NavWhiteEntry> navWhiteInfo_;
    std::shared_ptr<PAQILoginPlugin> loginPlugin_;
    std::optional<int64_t> failedThirdLogin_;
};
