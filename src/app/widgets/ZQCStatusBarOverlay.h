#pragma once

#include "platform/base/Timer.h"

#include <cstdint>
#include <memory>
#include <string>

// The message strip over the status bar: a finish or an error message shown
// at once for a while. Main thread only.
class ZQCStatusBarOverlay {
public:
    enum MessageType : int32_t { kNone = 0, kFinish = 1, kError = 2 };

    static ZQCStatusBarOverlay& sharedInstance();

    int32_t zequaMessageType() const { return messageType_; }
    void setZequaMessageType(int32_t type) { messageType_ = type; }

    // Shows the text for `duration` seconds, replacing what is shown.
    void postImmediateFinishMessage(const std::string& message, double duration, bool animated);
    void postImmediateErrorMessage(const std::string& message, double duration, bool animated);

    // The text on screen; empty when the strip is hidden.
    const std::string& message() const { return message_; }
    bool isShowing() const { return !message_.empty(); }

    void resetForTesting();

private:
    ZQCStatusBarOverlay() = default;

    void post(int32_t type, const std::string& message, double duration);
    void hide();

    int32_t messageType_ = kNone;
    std::string message_;
    std::shared_ptr<base::Timer> hideTimer_;
};
