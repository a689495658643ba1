#pragma once

#include "app/uifoundation/ZQCCannotAccessInternetTipDelegate.h"
#include "app/uifoundation/ZQCEmotionPromptViewDelegate.h"

#include "platform/ui/application/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class MXPMessageListener;
class MXPMessageRule;
class MXPMessageTaskConfig;
class MXPRequestMessage;
class MXPResponsedMessage;
class ZQCCannotAccessInternetTip;
class ZQCEmotionPromptView;

namespace ui {
class NavigationController;
class View;
} // namespace ui

// The base of every screen of the application.
//
// A screen has an owner tag on the message bus, taken when it is made; the
// requests it sends and the listeners it adds through these operations carry
// that tag unless they already have one, and its destruction removes every
// listener with it, so a screen's listeners never outlive it:
//
//   addListener(std::make_shared<MXPCustomMessageListener>(3001013,
//       [weak = base::weakFrom(*this)](const auto& answer) { ... }));
//
// The no-network tip and the empty-state hint are made on first need with
// the screen as their delegate. Screens show the hint by answering the
// ZQCEmotionPromptViewDelegate operations (or by pointing epDelegate
// elsewhere) and calling createEmotionPromptView() once, then
// showEmotionPromptView() whenever they have nothing to show.
//
// Portrait only, never rotating; content starts below the bars.
class ZQCBaseViewController : public ui::ViewController,
                              public ZQCCannotAccessInternetTipDelegate,
                              public ZQCEmotionPromptViewDelegate {
public:
    static std::shared_ptr<ZQCBaseViewController> create();
    ~ZQCBaseViewController() override;

    int64_t messageTag() const { return messageTag_; }
    // Whether the platform back-swipe may start while this screen is on top.
    bool slideBackEnabled() const { return slideBackEnabled_; }
    void setSlideBackEnabled(bool enabled) { slideBackEnabled_ = enabled; }

    // The title goes into the navigation bar, not into title(): a screen
    // inside the tab bar titles the tab bar's bar with a white label, any
    // other screen gets the bold title item.
    void setTitle(const std::string& title);
    // Inside the tab bar the title is indented by nine spaces for a logged-in
    // user (the bar's left button takes that room).
    void setTabNavTitle(const std::string& title);

    // Navigation hooks: sent before this screen is pushed, and when a
    // back-swipe begins on it.
    virtual void willPushViewControllerWithNavigationController(const std::shared_ptr<ui::NavigationController>&,
                                                                bool /*animated*/) {}
    virtual void startSliderWithIOS7Gesture() {}

    // The no-network tip. The show operations do nothing while the network
    // is up; the empty-view form is the page form, else the bar form.
    const std::shared_ptr<ZQCCannotAccessInternetTip>& cannotAccessInternetTip() const { return tip_; }
    void createCannotAccessInternetTip();
    void showAccessInternetTipInEmptyView(bool inEmptyView);
    void showAccessInternetTipInEmptyView(bool inEmptyView, double offsetY);
    void clearAccessInternetTip();
    // Pushes the internet setup screen.
    void detailBtnClickInAccessInternetTip() override;

    // The empty-state hint, hidden until shown; showing it on a screen that
    // never created one does nothing.
    const std::shared_ptr<ZQCEmotionPromptView>& emotionPromptView() const { return emotionPromptView_; }
    std::shared_ptr<ZQCEmotionPromptViewDelegate> epDelegate() const { return epDelegate_.lock(); }
    void setEpDelegate(std::weak_ptr<ZQCEmotionPromptViewDelegate> delegate) { epDelegate_ = std::move(delegate); }
    void createEmotionPromptView();
    void showEmotionPromptView();
    void clearEmotionPromptView();

    // The message bus, stamped with messageTag(): the request or listener
    // takes the screen's tag when it has none. Null arguments do nothing.
    void sendRequestMessage(const std::shared_ptr<MXPRequestMessage>& message) const;
    std::shared_ptr<MXPResponsedMessage> runTask(const std::shared_ptr<MXPRequestMessage>& message) const;
    void addListener(const std::shared_ptr<MXPMessageListener>& listener) const;
    // Passed on to the bus as they are.
    void removeListener(const std::shared_ptr<MXPMessageListener>& listener) const;
    void cancelRequestMessage(const std::shared_ptr<MXPRequestMessage>& message) const;
    void cancelRequestMessagesByCmd(int64_t cmd) const;
    void cancelRequestMessagesByTag(int64_t tag) const;
    void addRule(const std::shared_ptr<MXPMessageRule>& rule) const;
    void removeRule(const std::shared_ptr<MXPMessageRule>& rule) const;
    void registerTaskConfig(const std::shared_ptr<MXPMessageTaskConfig>& config) const;
    void unregisterTaskConfig(const std::shared_ptr<MXPMessageTaskConfig>& config) const;
    void unregisterTaskConfigByCmd(int64_t cmd) const;

    // For screens a user may not see without an account: asks the shell for
    // the login page unless someone is logged in (or, when visitors are
    // allowed, the user browses as a visitor).
    void forceLogin() const;
    void checkAndForceLogin(bool allowVisitor) const;

    // Disables the marked gesture recognisers of the view's subtree (not the
    // view's own) and takes this screen off its controls' targets, so views
    // that outlive the screen never call into it.
    void removeActionTarget(ui::View& view) const;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;

protected:
    ZQCBaseViewController();

    // Gives the view the skin's plain background: a screen's view is clear
    // by default, and a screen with nothing in it yet would let the side
    // menu behind the tab bar show through.
    void showContentBackground();

private:
    int64_t messageTag_;
    bool slideBackEnabled_ = true;
    std::shared_ptr<ZQCCannotAccessInternetTip> tip_;
    std::shared_ptr<ZQCEmotionPromptView> emotionPromptView_;
    std::weak_ptr<ZQCEmotionPromptViewDelegate> epDelegate_;
};
