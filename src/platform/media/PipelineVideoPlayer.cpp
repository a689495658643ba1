/*
 * Plays a video through GStreamer's playbin, with an appsink that hands over BGRA pictures. The
 * streaming threads copy each picture into Shared, which keeps the newest one and sends a hop to
 * the main loop, where takeFrame() passes it to the frame handler. play() builds the pipeline when
 * there is none, pause() keeps it, and stop() drops it. Shared is reached under its mutex from
 * both sides, while playing_ and pipeline_ belong to the main thread.
 */
#include "platform/media/PipelineVideoPlayer.h"

#include "platform/media/GstSupport.h"

#include "platform/base/RunLoop.h"

#include <gst/app/gstappsink.h>

#include <cstring>
#include <mutex>

namespace media {

namespace {

// 32 MiB, or 33,554,432 bytes. The 64-bit type matters: g_object_set() takes variable arguments
// and reads this property as a guint64, so a plain int would be misread.
constexpr guint64 kRingBufferBytes = 32 << 20;

// TRUE gives the bin outer pads for its unlinked inner ones, so that playbin can link to it. The
// parser can report an error and still return a partly built bin; that counts as failure and is
// released here.
GstElement* makeBin(const std::string& description) {
    GError* failure = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, &failure);
    if (failure) {
        g_error_free(failure);
        if (bin)
            gst_object_unref(bin);
        return nullptr;
    }
    return bin;
}

// The lookup adds a reference, dropped at once because the bin holds its own. The pointer returned
// is therefore borrowed and good for as long as the bin keeps the element.
GstAppSink* appSinkIn(GstElement* bin, const char* name) {
    GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), name);
    if (sink)
        gst_object_unref(sink);
    return sink ? GST_APP_SINK(sink) : nullptr;
}

bool intField(GstStructure* structure, const char* name, int* value) {
    return structure && gst_structure_get_int(structure, name, value);
}

} // namespace

// Between the streaming threads and the main loop: the newest picture,
// whether a hop to show it is on its way, and the counts.
struct PipelineVideoPlayer::Shared {
    std::mutex mutex;
    std::weak_ptr<PipelineVideoPlayer> player;
    std::optional<VideoFrame> newest;
    bool hopPending = false;
    VideoPlaybackCounts counts;

    // A prerolled picture is shown but counted only when it is rendered.
    void takePicture(GstSample* sample, bool rendered) {
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstStructure* caps = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
        int width = 0;
        int height = 0;
        if (!buffer || !intField(caps, "width", &width) || !intField(caps, "height", &height) || width <= 0 ||
            height <= 0)
            return;
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
            return;
        // BGRA takes four bytes a pixel, so 640 × 480 needs 1,228,800 bytes. A shorter buffer is
        // skipped, as the copy below would read past its end. The copy lets the buffer go back to
        // the pipeline while the frame lives on.
        const size_t bytes = static_cast<size_t>(width) * height * 4;
        if (map.size < bytes) {
            gst_buffer_unmap(buffer, &map);
            return;
        }
        auto pixels = std::make_shared<std::vector<uint8_t>>(map.data, map.data + bytes);
        gst_buffer_unmap(buffer, &map);
        // Timestamps are in nanoseconds: 40,000,000 becomes 0.04 seconds. A buffer without one
        // counts as time 0.
        const double time =
            GST_BUFFER_PTS_IS_VALID(buffer) ? static_cast<double>(GST_BUFFER_PTS(buffer)) / GST_SECOND : 0;
        std::lock_guard lock(mutex);
        if (rendered)
            ++counts.frames;
        counts.width = width;
        counts.height = height;
        counts.lastFrameTime = time;
        newest = VideoFrame{width, height, time, std::move(pixels)};
        // One hop at a time is enough, since it takes whatever is newest when it runs. If three
        // pictures are rendered before the main loop gets to it, the third is shown and the first
        // two are replaced, yet frames grows by three.
        if (hopPending)
            return;
        hopPending = true;
        base::RunLoop::main().dispatch([weak = player] {
            if (auto self = weak.lock())
                self->takeFrame();
        });
    }

