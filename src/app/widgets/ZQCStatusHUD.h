#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class ZQCFrsLikeToastView;
class ZQCFrsToastView;
class ZQCFrsUpToastView;
class ZQCSendThreadToastView;

namespace ui {
class Window;
} // namespace ui

// The host of the forum toasts (sign-in with its level-up, like title,
// thread sent): a small dark panel that pops up in the middle of the screen
// in a window of its own, which takes no touches, and leaves by itself about
// 1.9 s later (3.1 s with a level-up). At most one host exists; it is made for
// a toast and destroyed when the toast ends.
//
// A sign-in or like toast asked for while another is pending waits in a list
// worked off one after another; any toast that starts while a host is on
// screen waits 1.5 s more than the last one that did. Main thread only.
class ZQCStatusHUD : public ui::View {
public:
    static constexpr double kPanelWidth = 140;
    static constexpr double kPanelHeight = 100;
    static constexpr float kWaitStep = 1.5f;

    // Queued in the pending list.
    static void showFrsToastWithUserEnable(bool userEnable, const base::Value& info);
    static void showFrsLikeToastWithUserEnable(bool userEnable, const std::string& title);
    // Not queued: at once, or after the growing wait while a host is shown.
    static void showSendThreadSuccessToastWithUserEnable(bool userEnable, const base::Value& info);
    static void showFrsUpToastWithUserEnable(bool userEnable, const base::Value& info);

    // The host on screen, made when there is none.
    static std::shared_ptr<ZQCStatusHUD> sharedView();
    static bool isShowing();
    // Ends the toast on screen at once, without animation, and starts the next
    // pending one.
    static void dismiss();
    // Appends to the pending list; the first of a new list starts at once.
    static void addOperation(std::function<void()> operation);
    static size_t pendingOperationCount();
    static float extraDelay();
    // Drops the host, the pending list and every start still waiting.
    static void resetForTesting();

    const std::shared_ptr<ui::Window>& overlayWindow() const { return overlayWindow_; }
    const std::shared_ptr<ui::View>& hudFrsView() const { return hudFrsView_; }
    const std::shared_ptr<ZQCFrsToastView>& frsToastView() const { return frsToastView_; }
    const std::shared_ptr<ZQCFrsUpToastView>& frsUpToastView() const { return frsUpToastView_; }
    const std::shared_ptr<ZQCFrsLikeToastView>& likeToastView() const { return likeToastView_; }
    const std::shared_ptr<ZQCSendThreadToastView>& sendThreadToastView() const { return sendThreadToastView_; }

protected:
    ZQCStatusHUD();

private:
    using HostShow = std::function<void(ZQCStatusHUD&)>;
    // Shows at once when no host exists, else after the growing wait.
    static void start(HostShow show);

    void showFrsToast(bool userEnable, const base::Value& info);
    void showFrsLikeToast(bool userEnable, const std::string& title);
    void showSendThreadSuccessToast(bool userEnable, const base::Value& info);
    void showFrsUpToast(bool userEnable, const base::Value& info);
    void build();
    // Shows the window and pops the panel up after 0.1 s.
    void present(bool userEnable, bool signIn);
    void registerNotifications();
    void positionHUD();
    void prompt(bool signIn);
    void newFrsToastFinished();
    void showAnimationFinished(double wait);
    // One step of the panel's animation; `then` runs only while this host is
    // still the one on screen, so a chain of an ended toast never touches a
    // later one.
    void animatePanel(double duration, double delay, uint32_t options, std::function<void()> changes,
                      std::function<void()> then);
    bool isCurrent() const;
    void takeDown();

    std::shared_ptr<ui::Window> overlayWindow_;
    std::shared_ptr<ui::View> hudFrsView_;
    std::shared_ptr<ZQCFrsToastView> frsToastView_;
    std::shared_ptr<ZQCFrsUpToastView> frsUpToastView_;
    std::shared_ptr<ZQCFrsLikeToastView> likeToastView_;
    std::shared_ptr<ZQCSendThreadToastView> sendThreadToastView_;
};
