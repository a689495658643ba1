#pragma once

#include "platform/ui/application/StatusBar.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"

#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace base {
class ObserverToken;
} // namespace base

namespace ui {
class ActivityIndicatorView;
class Button;
class Image;
class GestureRecognizer;
class ImageView;
class Label;
class TableView;
class TextView;
class View;
class Window;
} // namespace ui

// One message waiting for the status-bar strip.
struct ZQCStatusBarMessage {
    std::string MessageText;
    int32_t MessageType = 0;
    double MessageDuration = 0;
    bool MessageAnimation = true;
    bool MessageImmediate = false;
};

// Told about the strip; every operation is optional.
class ZQCStatusBarOverlayDelegate {
public:
    virtual ~ZQCStatusBarOverlayDelegate() = default;
    virtual void statusBarOverlayDidRecognizeGesture(int32_t /*messageType*/) {}
    virtual void statusBarOverlayDidHide() {}
    virtual void statusBarOverlayDidSwitchFromOldMessage(const std::optional<std::string>& /*oldMessage*/,
                                                         const std::string& /*newMessage*/) {}
    virtual void statusBarOverlayDidClearMessageQueue(const std::vector<ZQCStatusBarMessage>& /*messages*/) {}
};

// The message strip over the status bar. A post from any thread queues its
// message (the queue holds only the newest) and starts the display cycle on
// the main thread, which puts one message at a time into the bar, sliding it
// in from below or in place, gives it the look of its type (spinner, check
// mark, cross, news icon or none) and hides the bar after the message's
// duration. Texts that were replaced go to the history.
//
// A tap on the bar expands a shrunk bar, else closes a shown detail panel,
// else does what `animation` says (0 nothing, 1 shrink the bar to its right
// end, 2 drop the detail panel down), and then tells the delegate with
// `zequaMessageType`. The detail panel below the bar shows the history
// (mode 0), a detail text (mode 1) or the caller's own views (mode 2).
class ZQCStatusBarOverlay {
public:
    enum MessageType : int32_t { kActivity = 0, kFinish = 1, kError = 2, kNews = 3, kPlain = 4 };
    // The caller's tags of what the shown message is about.
    static constexpr int32_t kNone = 0;
    static constexpr const char* kStateShrinkedKey = "kZQCStatusBarOverlayStateShrinked";
    static constexpr double kBarHeight = 20;
    static constexpr double kShrinkedWidth = 26;
    // The bar's dark scheme until a caller chooses: the application's status-bar colour.
    static constexpr ui::Color kDarkBarColor = ui::Color::rgba(0.15, 0.18, 0.23);
    static constexpr double kDetailHeight = 145;
    static constexpr double kHistoryRowHeight = 25;
    static constexpr const char* kHistoryCellId = "ZQCStatusBarOverlayHistoryCellID";
    enum Animation : int32_t { kAnimationNone = 0, kAnimationShrink = 1, kAnimationDetail = 2 };
    enum DetailViewMode : int32_t { kDetailHistory = 0, kDetailText = 1, kDetailCustom = 2 };

    static ZQCStatusBarOverlay& sharedInstance();

    int32_t zequaMessageType() const { return zequaMessageType_; }
    void setZequaMessageType(int32_t type) { zequaMessageType_ = type; }
    void setStatusBarDelegate(std::weak_ptr<ZQCStatusBarOverlayDelegate> delegate);
    bool hidesActivity() const { return hidesActivity_; }
    void setHidesActivity(bool hides) { hidesActivity_ = hides; }
    bool canRemoveImmediateMessagesFromQueue() const { return canRemoveImmediate_; }
    void setCanRemoveImmediateMessagesFromQueue(bool can) { canRemoveImmediate_ = can; }

    void postMessage(const std::string& message, double duration = 0, bool animated = true);
    void postImmediateMessage(const std::string& message, double duration, bool animated);
    void postFinishMessage(const std::string& message, double duration, bool animated = true);
    void postImmediateFinishMessage(const std::string& message, double duration, bool animated);
    void postErrorMessage(const std::string& message, double duration, bool animated = true);
    void postImmediateErrorMessage(const std::string& message, double duration, bool animated);
    void postNewsMessage(const std::string& message, double duration);
    void postPlainMessage(const std::string& message, double duration, bool animated = true);
    void postMessage(const std::string& message, int32_t type, double duration, bool animated, bool immediate);
    void postImmediateMessage(const std::string& message, int32_t type, double duration, bool animated);
    void postMessageDictionary(const ZQCStatusBarMessage& record);

    void hide();
    void hideTemporary();
    void show();
    double progress() const { return progress_; }
    // Clamped to 0...1; it only grows until set back to 0. Any thread.
    void setProgress(double progress);
    void clearHistory();
    void saveState() { saveStateSynchronized(true); }
    void saveStateSynchronized(bool synchronize);
    void restoreState();
    // Compares the bar's width with the shrunk width only.
    bool isShrinked() const;
    void setShrinked(bool shrinked, bool animated = false);
    const ui::Rect& smallFrame() const { return smallFrame_; }
    const ui::Rect& oldBackgroundViewFrame() const { return oldBackgroundViewFrame_; }
    int32_t animation() const { return animation_; }
    // 0 or 1 closes a shown detail panel, 2 expands a shrunk bar.
    void setAnimation(int32_t animation);

