#pragma once

#include "platform/ui/application/ViewController.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ui {
class ImageView;
class Window;
} // namespace ui

// Shows a caller's view as a popup with depth: the screen behind shrinks to
// 90 % with curved corners under a half-black cover (optionally blurred),
// and the view pops up in the middle or slides up from the bottom. A tap on
// the bare cover closes it. While shown it is the window's root screen (the
// window its only owner); closing gives the window its earlier root back.
// Main thread only.
//
// It derives from the platform's screen rather than the application's base
// screen, which lives in an area above the widgets; it needs none of the base
// screen's behaviour but its portrait-only answers, which it gives itself.
class ZQCDepthModalViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kSendReplayFinishNotification = "kZQCSendReplayFinishNotification";
    // 0 grows into place from 80 %, 1 shrinks into place from 150 %, any
    // other appears as it is.
    enum PopupAnimationStyle : int32_t { kPopupGrow = 0, kPopupShrink = 1 };
    // 0 in the middle; any other value at the bottom edge.
    enum ModalPosition : int32_t { kPositionMiddle = 0, kPositionBottom = 1 };
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kContentScale = 0.9;
    static constexpr double kBlurAmount = 0.2;
    // Left uncovered (and untappable) at the top: the status bar.
    static constexpr double kStatusBarHeight = 20;

    // In the middle, growing, blurred, on black.
    static void presentView(const std::shared_ptr<ui::View>& view);
    static void presentView(const std::shared_ptr<ui::View>& view, const std::optional<ui::Color>& backgroundColor,
                            int32_t popupAnimationStyle, bool blur, int32_t modalPosition);
    // Shrinks `controller` (or the screen it presents) instead of the window's
    // whole content, and puts its view back where it was afterwards.
    static void presentView(const std::shared_ptr<ui::View>& view,
                            const std::shared_ptr<ui::ViewController>& controller,
                            const std::optional<ui::Color>& backgroundColor, int32_t popupAnimationStyle, bool blur,
                            int32_t modalPosition);
    // Closes the popup the window shows, if any.
    static void dismiss();
    // The popup the window shows now, if any.
    static std::shared_ptr<ZQCDepthModalViewController> current();
    // The side of the box blur for an amount: amount × 40 pixels (20 outside
    // 0 to 1), made odd.
    static int blurKernelForAmount(double amount);

    const std::shared_ptr<ui::ViewController>& rootViewController() const { return rootViewController_; }
    const std::shared_ptr<ui::ViewController>& windowsRootViewController() const { return windowsRootViewController_; }
    const std::shared_ptr<ui::View>& coverView() const { return coverView_; }
    const std::shared_ptr<ui::View>& popupView() const { return popupView_; }
    const std::shared_ptr<ui::View>& presentView() const { return presentView_; }
    const std::shared_ptr<ui::ImageView>& blurView() const { return blurView_; }
    const ui::AffineTransform& initialPopupTransform() const { return initialPopupTransform_; }
    bool isDismissing() const { return dismissing_; }

    // Closes this popup; a second call while it closes does nothing.
    void dismissPopup();
    // A tap on the cover: tells the composers' listeners, then closes.
    void handleCloseAction();

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    bool shouldAutorotate() const override { return false; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    void loadView() override;

protected:
    ZQCDepthModalViewController() = default;

private:
    static std::shared_ptr<ZQCDepthModalViewController> make();
    static std::shared_ptr<ui::Window> popupWindow();
    // `hostController` is null for the window's whole content.
    void present(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::ViewController>& hostController,
                 const std::optional<ui::Color>& backgroundColor, int32_t popupAnimationStyle, bool blur,
                 int32_t modalPosition);
    void animatePopupWithStyle(int32_t style);
    void animatePresent(const std::shared_ptr<ui::View>& view, double lift);
    void restoreRootViewController();

    std::shared_ptr<ui::ViewController> rootViewController_;
    std::shared_ptr<ui::ViewController> windowsRootViewController_;
    std::shared_ptr<ui::View> coverView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::View> presentView_;
    ui::AffineTransform initialPopupTransform_;
    std::shared_ptr<ui::ImageView> blurView_;
    std::weak_ptr<ui::View> viewControllerParentView_;
    ui::Rect oriViewRect_;
    std::weak_ptr<ui::Window> window_;
    bool dismissing_ = false;
};
