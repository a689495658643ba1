#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/base/Value.h"
#include "platform/ui/text/TextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>

class MXPHttpRequest;
class MXPRequestResponder;
class MXPServerAPI;

namespace base {
class Notification;
class Timer;
} // namespace base

namespace ui {
class ActivityIndicatorView;
class Button;
class Image;
class ImageView;
class Label;
class NavigationBar;
class TextField;
} // namespace ui

// The picture verification-code page, presented modally for a call the
// forum server refused for want of a code. It shows the code picture, and
// sends the very call again with the typed code, the code's id and its
// signature, so the requester's block hears the new outcome; going back ends
// the call as cancelled. Main thread only.
class ZQCOldVCodeViewController : public ZQCBaseViewController, public ui::TextFieldDelegate {
public:
    static constexpr const char* kPresentNotification = "ZQCOldVCodeIsPresentNotification";
    static constexpr double kSpinnerDelay = 0.1;
    static constexpr double kResendDelay = 0.3;

    static std::shared_ptr<ZQCOldVCodeViewController> create();
    // Presents the page for a refused call, modally and animated, over
    // `over`.
    static std::shared_ptr<ZQCOldVCodeViewController> presentForCall(ui::ViewController& over,
                                                                     std::shared_ptr<MXPServerAPI> api,
                                                                     std::optional<std::string> vCodeUrl,
                                                                     std::optional<std::string> vCodeMD5);
    ~ZQCOldVCodeViewController() override;

    const std::shared_ptr<MXPServerAPI>& api() const { return api_; }
    void setApi(std::shared_ptr<MXPServerAPI> api) { api_ = std::move(api); }
    const std::optional<std::string>& vCodeUrl() const { return vCodeUrl_; }
    void setVCodeUrl(std::optional<std::string> url) { vCodeUrl_ = std::move(url); }
    const std::optional<std::string>& vCodeMD5() const { return vCodeMD5_; }
    void setVCodeMD5(std::optional<std::string> md5) { vCodeMD5_ = std::move(md5); }

    // Actions of "换一换", "发送" and the back button.
    void changeVcode();
    void send();
    void goBack();
    void refreshVcode();
    void resendRequestAndDismiss();
    void changeSendBtnState();

    const std::shared_ptr<ui::NavigationBar>& topNavigationBar() const { return topNavigationBar_; }
    const std::shared_ptr<ui::Button>& backButt() const { return backButt_; }
    const std::shared_ptr<ui::Button>& sendButt() const { return sendButt_; }
    const std::shared_ptr<ui::Button>& changeButt() const { return changeButt_; }
    const std::shared_ptr<ui::ImageView>& vCodeView() const { return vCodeView_; }
    const std::shared_ptr<ui::TextField>& vCodeInput() const { return vCodeInput_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    bool shouldChangeCharacters(ui::TextField& field, base::Utf16Range range, const std::string& replacement) override;
    bool shouldClear(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

protected:
    ZQCOldVCodeViewController() = default;

private:
    void setupUI();
    void pictureArrived(const std::shared_ptr<MXPHttpRequest>& request);
    void showPicture(std::shared_ptr<const ui::Image> picture);

    std::shared_ptr<MXPServerAPI> api_;
    std::optional<std::string> vCodeUrl_;
    std::optional<std::string> vCodeMD5_;

    std::shared_ptr<ui::NavigationBar> topNavigationBar_;
    std::shared_ptr<ui::Button> backButt_;
    std::shared_ptr<ui::Button> sendButt_;
    std::shared_ptr<ui::ImageView> topBgView_;
    std::shared_ptr<ui::ImageView> bottomBgView_;
    std::shared_ptr<ui::Label> vcodeLabel_;
    std::shared_ptr<ui::ImageView> vCodeView_;
    std::shared_ptr<ui::Button> changeButt_;
    std::shared_ptr<ui::Label> bottomLabel_;
    std::shared_ptr<ui::TextField> vCodeInput_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::shared_ptr<base::Timer> spinnerTimer_;
    std::shared_ptr<MXPRequestResponder> pictureResponder_;
};
