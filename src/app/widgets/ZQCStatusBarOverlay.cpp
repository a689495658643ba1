/*
 * Runs the message cycle of the strip: a post goes to the main thread, stores its message in the
 * queue and starts showNextMessage() unless `active_` says that a cycle is already running.
 * showNextMessage() styles the bar, arms the timers that end the message, swaps the text and has
 * itself called again after a short delay, until it finds the queue empty and clears `active_`.
 * `queueLock_` guards the queue, since posts and counts may come from other threads. Delayed
 * callbacks compare the `generation_` they captured with the current one, so those left over from
 * before a reset do nothing.
 */
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringUtils.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace {

constexpr double kNextMessageDelay = 0.4;

// The overlay's address and a name identify a pending timer, so cancelHideTimers() and hide() can
// cancel it without keeping a handle.
base::PerformKey hideKey(const void* overlay) { return {overlay, "hide"}; }
base::PerformKey clearHistoryKey(const void* overlay) { return {overlay, "clearHistory"}; }

// Runs `work` on the main thread and waits for it.
void onMainThread(const std::function<void()>& work) {
    // Work already on the main thread runs directly, because waiting there for the main queue
    // would make the thread wait for itself.
    if (base::RunLoop::isMainThread())
        work();
    else
        base::DispatchQueue::main()->sync(work);
}

} // namespace

ZQCStatusBarOverlay& ZQCStatusBarOverlay::sharedInstance() {
    // Allocated once and not deleted, so the timers, animations and observers that capture `this`
    // keep a valid pointer until the program ends.
    static auto* instance = new ZQCStatusBarOverlay();
    return *instance;
}

void ZQCStatusBarOverlay::setStatusBarDelegate(std::weak_ptr<ZQCStatusBarOverlayDelegate> delegate) {
    // Held weakly: each notification locks it first and is skipped once the delegate is gone.
    delegate_ = std::move(delegate);
}

void ZQCStatusBarOverlay::postMessage(const std::string& message, double duration, bool animated) {
    postMessage(message, kActivity, duration, animated, false);
}
void ZQCStatusBarOverlay::postImmediateMessage(const std::string& message, double duration, bool animated) {
    postImmediateMessage(message, kActivity, duration, animated);
}
void ZQCStatusBarOverlay::postFinishMessage(const std::string& message, double duration, bool animated) {
    postMessage(message, kFinish, duration, animated, false);
}
void ZQCStatusBarOverlay::postImmediateFinishMessage(const std::string& message, double duration, bool animated) {
    postImmediateMessage(message, kFinish, duration, animated);
}
void ZQCStatusBarOverlay::postErrorMessage(const std::string& message, double duration, bool animated) {
    postMessage(message, kError, duration, animated, false);
}
void ZQCStatusBarOverlay::postImmediateErrorMessage(const std::string& message, double duration, bool animated) {
    postImmediateMessage(message, kError, duration, animated);
}
void ZQCStatusBarOverlay::postNewsMessage(const std::string& message, double duration) {
    postMessage(message, kNews, duration, true, false);
}
void ZQCStatusBarOverlay::postPlainMessage(const std::string& message, double duration, bool animated) {
    postMessage(message, kPlain, duration, animated, false);
}
void ZQCStatusBarOverlay::postMessageDictionary(const ZQCStatusBarMessage& record) {
    postMessage(record.MessageText, record.MessageType, record.MessageDuration, record.MessageAnimation,
                record.MessageImmediate);
}

void ZQCStatusBarOverlay::postMessage(const std::string& message, int32_t type, double duration, bool animated,
                                      bool immediate) {
    // Capturing the arguments by reference works because onMainThread() returns only after the
    // lambda has run.
    onMainThread([&] {
        if (message.empty())
            return;
        {
            std::lock_guard lock(queueLock_);
            messageQueue_.assign(1, ZQCStatusBarMessage{message, type, duration, animated, immediate});
        }
        // A running cycle looks at the queue again through scheduleNextMessage(); starting a
        // second one here would put two slides on the same pair of labels.
        if (!active_)
            showNextMessage();
    });
}

void ZQCStatusBarOverlay::postImmediateMessage(const std::string& message, int32_t type, double duration,
                                               bool animated) {
    std::vector<ZQCStatusBarMessage> removed;
    {
        std::lock_guard lock(queueLock_);
        if (!messageQueue_.empty()) {
            auto last = messageQueue_.back();
            messageQueue_.pop_back();
            for (auto& record : messageQueue_) {
                if (canRemoveImmediate_ || !record.MessageImmediate)
                    removed.push_back(std::move(record));
            }
            std::erase_if(messageQueue_, [](const ZQCStatusBarMessage& r) { return r.MessageText.empty(); });
            messageQueue_.push_back(std::move(last));
        }
    }
    // Told outside the lock: a delegate that waits for the main thread must
    // not hold up a display cycle waiting for the queue.
    if (!removed.empty()) {
        if (auto delegate = delegate_.lock())
            delegate->statusBarOverlayDidClearMessageQueue(removed);
    }
    // The lock is released by now: postMessage() may wait for the main thread, where
    // showNextMessage() takes the same lock.
    postMessage(message, type, duration, animated, true);
}

