#pragma once

#include "platform/ui/image/Image.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

// An animated GIF whose frames keep their own delays. The first frame is
// decoded at once; the others follow on a background queue and are published
// whole (bitmap and duration together) under a lock. A GIF of 2 to 1,000
// frames whose decoded frames fit kMaxTotalPixels animates; anything else
// decodable is a plain image of its first frame.
class ZQCGifImage {
public:
    static constexpr size_t kMaxFrames = 1000;
    // Every frame is a full canvas bitmap: the frame count alone does not
    // bound the memory a downloaded file can ask for.
    static constexpr int64_t kMaxTotalPixels = 32 * 1024 * 1024;

    // Nothing for bytes that decode to no picture.
    static std::shared_ptr<ZQCGifImage> imageWithData(std::span<const uint8_t> bytes);

    // Frames, their structure and pixel size from the file alone.
    struct FileFacts {
        size_t frameCount = 0;
        int width = 0;
        int height = 0;
        // The bytes up to the end of the first frame's data.
        size_t firstFrameEnd = 0;
        // The whole file's loop count; 0 plays forever.
        uint64_t loopCount = 0;
    };
    static std::optional<FileFacts> scanFile(std::span<const uint8_t> bytes);

    bool isAnimated() const { return animated_; }
    // The plain image, or the first frame of an animated one.
    const std::shared_ptr<const ui::Image>& image() const { return firstImage_; }
    ui::Size size() const { return firstImage_ ? firstImage_->size() : ui::Size{}; }
    // The frames in the file; the animation wraps (and counts loops) at this.
    // Once decoding ends, the frames that really decoded.
    size_t fileFrameCount() const;
    uint64_t loopCount() const { return loopCount_; }

    size_t decodedFrameCount() const;
    bool decodingFinished() const;
    // The frames available now; kept by the caller while it shows one.
    std::shared_ptr<const ui::Image> frameAt(size_t index) const;
    double durationAt(size_t index) const;
    // The sum of the durations of the frames decoded so far.
    double duration() const;

private:
    void decodeRemaining(std::vector<uint8_t> bytes);

    bool animated_ = false;
    std::shared_ptr<const ui::Image> firstImage_;
    size_t fileFrameCount_ = 0;
    uint64_t loopCount_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<const ui::Image>> frames_;
    std::vector<double> durations_;
    double totalDuration_ = 0;
    bool finished_ = false;
};
