#pragma once

#include "app/media/ZQCWebImageManager.h"
#include "app/share/ShareContent.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"
#include "app/uifoundation/ZQCWebLinkHandler.h"
#include "app/widgets/ZQCNoDataView.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/web/WebViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class Notification;
class Timer;
} // namespace base

namespace ui {
class BarButtonItem;
class Button;
class NavigationController;
class View;
class WebView;
} // namespace ui

class ZQCDragButton;

// The in-app web page: one web view under the navigation bar. The page's own
// links go to the application's link router (ZQCWebLinkHandler) so that
// forum, thread and chat links open native screens; the service's pages get
// the client version and the user's ticket cookie; the title follows the
// page; a failed load shows the no-data page with a reload button.
//
// Game pages (address flag "zqgametype=1" or the game push) have no
// swipe-back, a refresh button, may run full screen and in landscape, and
// speak to the client over the script bridge ("zqjsbridge://message#<JSON>");
// their share data lives in ZQCH5GameModel.
//
// Pages outside the service's domains are shown, but never drive native
// screens, never talk over the bridge and never see a ticket.
class ZQCWebViewController : public ZQCSlideBackViewController,
                             public ui::WebViewDelegate,
                             public ZQCNoDataViewButtonDelegate,
                             public ZQCWebImageManagerDelegate,
                             public ui::ActionSheetDelegate {
public:
    // Page actions a caller allows for the action sheet.
    enum AvailableAction : unsigned { kOpenInSafari = 1, kCopyLink = 4, kOpenInChrome = 8 };

    static constexpr const char* kReturnLastNotification = "ZQCWebViewControllerReturnLastNotiFacation";
    static constexpr const char* kGameShareUpdateNotification = "ZQCGameShareUpdateNotification";
    static constexpr const char* kDefaultTitle = "NuvexZequa";
    static constexpr const char* kLoadFailedHint = "网络出错,请重新刷新页面";
    static constexpr const char* kLoadFailedToast = "网络地址无效或者网络链接失败!";
    static constexpr const char* kShareFailedToast = "分享失败，请检查网络设置";
    static constexpr size_t kTicketCookieLength = 192;

    static std::shared_ptr<ZQCWebViewController> create();
    // A screen for `url` as given (no URL check); callers push it themselves.
    // Nothing for an address that is not an http or https URL.
    static std::shared_ptr<ZQCWebViewController> create(std::string url);
    ~ZQCWebViewController() override;

    // Push a new web screen; false, pushing nothing, without a navigation
    // controller or for an address that is not a web page. The address goes
    // through the URL check first.
    static bool pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                      const std::string& url, bool showBottomBar,
                                      const std::shared_ptr<ui::ViewController>& source, bool isGameUrl);
    static bool pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                      const std::string& url, bool showBottomBar);
    static bool pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                      const std::string& url, const std::shared_ptr<ui::ViewController>& source);
    static bool pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                      const std::string& url);
    static bool pushGameWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                          const std::string& url);
    // Presents the screen in a navigation controller of its own.
    static bool presentWebViewController(const std::shared_ptr<ui::ViewController>& presenter,
                                         const std::string& url, bool showBottomBar = true);

    // An absolute http or https URL.
    static bool isWebURL(std::string_view url);

    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    // The page's view, once the screen's view is loaded.
    const std::shared_ptr<ui::WebView>& webView() const { return webview_; }
    const std::string& shareTitle() const { return shareTitle_; }
    unsigned availableActions() const { return availableActions_; }
    void setAvailableActions(unsigned actions) { availableActions_ = actions; }
    bool hiddenToolBar() const { return hiddenToolBar_; }
    bool showsBottomBar() const { return !hiddenToolBar_; }
    bool isPresentViewController() const { return isPresentViewController_; }
    std::shared_ptr<ui::ViewController> fromViewController() const { return fromViewController_.lock(); }
    bool isGameURL() const { return isGameUrl_; }
    bool showScreenLandscape() const { return showScreenLandscape_; }
    bool showScreenFull() const { return showScreenFull_; }
    const std::shared_ptr<ZQCNoDataView>& nodataHintView() const { return nodataHintView_; }
    const std::shared_ptr<ui::Button>& popButton() const { return popButton_; }
    const std::shared_ptr<ui::Button>& refreshGameButton() const { return refreshGameButton_; }
    const std::shared_ptr<ZQCDragButton>& dragButton() const { return dragButton_; }
    const std::shared_ptr<ui::View>& floatMenuView() const { return floatMenuView_; }
    const std::shared_ptr<ui::View>& mistyView() const { return mistyView_; }
    const std::shared_ptr<const ui::Image>& gameImage() const { return gameImage_; }
    bool cookieSeted() const { return cookieSeted_; }

    // Loads an address in the web view; text that is not a URL is ignored.
    virtual void loadURL(std::string_view address);
    void refresh();
    void clickNoDataViewButton() override { refresh(); }
    void goBack();
    void goForward();
    void stop();

    virtual void returnLastView();
    void returnLastViewOrWebView();
    void dismissOrReturnWebViewController();
    void dismissWebViewController();

    // Page controls for a container that shows them, made on first use.
    const std::shared_ptr<ui::BarButtonItem>& backBarButtonItem();
    const std::shared_ptr<ui::BarButtonItem>& forwardBarButtonItem();
    const std::shared_ptr<ui::BarButtonItem>& refreshBarButtonItem();
    const std::shared_ptr<ui::BarButtonItem>& stopBarButtonItem();
    const std::shared_ptr<ui::BarButtonItem>& actionBarButtonItem();
    // Shows the page-action sheet (copy, open outside), unless one is shown.
    void actionButtonClicked();
    const std::shared_ptr<ui::ActionSheet>& pageActionSheet() const { return pageActionSheet_; }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

    // Whether the page shown is a live page ("zqlive=1").
    bool isLiveURL(std::string_view address) const;
    void updateScreenState();

    // The share sheet's content for a share type, and the in-app card.
    virtual ShareContent contentForType(int shareType);
    virtual ZQCForumShareContent createForumShareContentWithType(int type);
    // The in-app card was sent; logs the game statistics.
    void sendForumShareContent(const ZQCForumShareContent& content);

    // Game pages.
    void refreshGame();
    void addRefreshAnimation();
    void removeRefreshAnimation();
    void showDragButton(bool show);
    void dragShow();
    void dragButtonClick();
    void buttonClicked(int item);
    void gameContinue();
    void shareGame();
    void showShareStatus(const base::Notification& notification);
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override;

    // The navigation decision; public for the passport screen's web view.
    bool webViewShouldStartLoadWithRequest(ui::WebView& view, const ui::WebRequest& request,
                                           ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView& view) override;
    void webViewDidFailLoadWithError(ui::WebView& view, const base::Error& error) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;

