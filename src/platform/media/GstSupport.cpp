/*
 * Wraps GStreamer for the players above it: starts the library, probes the default device, and
 * owns a pipeline from parsing or adoption to its teardown. Bus messages arrive on streaming
 * threads; onBusMessage() passes the end of stream or an error to the main loop, where the end
 * handler runs at most once. The handler sits in a shared block that the bus knows only weakly, so
 * a message that outlives its pipeline is ignored.
 */
#include "platform/media/GstSupport.h"

#include "platform/base/RunLoop.h"

#include <cstring>

namespace media::gst {

void ensureInitialized() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

bool defaultDeviceAnswers(Direction direction) {
    ensureInitialized();
    // The automatic elements fall back to a fake sink or a test source when
    // no real device opens; which child they chose says whether one did.
    const bool output = direction == Direction::Output;
    GstElement* device = gst_element_factory_make(output ? "autoaudiosink" : "autoaudiosrc", nullptr);
    if (!device)
        return false;
    gst_object_ref_sink(device);
    bool answers = false;
    // Going to READY makes the automatic element pick its child and open the device, without any
    // sound flowing.
    if (gst_element_set_state(device, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE && GST_IS_BIN(device)) {
        GstIterator* children = gst_bin_iterate_elements(GST_BIN(device));
        GValue child = G_VALUE_INIT;
        const char* fallback = output ? "fakesink" : "audiotestsrc";
        while (gst_iterator_next(children, &child) == GST_ITERATOR_OK) {
            auto* element = GST_ELEMENT(g_value_get_object(&child));
            GstElementFactory* factory = gst_element_get_factory(element);
            // The loop leaves the verdict of the last child seen; with no child at all the answer
            // stays false.
            answers = factory && std::strcmp(GST_OBJECT_NAME(factory), fallback) != 0;
            g_value_reset(&child);
        }
        g_value_unset(&child);
        gst_iterator_free(children);
    }
    // An element must be back in NULL before its last reference goes, also when READY failed.
    gst_element_set_state(device, GST_STATE_NULL);
    gst_object_unref(device);
    return answers;
}

// The end handler, shared with the bus's streaming threads; each message
// hops to the main loop and finds the handler there, if the pipeline is
// still alive.
struct Pipeline::Ends {
    std::mutex mutex;
    bool told = false;
    EndHandler handler;
};

std::unique_ptr<Pipeline> Pipeline::parse(const std::string& description, std::string* error) {
    ensureInitialized();
    GError* failure = nullptr;
    GstElement* element = gst_parse_launch_full(description.c_str(), nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &failure);
    if (failure) {
        if (error)
            *error = failure->message;
        g_error_free(failure);
        // An error can still come with a partly built element. It has a floating reference, which
        // is sunk first so that the unref frees it.
        if (element)
            gst_object_unref(gst_object_ref_sink(element));
        return nullptr;
    }
    if (!element)
        return nullptr;
    return adopt(element);
}

std::unique_ptr<Pipeline> Pipeline::adopt(GstElement* pipeline) {
    return std::unique_ptr<Pipeline>(new Pipeline(pipeline));
}

Pipeline::Pipeline(GstElement* pipeline) : pipeline_(pipeline), ends_(std::make_shared<Ends>()) {
    // Turns the floating reference of a new element into one this object owns; the destructor
    // gives it back.
    gst_object_ref_sink(pipeline_);
    GstBus* bus = gst_element_get_bus(pipeline_);
    // The bus needs a plain pointer, so the weak pointer lives on the heap; the destroy callback
    // below deletes it when the handler is replaced.
    auto* weak = new std::weak_ptr<Ends>(ends_);
    gst_bus_set_sync_handler(bus, &Pipeline::onBusMessage, weak,
                             [](gpointer data) { delete static_cast<std::weak_ptr<Ends>*>(data); });
    gst_object_unref(bus);
}

Pipeline::~Pipeline() {
    // NULL comes first: it stops the streaming threads before the handler and the pipeline are
    // taken away.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(pipeline_);
}

GstBusSyncReply Pipeline::onBusMessage(GstBus*, GstMessage* message, gpointer data) {
    const auto type = GST_MESSAGE_TYPE(message);
    if (type != GST_MESSAGE_EOS && type != GST_MESSAGE_ERROR)
        return GST_BUS_DROP;
    std::string reason;
    if (type == GST_MESSAGE_ERROR) {
        GError* failure = nullptr;
        gst_message_parse_error(message, &failure, nullptr);
        if (failure) {
            reason = failure->message;
            g_error_free(failure);
        }
    }
    const auto& weak = *static_cast<std::weak_ptr<Ends>*>(data);
    // The weak pointer is copied into the task, because the heap one may be deleted before the
    // main loop gets to it.
    base::RunLoop::main().dispatch([weak, ended = type == GST_MESSAGE_EOS, reason = std::move(reason)] {
        auto ends = weak.lock();
        if (!ends)
            return;
        EndHandler handler;
        {
            std::lock_guard lock(ends->mutex);
            if (ends->told)
                return;
            ends->told = true;
            // The handler is copied out and called without the lock, so it may set another handler
            // or destroy the pipeline, and with it the stored original, while it runs.
            handler = ends->handler;
        }
        if (handler)
            handler(ended, reason);
    });
    return GST_BUS_DROP;
}

GstElement* Pipeline::element(const char* name) const {
    if (!GST_IS_BIN(pipeline_))
        return nullptr;
    GstElement* found = gst_bin_get_by_name(GST_BIN(pipeline_), name);
    if (found)
        gst_object_unref(found); // the pipeline keeps it
    return found;
}

void Pipeline::setEndHandler(EndHandler handler) {
    std::lock_guard lock(ends_->mutex);
    ends_->handler = std::move(handler);
}

bool Pipeline::setState(GstState state) {
    // An asynchronous change also counts as success; if it fails later, that arrives as an error
    // message at the end handler.
    return gst_element_set_state(pipeline_, state) != GST_STATE_CHANGE_FAILURE;
}

std::optional<double> Pipeline::position() const {
    gint64 at = 0;
    if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &at) || at < 0)
        return std::nullopt;
    // GStreamer counts in nanoseconds: 1500000000 becomes 1.5.
    return static_cast<double>(at) / GST_SECOND;
}

std::optional<double> Pipeline::duration() const {
    gint64 length = 0;
    // A length of zero is treated as unknown, unlike a position of zero.
    if (!gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &length) || length <= 0)
        return std::nullopt;
    return static_cast<double>(length) / GST_SECOND;
}

} // namespace media::gst
