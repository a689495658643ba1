#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/base/RunLoop.h"

ZQCStatusBarOverlay& ZQCStatusBarOverlay::sharedInstance() {
    static auto* instance = new ZQCStatusBarOverlay();
    return *instance;
}

void ZQCStatusBarOverlay::postImmediateFinishMessage(const std::string& message, double duration, bool) {
    post(kFinish, message, duration);
}

void ZQCStatusBarOverlay::postImmediateErrorMessage(const std::string& message, double duration, bool) {
    post(kError, message, duration);
}

void ZQCStatusBarOverlay::resetForTesting() {
    hide();
    messageType_ = kNone;
}

void ZQCStatusBarOverlay::post(int32_t type, const std::string& message, double duration) {
    if (hideTimer_)
        hideTimer_->invalidate();
    messageType_ = type;
    message_ = message;
    // The overlay lives for the whole process, so the timer may call it freely.
    hideTimer_ = base::RunLoop::main().performAfter(
        duration, [this] { hide(); }, base::RunLoopMode::Common);
}

void ZQCStatusBarOverlay::hide() {
    if (hideTimer_)
        hideTimer_->invalidate();
    hideTimer_.reset();
    message_.clear();
}
