#pragma once

#include "platform/base/Singleton.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

namespace media {

// The microphone stand-in: samples tests feed are what the next recording
// hears, in order; once they run out it hears silence.
class AudioInput : public base::Singleton<AudioInput> {
public:
    void feed(std::span<const int16_t> samples);
    // The next `count` samples, silence where nothing was fed.
    std::vector<int16_t> take(size_t count);
    size_t pending() const;

private:
    friend class base::Singleton<AudioInput>;
    AudioInput() = default;

    mutable std::mutex mutex_;
    std::deque<int16_t> samples_;
};

} // namespace media
