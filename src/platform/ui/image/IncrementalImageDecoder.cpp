#include "platform/ui/image/IncrementalImageDecoder.h"

#include "platform/ui/image/ImageDecoderFormats.h"

namespace ui {

void IncrementalImageDecoder::append(std::span<const uint8_t> bytes) {
    if (finished_)
        return;
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void IncrementalImageDecoder::finish() {
    finished_ = true;
}

std::shared_ptr<const Image> IncrementalImageDecoder::image() {
    // Each answer decodes from the start; asking again without new bytes
    // reuses it.
    if (bytes_.size() == decodedBytes_ && finished_ == decodedFinal_)
        return image_;
    decodedBytes_ = bytes_.size();
    decodedFinal_ = finished_;
    image_ = codec::decode(ImageDecoder::sniff(bytes_), bytes_, scale_, !finished_);
    return image_;
}

} // namespace ui