size_t ZQCStatusBarOverlay::queuedMessageCount() const {
    std::lock_guard lock(queueLock_);
    // A message that is sliding in still counts, since it leaves the queue only when the slide has
    // ended.
    return messageQueue_.size();
}

void ZQCStatusBarOverlay::removeLastQueuedMessage() {
    std::lock_guard lock(queueLock_);
    if (!messageQueue_.empty())
        messageQueue_.pop_back();
}

void ZQCStatusBarOverlay::showNextMessage() {
    for (;;) {
        // The queue is left as it is, so show() can pick up what was posted in the meantime.
        if (forcedToHide_)
            return;
        ZQCStatusBarMessage record;
        {
            std::lock_guard lock(queueLock_);
            if (messageQueue_.empty()) {
                active_ = false;
                return;
            }
            active_ = true;
            // Copied under the lock and left in the queue; it is removed once its text is in the
            // bar, and the styling below runs without the lock.
            record = messageQueue_.back();
        }
        if (ui::Application::shared().isStatusBarHidden()) {
            // Nothing is shown while the status bar is hidden.
            std::lock_guard lock(queueLock_);
            messageQueue_.clear();
            active_ = false;
            return;
        }
        window();
        // A repeat of the shown text is dropped before the timers are touched, so it doesn't
        // prolong the display. The loop then finds the next message or ends the cycle.
        if (!isReallyHidden() && visibleStatusLabel()->text() == record.MessageText) {
            removeLastQueuedMessage();
            continue;
        }
        // The previous message's timers must not end this one. If A has duration 5 and B with
        // duration 4 is shown 3 later, the bar hides at 7 and not at 5. A duration of 0 arms no
        // timer, so the message stays until something else replaces or hides it.
        cancelHideTimers();
        setStatusBarBackgroundForStyle(ui::StatusBarStyle::BlackOpaque);
        setColorSchemeForStatusBarStyle(ui::StatusBarStyle::BlackOpaque, record.MessageType);
        updateUIForMessageType(record.MessageType);
        if (record.MessageDuration > 0) {
            auto& loop = base::RunLoop::main();
            // The time counts from the start of the slide: with a duration of 2, a slide of 0.6
            // leaves 1.4 at rest.
            loop.performAfter(hideKey(this), record.MessageDuration, [this] { hide(); });
            loop.performAfter(clearHistoryKey(this), record.MessageDuration, [this] { clearHistory(); });
        }
        if (isReallyHidden()) {
            // Blanked before the fade so that a text from before the bar was hidden neither
            // reappears nor enters the history, which skips blank texts.
            visibleStatusLabel()->setText(std::string());
            fadeWindow(1);
        }
        if (record.MessageAnimation) {
            placeHiddenLabelFor(record.MessageText);
            ui::ViewAnimation::animate(
                0.6, 0, ui::AnimationOption::AllowUserInteraction,
                [this] {
                    // Both labels move up by the same 19, so the old text leaves as the new one
                    // arrives.
                    for (const auto& label : {statusLabel1_, statusLabel2_})
                        label->setFrame(label->frame().offsetBy(0, -19));
                },
                [this, generation = generation_](bool) {
                    if (generation != generation_)
                        return;
                    // The order matters: until the flip the visible label still holds the old
                    // text, which goes to the history; after it the same call returns the new text
                    // for the delegate.
                    addMessageToHistory(visibleStatusLabel()->text());
                    hiddenIsSecond_ = !hiddenIsSecond_;
                    removeLastQueuedMessage();
                    callDelegateWithNewMessage(visibleStatusLabel()->text());
                    scheduleNextMessage();
                });
        } else {
            // The old text must be saved before the next line overwrites it.
            addMessageToHistory(visibleStatusLabel()->text());
            visibleStatusLabel()->setText(record.MessageText);
            updateProgressViewSizeForLabel(*visibleStatusLabel());
            removeLastQueuedMessage();
            callDelegateWithNewMessage(record.MessageText);
            scheduleNextMessage();
        }
        // Set as soon as a slide has been started, so message type and last text run ahead of the
        // history and the delegate, which wait for its end.
        lastPostedMessage_ = record.MessageText;
        messageType_ = record.MessageType;
        return;
    }
}

void ZQCStatusBarOverlay::scheduleNextMessage() {
    base::RunLoop::main().performAfter(kNextMessageDelay, [this, generation = generation_] {
        if (generation == generation_)
            showNextMessage();
    });
}

void ZQCStatusBarOverlay::cancelHideTimers() {
    base::RunLoop::main().cancelPerforms(hideKey(this));
    base::RunLoop::main().cancelPerforms(clearHistoryKey(this));
}

