#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

class MXPLabel;
class ZQCForceLoginHost;

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class NavigationController;
} // namespace ui

// The full-screen page put in front of the user whenever a logged-in user is
// needed and there is none: "登录" and "注册" open the passport's pages,
// "随便看看" browses as a visitor. It hides the navigation bar and the side
// menu while it shows and leaves by itself 0.8 s after a login. In share-login
// mode a waiting prompt takes the place of the two buttons.
class ZQCForceLoginViewController final : public ZQCBaseViewController {
public:
    static constexpr const char* kLoginTitle = "登录";
    static constexpr const char* kRegisterTitle = "注册";
    static constexpr const char* kVisitorTitle = "随便看看";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kShareLoginLeft = "以";
    static constexpr const char* kShareLoginRight = "帐号自动登录中...";
    static constexpr int64_t kLikedForumsRefreshCommand = 3001010;
    static constexpr int kFeaturedTab = 1;
    static constexpr double kPopOutDelay = 0.8;
    static constexpr double kIntroDelay = 0.1;
    static constexpr const char* kIntroVersion = "6.8.0.1";

    static std::shared_ptr<ZQCForceLoginViewController> create();
    // The application around the page; held weakly.
    static void setHost(std::weak_ptr<ZQCForceLoginHost> host);

    // Pushes a page onto `navigation`, unless it is absent or its top page is
    // already a forced login page; nothing is pushed twice in a row.
    static void showForceLoginWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                       bool animated);
    static void showShareLoginWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                       bool animated);
    static void showForceLoginWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                       bool animated, bool showShareLogin);
    // Clears member pages from under the page on the main navigation
    // controller: when one is there, only the tab bar and forced login
    // pages stay.
    static void afterForceLoginAppear();
    // Whether the intro overlay is due after a login for this stored marker.
    static bool isIntroDue(const std::optional<std::string>& isFirstShowIntro);

    void setNaviController(const std::shared_ptr<ui::NavigationController>& navigation) {
        naviController_ = navigation;
    }
    void setShowShareLogin(bool show) { showShareLogin_ = show; }
    bool showShareLogin() const { return showShareLogin_; }

    void zqcShareLoginFinishedWithSuccessState(bool success);
    // Shows the navigation bar again and pops to the root, not animated.
    void popOut();

    void onLoginButtonPressed();
    void onRegisterButtonPressed();
    void onVisitButtonPressed();
    void onCancelShareLoginBtnPressed();

    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
    const std::shared_ptr<ui::Button>& registerButton() const { return registerButton_; }
    const std::shared_ptr<ui::Button>& visitorButton() const { return visitorButton_; }
    const std::shared_ptr<ui::Button>& cancelShareLoginButton() const { return btnCancelShareLogin_; }
    // The key of the background picture for this device.
    static std::string backgroundImageKey();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    ZQCForceLoginViewController() = default;
    void handleAccoutInfoUpdatingNotification();
    void showIntroView();
    void buildShareLoginView();
    void stopShareLogin();
    void layoutButtons();

    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Button> loginButton_;
    std::shared_ptr<ui::Button> registerButton_;
    std::shared_ptr<ui::Button> visitorButton_;
    std::weak_ptr<ui::NavigationController> naviController_;
    std::shared_ptr<ui::Button> btnCancelShareLogin_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
    std::shared_ptr<MXPLabel> labelShareLoginLeft_;
    std::shared_ptr<MXPLabel> labelShareLoginCenter_;
    std::shared_ptr<MXPLabel> labelShareLoginRight_;
    bool showShareLogin_ = false;
};