    void takeSound(GstSample* sample) {
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstStructure* caps = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
        int rate = 0;
        int channels = 0;
        if (!buffer || !intField(caps, "rate", &rate) || !intField(caps, "channels", &channels) || channels <= 0)
            return;
        std::lock_guard lock(mutex);
        counts.soundRate = rate;
        counts.soundChannels = channels;
        // Samples are 16-bit, so a frame is two bytes per channel: 4,096 bytes of stereo make
        // 1,024 frames. The check on channels above also keeps this from dividing by zero.
        counts.soundFrames += gst_buffer_get_size(buffer) / (2 * static_cast<size_t>(channels));
    }
};

std::shared_ptr<VideoPlayer> PipelineVideoPlayer::create(std::string uri, Sinks sinks) {
    std::shared_ptr<PipelineVideoPlayer> player(new PipelineVideoPlayer(std::move(uri), sinks));
    // Set after construction, because a weak pointer needs the shared owner to exist. Being weak,
    // it lets the player die while sinks or a pending hop still hold on to it.
    player->shared_->player = player;
    return player;
}

PipelineVideoPlayer::PipelineVideoPlayer(std::string uri, Sinks sinks)
    : VideoPlayer(std::move(uri)), sinks_(sinks), shared_(std::make_shared<Shared>()) {
}

PipelineVideoPlayer::~PipelineVideoPlayer() {
    // Members are destroyed in reverse order, which would drop shared_ before the pipeline; this
    // ends the pipeline while everything else still stands.
    pipeline_.reset();
}

bool PipelineVideoPlayer::build() {
    gst::ensureInitialized();
    const bool test = sinks_ == Sinks::Test;
    const std::string sync = test ? "false" : "true";
    // Square pixels are asked for so that width and height alone give the picture's shape. Without
    // sync, pictures are not held back until their time on the clock.
    GstElement* pictures = makeBin("appsink name=pictures emit-signals=false max-buffers=2 sync=" + sync +
                                   " caps=\"video/x-raw,format=BGRA,pixel-aspect-ratio=1/1\"");
    GstElement* sound = nullptr;
    switch (sinks_) {
    case Sinks::Device:
        sound = makeBin("autoaudiosink");
        break;
    case Sinks::Silent:
        sound = makeBin("fakesink sync=true");
        break;
    case Sinks::Test:
        sound = makeBin("appsink name=sound emit-signals=false sync=false "
                        "caps=\"audio/x-raw,format=S16LE,layout=interleaved\"");
        break;
    }
    GstElement* player = gst_element_factory_make("playbin", nullptr);
    if (!pictures || !sound || !player) {
        // New elements carry a floating reference that nobody owns yet. Sinking it first turns it
        // into a real one, which the unref then releases.
        for (GstElement* element : {pictures, sound, player})
            if (element)
                gst_object_unref(gst_object_ref_sink(element));
        return false;
    }
    // A stream from the network is kept in a ring buffer the demuxer can read
    // from anywhere, as from a file: it then finds the real duration instead
    // of estimating it.
    g_object_set(player, "uri", uri().c_str(), "video-sink", pictures, "audio-sink", sound, "ring-buffer-max-size",
                 kRingBufferBytes, nullptr);
    pipeline_ = gst::Pipeline::adopt(player);

    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
        if (GstSample* sample = gst_app_sink_pull_sample(sink)) {
            (*static_cast<std::shared_ptr<Shared>*>(data))->takePicture(sample, true);
            gst_sample_unref(sample);
        }
        return GST_FLOW_OK;
    };
    // The first picture shows as soon as it is decoded, also while paused.
    callbacks.new_preroll = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
        if (GstSample* sample = gst_app_sink_pull_preroll(sink)) {
            (*static_cast<std::shared_ptr<Shared>*>(data))->takePicture(sample, false);
            gst_sample_unref(sample);
        }
        return GST_FLOW_OK;
    };
    auto release = [](gpointer data) {
        delete static_cast<std::shared_ptr<Shared>*>(data);
    };
    // The sink gets its own shared pointer on the heap, freed by release when the sink lets its
    // callbacks go, so Shared outlives any callback still running even if the player is gone.
    gst_app_sink_set_callbacks(appSinkIn(pictures, "pictures"), &callbacks, new std::shared_ptr<Shared>(shared_),
                               release);
    if (test) {
        GstAppSinkCallbacks counting{};
        counting.new_sample = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
            if (GstSample* sample = gst_app_sink_pull_sample(sink)) {
                (*static_cast<std::shared_ptr<Shared>*>(data))->takeSound(sample);
                gst_sample_unref(sample);
            }
            return GST_FLOW_OK;
        };
        gst_app_sink_set_callbacks(appSinkIn(sound, "sound"), &counting, new std::shared_ptr<Shared>(shared_), release);
    }
    pipeline_->setEndHandler([weak = base::weakFrom(*this)](bool ended, const std::string&) {
        if (auto self = weak.lock())
            self->onEnd(ended);
    });
    return true;
}