    // Out of sight when hidden, transparent or above the bar's bottom edge.
    bool isDetailViewHidden() const;
    void setDetailViewHidden(bool hidden, bool animated);
    int32_t detailViewMode() const { return detailViewMode_; }
    void setDetailViewMode(int32_t mode);
    bool isHistoryEnabled() const { return detailViewMode_ == kDetailHistory; }
    void setHistoryEnabled(bool enabled);
    const std::string& detailText() const { return detailText_; }
    void setDetailText(const std::string& text);

    // The tap handlers: the button over the bar and the bar's recogniser,
    // which acts only once the tap has ended.
    void clickBtn();
    void contentViewClicked(const ui::GestureRecognizer& recognizer);

    bool isActive() const { return active_; }
    bool isReallyHidden() const;
    const std::vector<std::string>& messageHistory() const { return messageHistory_; }
    const std::string& lastPostedMessage() const { return lastPostedMessage_; }
    size_t queuedMessageCount() const;
    // The text in the bar (or sliding into it) and its type; empty when the
    // bar is hidden.
    const std::string& message() const;
    int32_t messageType() const { return messageType_; }
    bool isShowing() const { return !isReallyHidden() && !message().empty(); }

    const std::shared_ptr<ui::Window>& window();
    // Whether `window` is the bar's own window; asking builds nothing.
    bool isOverlayWindow(const ui::Window* window) const { return window && window == window_.get(); }
    const std::shared_ptr<ui::Label>& visibleStatusLabel();
    const std::shared_ptr<ui::Label>& hiddenStatusLabel();
    const std::shared_ptr<ui::Label>& finishedLabel();
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator();
    const std::shared_ptr<ui::ImageView>& iconImageView();
    const std::shared_ptr<ui::ImageView>& progressView();
    const std::shared_ptr<ui::ImageView>& statusBarBackgroundImageView();
    const std::shared_ptr<ui::View>& backgroundView();
    const std::shared_ptr<ui::View>& detailView();
    const std::shared_ptr<ui::TableView>& historyTableView();
    const std::shared_ptr<ui::TextView>& detailTextView();
    const std::shared_ptr<ui::Button>& tapButton();

    // The dark scheme serves every style but the default one, and the default
    // one too on a pad or a status bar longer than a phone's; the light one
    // paints the bar with the silver pictures below.
    void setStatusBarBackgroundForStyle(ui::StatusBarStyle style);
    void setColorSchemeForStatusBarStyle(ui::StatusBarStyle style, int32_t messageType);
    const ui::Color& blackStatusStyleBackgroundColor() const { return blackStatusStyleBackgroundColor_; }
    void setBlackStatusStyleBackgroundColor(const ui::Color& color) { blackStatusStyleBackgroundColor_ = color; }
    // Silver gradients of the full and the shrunk bar, for the screen's scale.
    static std::shared_ptr<const ui::Image> defaultStatusBarImage();
    static std::shared_ptr<const ui::Image> defaultStatusBarImageShrinked();

    void resetForTesting();

private:
    class HistorySource;

    ZQCStatusBarOverlay() = default;

    void showNextMessage();
    void scheduleNextMessage();
    void cancelHideTimers();
    void addMessageToHistory(const std::string& message);
    void callDelegateWithNewMessage(const std::string& message);
    void removeLastQueuedMessage();
    // The view side.
    void buildWindow();
    void updateUIForMessageType(int32_t type);
    void placeHiddenLabelFor(const std::string& message);
    void updateProgressViewSizeForLabel(const ui::Label& label);
    void fadeWindow(double alpha, std::function<void()> done = {});
    void buildDetailView();
    void buildTapTargets();
    void observeApplication();
    void statusBarFrameWillChange();
    void handleTap();

    mutable std::recursive_mutex queueLock_;
    std::vector<ZQCStatusBarMessage> messageQueue_;
    std::atomic<bool> active_ = false;
    std::atomic<double> progress_ = 1;
    bool forcedToHide_ = false;
    bool hidesActivity_ = false;
    bool canRemoveImmediate_ = true;
    int32_t animation_ = kAnimationNone;
    int32_t detailViewMode_ = kDetailCustom;
    std::string detailText_;
    ui::Rect smallFrame_;
    ui::Rect oldBackgroundViewFrame_;
    int32_t zequaMessageType_ = kNone;
    std::vector<std::string> messageHistory_;
    std::string lastPostedMessage_;
    int32_t messageType_ = kActivity;
    std::weak_ptr<ZQCStatusBarOverlayDelegate> delegate_;
    uint64_t generation_ = 0;

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
    std::shared_ptr<ui::Label> finishedLabel_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> statusLabel1_;
    std::shared_ptr<ui::Label> statusLabel2_;
    bool hiddenIsSecond_ = true;
    std::shared_ptr<ui::ImageView> progressView_;
    std::shared_ptr<ui::ImageView> statusBarBackgroundImageView_;
    ui::Color blackStatusStyleBackgroundColor_ = kDarkBarColor;
    std::shared_ptr<ui::View> detailView_;
    std::shared_ptr<ui::TextView> detailTextView_;
    std::shared_ptr<ui::TableView> historyTableView_;
    std::shared_ptr<HistorySource> historySource_;
    std::shared_ptr<ui::Button> tapButton_;
    std::vector<std::shared_ptr<base::ObserverToken>> observers_;
};
