#pragma once

#include "app/telemetry/ZQCPerfLogData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The scroll fluency of one page: three samples of frame rate, memory and
// processor use, logged once when the third is taken. Never reset, so a
// page logs one fluency record in its life. Main thread only.
class ZQCPerfFluencyLogData : public ZQCPerfLogData {
public:
    static constexpr int32_t kSampleCount = 3;

    int32_t samplenNum = 0;
    // "free/used" memory in MiB, processor use in percent, frame rate.
    std::vector<std::string> memoryArray;
    std::vector<std::string> cpuArray;
    std::vector<std::string> fpsArray;

    // One sample with the frame rate as text (none when nothing is given),
    // while performance logging is on and fewer than three are taken.
    void sampleWithFPS(const std::optional<std::string>& fps);
    bool sampleEnded() const { return samplenNum >= kSampleCount; }
    void logFlouency() const;
};
