#pragma once

#include "platform/base/Singleton.h"

#include <mutex>
#include <optional>

namespace media {

// Where the process's sound goes and comes from, and how its videos play.
//
// - StandIn, the default and every unit test's: voice clips play through a
//   clock-driven sink and record from AudioInput; videos decode nothing.
// - System, the running program's: GStreamer pipelines to the default sound
//   output and from the default input. Each falls back to the stand-in, with
//   one line on standard error, when no device or sound server answers.
//   Videos decode, and their sound goes to the output when there is one.
// - TestPipeline: the same pipelines with no device. Sound ends in sinks that
//   keep what reached them, recordings hear a test tone, and videos decode as
//   fast as they can, so tests run the real path quickly.
class MediaDevices : public base::Singleton<MediaDevices> {
public:
    enum class Mode { StandIn, System, TestPipeline };

    Mode mode() const;
    // Set once at start; a change applies to players and recorders made
    // after it.
    void setMode(Mode mode);

    // System mode: whether the default output (input) answers, asked once;
    // the first no is said on standard error. Always false in other modes.
    bool soundOutputAnswers();
    bool soundInputAnswers();

private:
    friend class base::Singleton<MediaDevices>;
    MediaDevices() = default;

    mutable std::mutex mutex_;
    Mode mode_ = Mode::StandIn;
    std::optional<bool> output_;
    std::optional<bool> input_;
};

} // namespace media