protected:
    ZQCWebViewController();
    // Every web page screen hears the chats' game share answers.
    void observeGameShareUpdates();

    // The web view's current address, or "".
    std::string currentAddress() const;
    // Makes `view` the page's view (the passport screen brings its own).
    void setWebView(std::shared_ptr<ui::WebView> view);
    void setNavigationTitle(const std::string& title);
    void setShareTitle(std::string title) { shareTitle_ = std::move(title); }
    // Plain-page share content, for the passport screen too.
    ShareContent plainContentForType();
    ZQCForumShareContent plainForumShareContent(int type);

private:
    static std::shared_ptr<ZQCWebViewController> makeScreen(const std::string& url, bool showBottomBar);
    void buildNavigationBar();
    // Bridge messages and script-scheme addresses; true when handled here.
    bool handleBridgeRequest(const ui::WebRequest& request);
    // The link router and the share links, asked for pages of the service
    // only; true when the address was taken over.
    bool handleRoutedRequest(const std::string& address);
    // Adds the Referer, the client version and the ticket cookie; true when a
    // rewritten copy was loaded in place of the request.
    bool rewriteRequest(const ui::WebRequest& request);
    void setTicketCookieFor(const std::string& address);
    void startShareLinkDownload(ZQCWebShareLink link);
    void applyMetaTags();
    void applyOrientation(bool landscape);
    void startDragTimer();
    void stopDragTimer();

    std::string url_;
    std::shared_ptr<ui::WebView> webview_;
    std::string shareTitle_;
    unsigned availableActions_ = 0;
    bool hiddenToolBar_ = false;
    bool isPresentViewController_ = false;
    std::weak_ptr<ui::ViewController> fromViewController_;
    bool isGameUrl_ = false;
    bool showScreenLandscape_ = false;
    bool showScreenFull_ = false;
    bool cookieSeted_ = false;
    std::shared_ptr<ZQCNoDataView> nodataHintView_;
    std::shared_ptr<ui::Button> popButton_;
    std::shared_ptr<ui::Button> refreshGameButton_;
    std::shared_ptr<ZQCDragButton> dragButton_;
    std::shared_ptr<base::Timer> dragShowTimer_;
    std::shared_ptr<ui::View> mistyView_;
    std::shared_ptr<ui::View> floatMenuView_;
    std::shared_ptr<const ui::Image> gameImage_;
    std::shared_ptr<ui::BarButtonItem> backBarButtonItem_;
    std::shared_ptr<ui::BarButtonItem> forwardBarButtonItem_;
    std::shared_ptr<ui::BarButtonItem> refreshBarButtonItem_;
    std::shared_ptr<ui::BarButtonItem> stopBarButtonItem_;
    std::shared_ptr<ui::BarButtonItem> actionBarButtonItem_;
    std::shared_ptr<ui::ActionSheet> pageActionSheet_;
    // The picture load of the share link a page asked for.
    std::shared_ptr<ZQCWebImageManagerDelegate> shareLinkLoad_;
};
