#pragma once

#include "platform/ui/view/View.h"
#include "platform/ui/web/WebViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class MXPServerAPI;

namespace ui {
class ActivityIndicatorView;
class Button;
class WebView;
} // namespace ui

// The grid captcha panel laid over the window for a call the forum server
// refused with a code of type 4. Its lower part shows the forum server's
// captcha page; confirming asks the page for the answer and sends the call
// again under the panel's own block, so a wrong answer reloads the grid
// while the requester waits. The requester hears the accepted outcome, or a
// cancelled call when the user closes the panel; while a re-send runs,
// closing cancels it, so the requester hears exactly one outcome.
// Main thread only.
class ZQCCodeView : public ui::View, public ui::WebViewDelegate {
public:
    static constexpr const char* kPagePath = "/c/f/anti/gridcaptchaios";
    static constexpr const char* kSendReplayFinishNotification = "kZQCSendReplayFinishNotification";
    static constexpr double kResendDelay = 0.3;
    static constexpr double kFailureToastSeconds = 1;

    // Builds the panel and starts loading the page.
    static std::shared_ptr<ZQCCodeView> create(const ui::Rect& frame);
    // A full-screen panel over `window` for a refused call, on black at
    // half opacity.
    static std::shared_ptr<ZQCCodeView> showForCall(ui::View& window, std::shared_ptr<MXPServerAPI> api,
                                                    std::optional<std::string> vCodeUrl,
                                                    std::optional<std::string> vCodeMD5);
    ~ZQCCodeView() override;

    const std::shared_ptr<MXPServerAPI>& api() const { return api_; }
    void setApi(std::shared_ptr<MXPServerAPI> api) { api_ = std::move(api); }
    const std::optional<std::string>& vCodeUrl() const { return vCodeUrl_; }
    void setVCodeUrl(std::optional<std::string> url) { vCodeUrl_ = std::move(url); }
    const std::optional<std::string>& vCodeMD5() const { return vCodeMD5_; }
    void setVCodeMD5(std::optional<std::string> md5) { vCodeMD5_ = std::move(md5); }

    // The confirm and close buttons.
    void sendMessage();
    void dismiss();
    // Closes the panel: the opener removes it on this notification.
    void jsCancelVcode();
    // Bridge commands: the page function receives the picture address.
    void jsGetVcodeImageUrl(const std::string& function);
    void jsChangeVcode(const std::string& function);
    std::string executeJSCommand(const std::string& script);

    bool isLoading() const { return isLoading_; }
    const std::shared_ptr<ui::WebView>& vCodeWebView() const { return vCode_webView_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& spinnerView() const { return spinnerView_; }
    // The captcha page's address for this device.
    static std::string pageAddress();

    bool webViewShouldStartLoadWithRequest(ui::WebView& view, const ui::WebRequest& request,
                                           ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView& view) override;
    void webViewDidFailLoadWithError(ui::WebView& view, const base::Error& error) override;

protected:
    explicit ZQCCodeView(const ui::Rect& frame);

private:
    using Block = std::function<void(MXPServerAPI&)>;

    void build();
    void resend(const std::string& answer);
    void resendEnded(MXPServerAPI& api);
    // Who holds the call: this panel, its requester while it lives, and any
    // picture code page opened for it.
    long holders() const;

    std::shared_ptr<ui::WebView> vCode_webView_;
    std::shared_ptr<MXPServerAPI> api_;
    std::optional<std::string> vCodeUrl_;
    std::optional<std::string> vCodeMD5_;
    std::shared_ptr<ui::ActivityIndicatorView> spinnerView_;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<ui::Button> closeButton_;
    bool isLoading_ = false;
    Block previousAPIBlock_;
};
