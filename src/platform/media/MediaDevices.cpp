/*
 * Keeps the process's sound mode and, in System mode, asks GStreamer once for each direction
 * whether a device answers, under one mutex.
 */
#include "platform/media/MediaDevices.h"

#include "platform/media/GstSupport.h"

#include <cstdio>

namespace media {

MediaDevices::Mode MediaDevices::mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

void MediaDevices::setMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

bool MediaDevices::soundOutputAnswers() {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::System)
        return false;
    // An empty optional means not asked yet, so a no is remembered too. The lock stays held during
    // the probe: a second caller waits for the answer instead of probing again.
    if (!output_) {
        output_ = gst::defaultDeviceAnswers(gst::Direction::Output);
        if (!*output_)
            std::fprintf(stderr, "zequa: no sound output answers; voice clips and videos play silently\n");
    }
    return *output_;
}

bool MediaDevices::soundInputAnswers() {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::System)
        return false;
    if (!input_) {
        input_ = gst::defaultDeviceAnswers(gst::Direction::Input);
        if (!*input_)
            std::fprintf(stderr, "zequa: no sound input answers; recordings hear silence\n");
    }
    return *input_;
}

} // namespace media
