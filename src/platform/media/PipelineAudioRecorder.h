#pragma once

#include "platform/media/AudioRecorder.h"

#include <memory>

namespace media {

namespace gst {
class Pipeline;
}

// Records through GStreamer: the default input (Device) or a live test tone
// (TestTone), converted to 8,000 Hz 16-bit mono and appended to the file by
// the pipeline's streaming thread as it arrives.
class PipelineAudioRecorder final : public AudioRecorder {
public:
    enum class Source { Device, TestTone };
    // The tone a test-tone recording hears.
    static constexpr double kTestToneFrequency = 440;

    static std::shared_ptr<AudioRecorder> create(std::filesystem::path file, Source source);
    ~PipelineAudioRecorder() override;

    bool recordForDuration(double seconds) override;
    void stop() override;

private:
    struct Intake;
    PipelineAudioRecorder(std::filesystem::path file, Source source);
    void end(bool successfully);

    Source source_;
    std::unique_ptr<gst::Pipeline> pipeline_;
    std::shared_ptr<Intake> intake_;
};

} // namespace media
