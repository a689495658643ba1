/*
 * Keeps a first-in, first-out queue of samples under one mutex, so feeding and taking may happen
 * on different threads. Asking take() for 5 samples with 3 queued yields those 3 and two zeros.
 */
#include "platform/media/AudioInput.h"

namespace media {

void AudioInput::feed(std::span<const int16_t> samples) {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

std::vector<int16_t> AudioInput::take(size_t count) {
    std::lock_guard lock(mutex_);
    std::vector<int16_t> taken(count, 0);
    const size_t available = std::min(count, samples_.size());
    std::copy(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(available), taken.begin());
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(available));
    return taken;
}

size_t AudioInput::pending() const {
    std::lock_guard lock(mutex_);
    return samples_.size();
}

} // namespace media
