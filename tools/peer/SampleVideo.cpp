// The sample video, encoded with GStreamer from pictures and sound drawn
// here: nothing is read from outside.
#include "peer/SampleMedia.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <mutex>

namespace peer {

namespace {

constexpr int kSoundRate = 22050;
GstBuffer* timedBuffer(const void* bytes, size_t size, GstClockTime start, GstClockTime length) {
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
    gst_buffer_fill(buffer, 0, bytes, size);
    GST_BUFFER_PTS(buffer) = start;
    GST_BUFFER_DURATION(buffer) = length;
    return buffer;
}

} // namespace

std::string SampleMedia::video(int width, int height, int seconds, uint32_t seed) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { gst_init(nullptr, nullptr); });
    const std::string description =
        "appsrc name=pictures format=time caps=video/x-raw,format=RGB,width=" + std::to_string(width) +
        ",height=" + std::to_string(height) + ",framerate=" + std::to_string(kVideoRate) +
        "/1 ! videoconvert ! theoraenc ! queue ! oggmux name=mux ! appsink name=file sync=false "
        "appsrc name=sound format=time caps=audio/x-raw,format=S16LE,layout=interleaved,channels=1,rate=" +
        std::to_string(kSoundRate) + " ! audioconvert ! vorbisenc ! queue ! mux.";
    GError* failure = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &failure);
    if (failure) {
        g_error_free(failure);
        if (pipeline)
            gst_object_unref(gst_object_ref_sink(pipeline));
        return {};
    }
    gst_object_ref_sink(pipeline);
    auto element = [pipeline](const char* name) {
        GstElement* found = gst_bin_get_by_name(GST_BIN(pipeline), name);
        gst_object_unref(found);
        return found;
    };

    std::string file;
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
        if (GstSample* sample = gst_app_sink_pull_sample(sink)) {
            GstBuffer* buffer = gst_sample_get_buffer(sample);
            GstMapInfo map;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                static_cast<std::string*>(data)->append(reinterpret_cast<const char*>(map.data), map.size);
                gst_buffer_unmap(buffer, &map);
            }
            gst_sample_unref(sample);
        }
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(element("file")), &callbacks, &file, nullptr);

    const int frames = seconds * kVideoRate;
    const GstClockTime frameLength = GST_SECOND / kVideoRate;
    auto* pictures = GST_APP_SRC(element("pictures"));
    for (int i = 0; i < frames; ++i) {
        const auto rgb = landscape(width, height, seed, 0.15 * i / frames);
        gst_app_src_push_buffer(pictures, timedBuffer(rgb.data(), rgb.size(), i * frameLength, frameLength));
    }
    gst_app_src_end_of_stream(pictures);
    const auto sound = SampleMedia::notes(seconds, kSoundRate, seed);
    gst_app_src_push_buffer(
        GST_APP_SRC(element("sound")),
        timedBuffer(sound.data(), sound.size() * 2, 0, static_cast<GstClockTime>(seconds) * GST_SECOND));
    gst_app_src_end_of_stream(GST_APP_SRC(element("sound")));

    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                 static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool whole = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return whole ? file : std::string();
}

} // namespace peer
