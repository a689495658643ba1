#pragma once

#include <cstdint>

// How long the room timer of a random chat room waits: half the time left
// (at least two minutes, at most the rest) while the room information comes,
// and growing retries of 120, 180 and 240 s while none has arrived yet.
class ZQCIMRoomTimerMode {
public:
    static constexpr int32_t kUnused = 0;
    static constexpr int32_t kNormal = 1;
    static constexpr int32_t kRetry = 2;

    ZQCIMRoomTimerMode() { reset(); }

    void reset();
    // Seconds to wait with `left` seconds left; switches the mode.
    uint32_t calcInterval(uint32_t left);

    bool isDataReady() const { return isDataReady_; }
    void setIsDataReady(bool ready) { isDataReady_ = ready; }
    int32_t modeType() const { return modeType_; }

private:
    int32_t modeType_ = kUnused;
    uint32_t notReadyRetryCount_ = 1;
    bool isDataReady_ = false;
};
