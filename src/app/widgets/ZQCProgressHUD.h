#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace base {
class Notification;
class ObserverToken;
class Timer;
} // namespace base
class ZQCProgressHUDRing;
class ZQCSpinningCircle;

namespace ui {
class Image;
class ImageView;
class Label;
} // namespace ui

// The one heads-up display of the process: a spinner that says something is
// under way, or a toast (an icon and a short text) that goes away by itself,
// optionally over a mask that keeps touches from the screen below. Every
// operation is a class operation on the shared view. Main thread only.
//
// A show with a tag is dismissed only by a dismissal with the same tag, or
// replaced by a toast. Every spinner show raises the activity count that
// popActivity() lowers; the count never goes below zero.
class ZQCProgressHUD : public ui::View {
public:
    enum MaskType : uint64_t { kMaskNone = 1, kMaskClear = 2, kMaskBlack = 3, kMaskGradient = 4 };
    // What the HUD shows, for callers and tests that ask.
    enum class Kind { Hidden, Spinner, Progress, Error, Attention, Success, Image };
    struct Status {
        Kind kind = Kind::Hidden;
        std::string text;
        // The skin key of an image toast's picture.
        std::string imageKey;
    };

    static constexpr const char* kDidReceiveTouchEventNotification = "ZQCProgressHUDDidReceiveTouchEventNotification";
    static constexpr double kDefaultToastDuration = 1;
    static constexpr double kFadeDuration = 0.15;
    static constexpr double kRingRadius = 14;
    static constexpr double kRingLineWidth = 6;

    static const std::shared_ptr<ZQCProgressHUD>& sharedView();
    // Drops the shared view, its timer and its windows' overlay, and the
    // forum toasts' host.
    static void resetForTesting();

    static void show();
    static void showWithStatus(const std::string& status);
    static void showWithMaskType(uint64_t maskType);
    static void showWithMaskType(uint64_t maskType, const std::string& progressTag);
    static void showWithStatus(const std::string& status, uint64_t maskType);
    // On a hidden HUD, dismissed after `seconds`; a visible one only changes.
    static void showWithStatus(const std::string& status, uint64_t maskType, double seconds);
    static void showProgress(float progress);
    static void showProgress(float progress, const std::string& status);
    static void showProgress(float progress, const std::string& status, uint64_t maskType);
    static void showSuccessWithStatus(const std::string& status);
    static void showSuccessWithStatus(const std::string& status, double seconds);
    // Nothing for an empty text.
    static void showErrorWithStatus(const std::string& status);
    static void showErrorWithStatus(const std::string& status, double seconds);
    static void showAttentionWithStatus(const std::string& status);
    static void showAttentionWithStatus(const std::string& status, double seconds);
    static void showImage(std::shared_ptr<const ui::Image> image, const std::string& status);
    static void showImage(std::shared_ptr<const ui::Image> image, const std::string& status, double seconds);
    // A toast with the skin picture of `imageKey`.
    static void showImage(const std::string& imageKey, const std::string& status);
    // One spinner show is over; the last one dismisses.
    static void popActivity();
    static void dismiss();
    static void dismissWithTag(const std::string& tag);
    static bool isVisible();
    static const Status& current();

    // The forum toasts, shown by the toast host (ZQCStatusHUD).
    static void showFrsToastWithUserEnable(bool userEnable, const base::Value& info);
    static void showFrsUpToastWithUserEnable(bool userEnable, const base::Value& info);
    static void showFrsLikeToastWithUserEnable(bool userEnable, const std::string& title);
    static void showSendThreadSuccessToastWithUserEnable(bool userEnable, const base::Value& info);

    const std::string& progressTag() const { return progressTag_; }
    uint64_t maskType() const { return maskType_; }
    uint64_t activityCount() const { return activityCount_; }
    double progress() const { return progress_; }
    const std::shared_ptr<base::Timer>& fadeOutTimer() const { return fadeOutTimer_; }
    const std::shared_ptr<ui::View>& overlayView();
    const std::shared_ptr<ui::View>& hudView();
    const std::shared_ptr<ui::Label>& stringLabel();
    const std::shared_ptr<ui::ImageView>& imageView();
    const std::shared_ptr<ZQCSpinningCircle>& activityIndicator();
    // The progress rings, made on first use and dropped when a spinner or a
    // toast takes the panel.
    const std::shared_ptr<ZQCProgressHUDRing>& ringLayer();
    const std::shared_ptr<ZQCProgressHUDRing>& backgroundRingLayer();
    bool hasRings() const { return ringLayer_ != nullptr; }
    // The height of the keyboard on screen; 0 without one.
    double visibleKeyboardHeight() const;

    // The panel's size and its parts' places for the text now shown.
    void updatePosition();
    // Places the panel 45 % down the height the keyboard leaves (plus twice
    // the status bar's height while a keyboard shows), turned for the
    // status bar's orientation; with a keyboard notification it moves over
    // the keyboard's animation time.
    void positionHUD(const base::Notification* notification);
    // The panel's centre and turn for a screen, a keyboard height and an
    // orientation (1 to 4).
    struct Placement {
        ui::Point center;
        double angle = 0;
    };
    static Placement placement(ui::Size screen, double statusBarHeight, double keyboardHeight, int orientation);
    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    ZQCProgressHUD();

private:
    void showProgress(float progress, const std::string& status, uint64_t maskType, const std::string& tag,
                      double duration);
    void showImage(std::shared_ptr<const ui::Image> image, const std::string& status, double duration, Status record);
    void dismissInstance(const std::string& tag, bool tagged);
    void finishDismissal();
    void setFadeOutTimer(double seconds);
    void attachOverlay();
    void registerNotifications();
    void moveToPoint(ui::Point point, double angle);
    void cancelRingLayerAnimation();

    std::string progressTag_;
    uint64_t maskType_ = kMaskNone;
    uint64_t activityCount_ = 0;
    double progress_ = -1;
    Status status_;
    std::shared_ptr<base::Timer> fadeOutTimer_;
    std::shared_ptr<ui::View> overlayView_;
    std::shared_ptr<ui::View> hudView_;
    std::shared_ptr<ui::Label> stringLabel_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ZQCSpinningCircle> activityIndicator_;
    std::shared_ptr<ZQCProgressHUDRing> ringLayer_;
    std::shared_ptr<ZQCProgressHUDRing> backgroundRingLayer_;
    std::shared_ptr<base::ObserverToken> foregroundObserver_;
    // Keyboard and orientation changes, followed while the HUD shows.
    std::vector<std::shared_ptr<base::ObserverToken>> positionObservers_;
};
