/*
 * Records by the clock: a repeating 20 ms timer calls pull(), which compares the samples due by
 * now with those already written and appends the difference from AudioInput. updateMeters() and
 * stop() pull as well, so meters and the finished file are up to date. The timer's callback stops
 * the recording once the duration is reached.
 */
#include "platform/media/ClockAudioRecorder.h"

#include "platform/media/AudioInput.h"
#include "platform/media/CafFile.h"

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"

#include <algorithm>
#include <cmath>

namespace media {

std::shared_ptr<AudioRecorder> ClockAudioRecorder::create(std::filesystem::path file) {
    return std::shared_ptr<AudioRecorder>(new ClockAudioRecorder(std::move(file)));
}

ClockAudioRecorder::~ClockAudioRecorder() {
    if (timer_)
        timer_->invalidate();
}

bool ClockAudioRecorder::recordForDuration(double seconds) {
    if (!hasFile() || isRecording())
        return false;
    setRecording(true);
    duration_ = seconds;
    startUptime_ = base::Clock::current().uptime();
    timer_ = base::Timer::scheduled(
        0.02, true,
        [weak = base::weakFrom(*this)](base::Timer&) {
            // The recorder owns the timer, so the callback holds it weakly; a strong pointer would
            // be a cycle.
            if (auto self = weak.lock()) {
                self->pull();
                if (self->isRecording() && self->currentTime() >= self->duration_)
                    self->stop();
            }
        },
        base::RunLoopMode::Common);
    return true;
}

double ClockAudioRecorder::currentTime() const {
    if (!isRecording())
        return AudioRecorder::currentTime();
    return std::min(duration_, base::Clock::current().uptime() - startUptime_);
}

void ClockAudioRecorder::pull() {
    if (!isRecording())
        return;
    // The count runs from the start, not from the last tick, so late ticks lose nothing: at 0.5 s
    // half of kVoiceSampleRate is due in all.
    const auto due = static_cast<uint64_t>(std::llround(currentTime() * kVoiceSampleRate));
    const auto done = written();
    if (due <= done)
        return;
    appendSamples(AudioInput::sharedInstance()->take(due - done));
}

void ClockAudioRecorder::updateMeters() {
    pull();
    AudioRecorder::updateMeters();
}

void ClockAudioRecorder::stop() {
    if (!isRecording())
        return;
    // The last samples must be taken before finish(), since pull() does nothing once isRecording()
    // is false.
    pull();
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    finish(true);
}

} // namespace media
