/*
 * Plays a voice clip through a GStreamer pipeline fed from memory, ending in the sound device or,
 * for tests, in a sink that collects the samples. A pipeline lives from play() to stop() or the
 * end of the clip, and pause() keeps it. Each new one starts at offset_ and counts its own time
 * from zero, so the current time is the offset plus the pipeline's progress; without a pipeline
 * position_ holds it. The collecting sink writes from a streaming thread, which is why its samples
 * sit behind a mutex.
 */
#include "platform/media/PipelineAudioPlayer.h"

#include "platform/media/CafFile.h"
#include "platform/media/GstSupport.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace media {

namespace {

// Used at both ends of the test pipeline, so samples come out in the format they went in: 16 bits,
// one channel.
constexpr const char* kVoiceCaps = "audio/x-raw,format=S16LE,rate=8000,channels=1,layout=interleaved";

} // namespace

// What reached the test sink, written by its streaming thread.
struct PipelineAudioPlayer::Arrivals {
    std::mutex mutex;
    std::vector<int16_t> samples;
    // How many had arrived when the current pipeline started.
    size_t before = 0;
};

std::shared_ptr<AudioPlayer> PipelineAudioPlayer::create(std::vector<int16_t> samples, Sink sink) {
    return std::shared_ptr<AudioPlayer>(new PipelineAudioPlayer(std::move(samples), sink));
}

PipelineAudioPlayer::PipelineAudioPlayer(std::vector<int16_t> samples, Sink sink)
    : AudioPlayer(std::move(samples)), sink_(sink), arrivals_(std::make_shared<Arrivals>()) {
}

PipelineAudioPlayer::~PipelineAudioPlayer() {
    tearDown();
}

bool PipelineAudioPlayer::build() {
    // With sync=false the test sink takes samples as fast as they come instead of waiting for
    // their time.
    const std::string sink =
        sink_ == Sink::Device
            ? "autoaudiosink"
            : std::string("appsink name=sink sync=false emit-signals=false caps=\"") + kVoiceCaps + "\"";
    pipeline_ = gst::Pipeline::parse(std::string("appsrc name=source format=time caps=\"") + kVoiceCaps +
                                     "\" ! audioconvert ! audioresample ! " + sink);
    if (!pipeline_)
        return false;
    pipeline_->setEndHandler([weak = base::weakFrom(*this)](bool ended, const std::string&) {
        if (auto self = weak.lock())
            self->onEnd(ended);
    });
    if (auto* appsink = pipeline_->element("sink")) {
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = [](GstAppSink* appsink, gpointer data) -> GstFlowReturn {
            GstSample* sample = gst_app_sink_pull_sample(appsink);
            // No sample means the stream has ended or the sink is stopping.
            if (!sample)
                return GST_FLOW_EOS;
            GstMapInfo map;
            GstBuffer* buffer = gst_sample_get_buffer(sample);
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                auto& arrivals = *static_cast<std::shared_ptr<Arrivals>*>(data);
                std::lock_guard lock(arrivals->mutex);
                // Two bytes a sample: a buffer of 320 bytes adds 160.
                const size_t count = map.size / 2;
                const size_t at = arrivals->samples.size();
                arrivals->samples.resize(at + count);
                std::memcpy(arrivals->samples.data() + at, map.data, count * 2);
                gst_buffer_unmap(buffer, &map);
            }
            gst_sample_unref(sample);
            return GST_FLOW_OK;
        };
        // The callbacks get their own shared pointer on the heap, so the store lasts as long as
        // they do, whatever happens to the player.
        gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, new std::shared_ptr<Arrivals>(arrivals_),
                                   [](gpointer data) { delete static_cast<std::shared_ptr<Arrivals>*>(data); });
    }
    {
        std::lock_guard lock(arrivals_->mutex);
        // A start from the beginning clears the record, a start further in adds to it. The count
        // before this pipeline lets currentTime() leave the older samples out.
        if (offset_ == 0)
            arrivals_->samples.clear();
        arrivals_->before = arrivals_->samples.size();
    }
    // The whole rest of the clip in one buffer, then the end of the stream.
    const auto first = std::min(samples().size(), static_cast<size_t>(std::llround(offset_ * kVoiceSampleRate)));
    const size_t bytes = (samples().size() - first) * 2;
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, samples().data() + first, bytes);
    // Time stamps start at zero even in mid-clip, since currentTime() adds offset_ itself.
    GST_BUFFER_PTS(buffer) = 0;
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(samples().size() - first, GST_SECOND, 8000);
    auto* source = GST_APP_SRC(pipeline_->element("source"));
    // The push takes over the buffer, so it is not released here.
    gst_app_src_push_buffer(source, buffer);
    gst_app_src_end_of_stream(source);
    return true;
}

void PipelineAudioPlayer::tearDown() {
    // Stopping the pipeline joins its streaming threads first.
    pipeline_.reset();
}

double PipelineAudioPlayer::currentTime() const {
    if (!pipeline_)
        return position_;
    if (sink_ == Sink::Test) {
        std::lock_guard lock(arrivals_->mutex);
        // Progress in a test is what has arrived, not the clock: 4000 new samples at 8000 a second
        // add 0.5 s.
        const auto arrived = arrivals_->samples.size() - arrivals_->before;
        return std::min(duration(), offset_ + static_cast<double>(arrived) / kVoiceSampleRate);
    }
    return std::min(duration(), offset_ + pipeline_->position().value_or(0));
}

void PipelineAudioPlayer::setCurrentTime(double seconds) {
    // Read before stop(), which clears it. The new position is set after stop(), which would
    // otherwise overwrite it with the old time.
    const bool wasPlaying = playing_;
    stop();
    position_ = std::clamp(seconds, 0.0, duration());
    if (wasPlaying)
        play();
}

bool PipelineAudioPlayer::play() {
    if (playing_)
        return true;
    // After a pause the pipeline still exists and simply goes on; only a new one takes its offset
    // from position_.
    if (!pipeline_) {
        offset_ = position_;
        if (!build())
            return false;
    }
    if (!pipeline_->setState(GST_STATE_PLAYING)) {
        tearDown();
        return false;
    }
    playing_ = true;
    return true;
}

void PipelineAudioPlayer::pause() {
    if (!playing_)
        return;
    playing_ = false;
    if (pipeline_)
        pipeline_->setState(GST_STATE_PAUSED);
}

void PipelineAudioPlayer::stop() {
    // The time must be read while the pipeline is still there; after the teardown currentTime()
    // would return the old position_.
    position_ = currentTime();
    playing_ = false;
    tearDown();
}

void PipelineAudioPlayer::onEnd(bool ended) {
    playing_ = false;
    position_ = 0;
    // This runs inside the pipeline's own end handler; destroying it here works because the
    // dispatching code calls a copy of the handler.
    tearDown();
    // Reported last, with the player already rewound and free of its pipeline, so a listener can
    // call play() again at once.
    reportFinish(ended);
}

std::vector<int16_t> PipelineAudioPlayer::playedSamples() const {
    if (sink_ == Sink::Device)
        return AudioPlayer::playedSamples();
    // The copy is made under the lock, as the streaming thread may still be adding samples.
    std::lock_guard lock(arrivals_->mutex);
    return arrivals_->samples;
}

} // namespace media
