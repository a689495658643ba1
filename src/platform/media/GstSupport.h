#pragma once

// GStreamer under the media layer's pipelines. Only this layer's sources
// include it: nothing above sees a GStreamer type.

#include <gst/gst.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace media::gst {

// gst_init once a process, on whichever thread asks first.
void ensureInitialized();

enum class Direction { Output, Input };
// Whether the default sound device of that direction opens: the automatic
// sink (source) picks a real device, not its silent fallback.
bool defaultDeviceAnswers(Direction direction);

// One pipeline: parsed from a launch description, torn down (state NULL,
// which stops its streaming threads) when it goes. Its end of stream or its
// first error is told once, on the main loop, to the end handler.
class Pipeline {
public:
    // Called with true at the end of the stream, false and the reason on an
    // error.
    using EndHandler = std::function<void(bool ended, const std::string& error)>;

    // Nothing when an element is missing or the description is wrong; the
    // reason goes to `error`.
    static std::unique_ptr<Pipeline> parse(const std::string& description, std::string* error = nullptr);
    // Takes a pipeline made by hand (a player element with its sinks set).
    static std::unique_ptr<Pipeline> adopt(GstElement* pipeline);
    ~Pipeline();

    GstElement* pipeline() const { return pipeline_; }
    // A named element of the pipeline, borrowed; null when there is none.
    GstElement* element(const char* name) const;
    void setEndHandler(EndHandler handler);
    // False when the change failed at once.
    bool setState(GstState state);
    // Seconds from the start, when the pipeline knows.
    std::optional<double> position() const;
    std::optional<double> duration() const;

    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

private:
    struct Ends;
    explicit Pipeline(GstElement* pipeline);
    static GstBusSyncReply onBusMessage(GstBus* bus, GstMessage* message, gpointer data);

    GstElement* pipeline_ = nullptr;
    std::shared_ptr<Ends> ends_;
};

} // namespace media::gst
