/*
 * Runs one GStreamer pipeline per recording, ending in an appsink whose callback feeds the file.
 * recordForDuration() builds the pipeline and an Intake, which the sink's callback shares and uses
 * on the streaming thread to append samples and count down the allowance. A caller's stop(), the
 * used-up allowance and the pipeline's end handler all lead to end(), which takes the pipeline
 * down before it finishes the file.
 */
#include "platform/media/PipelineAudioRecorder.h"

#include "platform/media/CafFile.h"
#include "platform/media/GstSupport.h"

#include "platform/base/RunLoop.h"

#include <gst/app/gstappsink.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace media {

// What the streaming thread needs: the recorder to append to while it lives,
// and how many samples the recording may still take.
struct PipelineAudioRecorder::Intake {
    // Weak, so the copy of the Intake held by the sink does not keep the recorder alive; once it
    // is gone, arriving samples are dropped.
    std::weak_ptr<PipelineAudioRecorder> recorder;
    std::mutex mutex;
    uint64_t remaining = 0;
    bool limitTold = false;
};

std::shared_ptr<AudioRecorder> PipelineAudioRecorder::create(std::filesystem::path file, Source source) {
    return std::shared_ptr<AudioRecorder>(new PipelineAudioRecorder(std::move(file), source));
}

PipelineAudioRecorder::PipelineAudioRecorder(std::filesystem::path file, Source source)
    : AudioRecorder(std::move(file)), source_(source) {
}

PipelineAudioRecorder::~PipelineAudioRecorder() {
    // The streaming thread stops before the file closes.
    pipeline_.reset();
}

bool PipelineAudioRecorder::recordForDuration(double seconds) {
    if (!hasFile() || isRecording())
        return false;
    const std::string source = source_ == Source::Device
                                   ? "autoaudiosrc"
                                   : "audiotestsrc is-live=true wave=sine volume=0.35 samplesperbuffer=160 freq=" +
                                         std::to_string(static_cast<int>(kTestToneFrequency));
    pipeline_ = gst::Pipeline::parse(source + " ! audioconvert ! audioresample ! "
                                              "audio/x-raw,format=S16LE,rate=8000,channels=1,layout=interleaved ! "
                                              "appsink name=sink sync=false emit-signals=false");
    if (!pipeline_)
        return false;
    intake_ = std::make_shared<Intake>();
    intake_->recorder = base::weakFrom(*this);
    // The limit is counted in samples, not in time: 1.5 seconds at 8,000 samples a second gives
    // 12,000. A negative duration counts as zero, and then the first buffer stores nothing and
    // asks for the stop.
    intake_->remaining = static_cast<uint64_t>(std::llround(std::max(0.0, seconds) * kVoiceSampleRate));
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* appsink, gpointer data) -> GstFlowReturn {
        GstSample* sample = gst_app_sink_pull_sample(appsink);
        if (!sample)
            return GST_FLOW_EOS;
        auto& intake = **static_cast<std::shared_ptr<Intake>*>(data);
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            std::lock_guard lock(intake.mutex);
            // Two bytes make one sample, and the last buffer is cut to fit: 320 bytes hold 160
            // samples, but with 100 remaining just those 100 are appended and the count reaches
            // zero.
            const auto count = std::min<uint64_t>(map.size / 2, intake.remaining);
            auto recorder = intake.recorder.lock();
            if (recorder && count > 0) {
                recorder->appendSamples({reinterpret_cast<const int16_t*>(map.data), static_cast<size_t>(count)});
                intake.remaining -= count;
            }
            gst_buffer_unmap(buffer, &map);
            // The longest recording ends by itself, on the main loop.
            if (intake.remaining == 0 && !intake.limitTold) {
                intake.limitTold = true;
                // stop() destroys the pipeline, which must not happen on the pipeline's own
                // streaming thread, so it is sent to the main loop. Buffers may still arrive
                // before it runs; limitTold keeps them from sending another.
                base::RunLoop::main().dispatch([weak = intake.recorder] {
                    if (auto self = weak.lock())
                        self->stop();
                });
            }
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(pipeline_->element("sink")), &callbacks,
                               new std::shared_ptr<Intake>(intake_),
                               [](gpointer data) { delete static_cast<std::shared_ptr<Intake>*>(data); });
    pipeline_->setEndHandler([weak = base::weakFrom(*this)](bool ended, const std::string&) {
        if (auto self = weak.lock())
            self->end(ended);
    });
    if (!pipeline_->setState(GST_STATE_PLAYING)) {
        pipeline_.reset();
        return false;
    }
    setRecording(true);
    return true;
}

void PipelineAudioRecorder::stop() {
    if (!isRecording())
        return;
    end(true);
}

void PipelineAudioRecorder::end(bool successfully) {
    if (!isRecording())
        return;
    // The pipeline goes first so that no buffer is appended once finish() has begun. The check
    // above lets the first of several endings win.
    pipeline_.reset();
    finish(successfully);
}

} // namespace media