void PipelineVideoPlayer::play() {
    if (playing_)
        return;
    if (!pipeline_ && !build()) {
        reportFinish(FinishReason::Failed);
        return;
    }
    // A pipeline that was paused is reused here and goes on from where it stood. One that refuses
    // to start is dropped, so the next play() builds afresh.
    if (!pipeline_->setState(GST_STATE_PLAYING)) {
        pipeline_.reset();
        reportFinish(FinishReason::Failed);
        return;
    }
    playing_ = true;
}

void PipelineVideoPlayer::pause() {
    if (!playing_)
        return;
    playing_ = false;
    // There is a pipeline here whenever playing_ was true: play() sets the flag after a successful
    // start, and the flag is cleared before the pipeline is dropped elsewhere.
    pipeline_->setState(GST_STATE_PAUSED);
}

void PipelineVideoPlayer::stop() {
    playing_ = false;
    pipeline_.reset();
}

void PipelineVideoPlayer::rewind() {
    playing_ = false;
    // A new pipeline, paused at its first picture: a stream from the network
    // cannot always seek back once it has ended.
    pipeline_.reset();
    if (build())
        pipeline_->setState(GST_STATE_PAUSED);
}

double PipelineVideoPlayer::currentTime() const {
    return pipeline_ ? pipeline_->position().value_or(0) : 0;
}

double PipelineVideoPlayer::duration() const {
    // Zero means not known yet, so the pipeline is asked again on each call until it answers. The
    // answer is then kept, also after stop() or rewind() has dropped that pipeline.
    if (duration_ == 0 && pipeline_)
        duration_ = pipeline_->duration().value_or(0);
    return duration_;
}

VideoPlaybackCounts PipelineVideoPlayer::counts() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->counts;
}

void PipelineVideoPlayer::takeFrame() {
    std::optional<VideoFrame> frame;
    {
        std::lock_guard lock(shared_->mutex);
        // Cleared under the same lock that takes the picture, so one arriving just afterwards
        // sends a hop of its own and is not stranded. The frame is shown after the lock is
        // released: the handler may call counts(), which takes this mutex, and the streaming
        // thread need not wait for drawing.
        shared_->hopPending = false;
        frame = std::move(shared_->newest);
        shared_->newest.reset();
    }
    if (frame)
        showFrame(std::move(*frame));
}

void PipelineVideoPlayer::onEnd(bool ended) {
    // The state is settled before the report, so a finish handler sees a player that is not
    // playing. After a normal end the pipeline stays and can still answer for position and
    // duration; after a failure it is dropped, and play() builds a new one.
    playing_ = false;
    if (!ended)
        pipeline_.reset();
    reportFinish(ended ? FinishReason::Ended : FinishReason::Failed);
}

} // namespace media
