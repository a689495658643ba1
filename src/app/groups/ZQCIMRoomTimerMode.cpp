/*
 * Picks the next timer wait from the time left, with separate rules for normal running and for
 * data that isn't ready.
 */
#include "app/groups/ZQCIMRoomTimerMode.h"

#include <algorithm>

void ZQCIMRoomTimerMode::reset() {
    modeType_ = kUnused;
    notReadyRetryCount_ = 1;
    isDataReady_ = false;
}

// Normally 600 left gives 300, and 200 gives 120. Retries after a reset give 120, 180, 240, capped
// at left, then left itself.
uint32_t ZQCIMRoomTimerMode::calcInterval(uint32_t left) {
    if (modeType_ == kUnused || isDataReady_) {
        modeType_ = kNormal;
        return std::max(left / 2, std::min<uint32_t>(left, 120));
    }
    modeType_ = kRetry;
    if (notReadyRetryCount_ > 3)
        return left;
    ++notReadyRetryCount_;
    return std::min<uint32_t>(left, 60 * notReadyRetryCount_);
}