// The old message is read from the end of the history, so addMessageToHistory() has to run first.
// After "A" is replaced by "B" the delegate gets "A" and "B"; with an empty history it gets no old
// message.
void ZQCStatusBarOverlay::callDelegateWithNewMessage(const std::string& message) {
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    std::optional<std::string> old;
    if (!messageHistory_.empty())
        old = messageHistory_.back();
    delegate->statusBarOverlayDidSwitchFromOldMessage(old, message);
}

void ZQCStatusBarOverlay::hide() {
    activityIndicator()->stopAnimating();
    statusLabel1_->setText(std::string());
    statusLabel2_->setText(std::string());
    // Only the hide timer is cancelled. The history timer armed with it stays pending, so after an
    // early hide() the history is still cleared when the message's duration ends.
    base::RunLoop::main().cancelPerforms(hideKey(this));
    setDetailViewHidden(true, true);
    // The texts are gone at once, but the delegate hears of it only when the fade is over.
    fadeWindow(0, [this, generation = generation_] {
        if (generation != generation_)
            return;
        if (auto delegate = delegate_.lock())
            delegate->statusBarOverlayDidHide();
    });
}

// Unlike hide(), this keeps the label texts, the queue and the timers, so show() can bring the
// same message back.
void ZQCStatusBarOverlay::hideTemporary() {
    forcedToHide_ = true;
    fadeWindow(0);
}

void ZQCStatusBarOverlay::show() {
    forcedToHide_ = false;
    if (!isReallyHidden())
        return;
    // The text is empty if the hide timer ran out during the absence; the bar then stays hidden
    // unless a queued message brings it up.
    if (!visibleStatusLabel()->text().empty())
        fadeWindow(1);
    showNextMessage();
}

void ZQCStatusBarOverlay::observeApplication() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto observe = [&](const char* name, std::function<void()> handler) {
        // The tokens collect in `observers_`. A second call without emptying it would register the
        // handlers again and run each of them twice.
        observers_.push_back(center.addObserver(
            name, nullptr, [handler = std::move(handler)](const base::Notification&) { handler(); }));
    };
    observe(ui::kApplicationWillResignActiveNotification, [this] { hideTemporary(); });
    observe(ui::kApplicationDidBecomeActiveNotification, [this] { show(); });
    observe(ui::kApplicationWillChangeStatusBarFrameNotification, [this] { statusBarFrameWillChange(); });
}

// The platform's status bar keeps its place whatever the orientation and
// changes its frame only as it hides or shows: the window takes the state the
// bar is about to have, through its hidden flag so that its alpha is kept.
void ZQCStatusBarOverlay::statusBarFrameWillChange() {
    if (window_)
        window_->setHidden(!ui::Application::shared().isStatusBarHidden());
}

void ZQCStatusBarOverlay::setProgress(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    double stored = progress_.load();
    // Progress starts at 1, so a new run has to begin with 0: without it 0.3 is ignored. After 0
    // and 0.4, a late 0.3 leaves 0.4 in place.
    if (progress == 0 || progress > stored)
        progress_ = progress;
    // Views are touched on the main thread only, while the caller may be on another; the block
    // reads the progress stored by the time it runs.
    base::DispatchQueue::main()->async([this, generation = generation_] {
        if (generation == generation_ && window_)
            updateProgressViewSizeForLabel(*visibleStatusLabel());
    });
}

void ZQCStatusBarOverlay::saveStateSynchronized(bool synchronize) {
    auto& defaults = base::UserDefaults::standard();
    // If the value can't be stored there is nothing new to write out, so the synchronisation is
    // skipped.
    if (!defaults.setObject(kStateShrinkedKey, base::Value(isShrinked())).ok())
        return;
    if (synchronize)
        defaults.synchronize();
}

void ZQCStatusBarOverlay::restoreState() {
    setShrinked(base::UserDefaults::standard().boolean(kStateShrinkedKey), false);
}

void ZQCStatusBarOverlay::resetForTesting() {
    // Comes first so that slides, fades and delayed cycle steps already under way find a different
    // number and stop. The hide and history timers carry no such check, which is why they are
    // cancelled by key.
    ++generation_;
    cancelHideTimers();
    {
        std::lock_guard lock(queueLock_);
        messageQueue_.clear();
    }
    active_ = false;
    progress_ = 1;
    forcedToHide_ = false;
    hidesActivity_ = false;
    canRemoveImmediate_ = true;
    animation_ = kAnimationNone;
    detailViewMode_ = kDetailCustom;
    detailText_.clear();
    zequaMessageType_ = kNone;
    messageHistory_.clear();
    lastPostedMessage_.clear();
    messageType_ = kActivity;
    delegate_.reset();
    observers_.clear();
    blackStatusStyleBackgroundColor_ = kDarkBarColor;
    // Resetting the pointer gives up only this reference, so the window is taken off the screen
    // explicitly.
    if (window_)
        window_->setHidden(true);
    window_.reset();
    backgroundView_.reset();
    detailView_.reset();
    detailTextView_.reset();
    historyTableView_.reset();
    historySource_.reset();
    tapButton_.reset();
    // Back to the first label being the visible one, matching the member's initial value.
    hiddenIsSecond_ = true;
}
