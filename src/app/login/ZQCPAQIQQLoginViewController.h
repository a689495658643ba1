#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include "paqi/bridge/PAQIMainWebViewDelegate.h"

#include <memory>

class PAQIMainWebView;

namespace ui {
class NavigationController;
}

// The passport's QQ login page, pushed when a login page's QQ plugin asks for
// it. It has no plugins; a page that fails to load gives way to the
// network-error hint, whose button loads it again. A new social-account user
// leaves it for the confirmation page, which takes its place in the stack.
class ZQCPAQIQQLoginViewController final : public ZQCBaseViewController, public PAQIMainWebViewDelegate {
public:
    static constexpr const char* kTitle = "QQ登录";
    static constexpr const char* kHintTitle = "网络错误";
    static constexpr const char* kHintButtonTitle = "重新加载";
    static constexpr const char* kHintImageKey = "emotion06";

    static std::shared_ptr<ZQCPAQIQQLoginViewController> create();
    // Pushes a new QQ page, animated, and returns it; nothing without a
    // navigation controller.
    static std::shared_ptr<ZQCPAQIQQLoginViewController>
    pushQQLoginViewController(const std::shared_ptr<ui::NavigationController>& navigation);
    ~ZQCPAQIQQLoginViewController() override;

    const std::shared_ptr<PAQIMainWebView>& mainWebView() const { return mainWebView_; }

    // Shows the spinner and loads the passport's QQ login address.
    void refresh();

    bool paqiWebViewMainViewShouldStartLoadWithRequest(PAQIMainWebView& view, const ui::WebRequest& request,
                                                       ui::WebViewNavigationType type) override;
    void paqiWebViewDidFinishLoadFromNetwork(PAQIMainWebView& view) override;
    void paqiWebViewDidFailLoadFromNetWorkWithError(PAQIMainWebView& view, const base::Error& error) override;

    std::optional<unsigned> emotionPromptStyle() override { return 1; }
    std::shared_ptr<const ui::Image> emotionPromptImage() override;
    std::optional<std::string> hintTitleText() override { return std::string(kHintTitle); }
    std::optional<std::string> hintButtonTitleText() override { return std::string(kHintButtonTitle); }
    void handleHintButtonClicked() override { refresh(); }

    void viewDidLoad() override;

private:
    ZQCPAQIQQLoginViewController() = default;
    void observe();
    void onThirdLogin(const std::shared_ptr<void>& object);

    std::shared_ptr<PAQIMainWebView> mainWebView_;
};
