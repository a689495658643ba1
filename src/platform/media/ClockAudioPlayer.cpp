/*
 * Plays a clip without sound: the position is worked out from the uptime passed since play(), and
 * a timer set for the remaining time marks the end. While paused, position_ is the current place;
 * while playing, it is the place play() began from.
 */
#include "platform/media/ClockAudioPlayer.h"

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"

#include <algorithm>

namespace media {

std::shared_ptr<AudioPlayer> ClockAudioPlayer::create(std::vector<int16_t> samples) {
    return std::shared_ptr<AudioPlayer>(new ClockAudioPlayer(std::move(samples)));
}

ClockAudioPlayer::~ClockAudioPlayer() {
    if (endTimer_)
        endTimer_->invalidate();
}

double ClockAudioPlayer::currentTime() const {
    if (!playing_)
        return position_;
    return std::min(duration(), position_ + base::Clock::current().uptime() - startUptime_);
}

void ClockAudioPlayer::setCurrentTime(double seconds) {
    const bool wasPlaying = playing_;
    // Pausing drops the old timer, and play() sets one for the new remainder: moving a 10 s clip
    // to 4 s leaves 6 s.
    pause();
    position_ = std::clamp(seconds, 0.0, duration());
    if (wasPlaying)
        play();
}

bool ClockAudioPlayer::play() {
    if (playing_)
        return true;
    playing_ = true;
    startUptime_ = base::Clock::current().uptime();
    endTimer_ = base::Timer::scheduled(
        duration() - position_, false,
        [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock())
                self->reachEnd();
        },
        base::RunLoopMode::Common);
    return true;
}

void ClockAudioPlayer::pause() {
    if (!playing_)
        return;
    // Taken while playing_ still holds, since only then does currentTime() add the time passed.
    position_ = currentTime();
    playing_ = false;
    if (endTimer_)
        endTimer_->invalidate();
    endTimer_.reset();
}

void ClockAudioPlayer::reachEnd() {
    playing_ = false;
    endTimer_.reset();
    // Everything is reset before the report, so a handler may call play() and start from the
    // beginning.
    position_ = 0;
    reportFinish(true);
}

} // namespace media
