#pragma once

#include "platform/base/Value.h"
#include "platform/ui/image/ImageDecoder.h"

#include <memory>
#include <optional>
#include <span>

namespace ui {

// A picture that is still downloading. Bytes are appended as they arrive;
// `image()` shows what they hold so far: the rows of a PNG or JPEG decoded
// so far (the rest transparent, grey for a JPEG; a progressive file shows
// its coarse passes), the GIF frames that arrived whole, and a WebP once it
// is complete. After `finish()` the answer is the full decode, or nothing.
class IncrementalImageDecoder {
public:
    explicit IncrementalImageDecoder(double scale = 1) : scale_(scale) {}

    void append(std::span<const uint8_t> bytes);
    // No more bytes will come.
    void finish();
    bool isFinished() const { return finished_; }
    size_t byteCount() const { return bytes_.size(); }

    ImageFormat format() const { return ImageDecoder::sniff(bytes_); }
    // The stored pixel size, once the header has arrived.
    std::optional<ImageInfo> info() const { return ImageDecoder::info(bytes_); }
    std::shared_ptr<const Image> image();

private:
    base::Data bytes_;
    double scale_ = 1;
    bool finished_ = false;
    // The last answer and how many bytes it was made from.
    std::shared_ptr<const Image> image_;
    size_t decodedBytes_ = 0;
    bool decodedFinal_ = false;
};

} // namespace ui
