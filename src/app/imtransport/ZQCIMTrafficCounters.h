#pragma once

#include <cstdint>

// The push and traffic counts the online session uploads with 202101, kept
// in the standard user defaults so they outlive a restart until uploaded.
// They have one owner: the request queue adds bytes on the IM queue, the
// session adds pushes and takes everything on the main loop, and each step
// reads, changes and writes under one lock, so no count is lost or sent
// twice. Any thread.
class ZQCIMTrafficCounters {
public:
    static constexpr const char* kPushTimesKey = "IMPushTimes";
    static constexpr const char* kUploadBytesKey = "IMUploadBytes";
    static constexpr const char* kDownloadBytesKey = "IMDownloadBytes";

    enum class Counter { PushTimes, UploadBytes, DownloadBytes };
    struct Counts {
        int64_t pushTimes = 0;
        int64_t uploadBytes = 0;
        int64_t downloadBytes = 0;
        bool operator==(const Counts&) const = default;
    };

    static void add(Counter counter, int64_t amount);
    static Counts read();
    // The counts, set to 0 in the same step.
    static Counts take();

    ZQCIMTrafficCounters() = delete;
};
