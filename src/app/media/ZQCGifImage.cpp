/*
 * Turns the bytes of a picture into a still or an animation that fills in while it is used.
 * scanFile walks the GIF blocks without decoding pixels, and imageWithData uses its counts to
 * choose between the two. For an animation the first frame is decoded before returning, and
 * decodeRemaining adds the others from a global queue. The mutex guards what that worker changes;
 * the animated flag, first image and loop count are set before it starts and then stay fixed, so
 * they are read without it.
 */
#include "app/media/ZQCGifImage.h"

#include "platform/ui/image/ImageDecoder.h"
#include "platform/base/DispatchQueue.h"

#include <string_view>

namespace {

// Skips data sub-blocks from `offset`; false when the bytes end first.
bool skipSubBlocks(std::span<const uint8_t> bytes, size_t& offset) {
    // Each sub-block is a length byte and that many bytes, and a zero length ends the chain: 03 a
    // b c 00 moves the offset by 5. A length that runs past the end leaves the loop and gives
    // false.
    while (offset < bytes.size()) {
        const size_t size = bytes[offset++];
        if (size == 0)
            return true;
        offset += size;
    }
    return false;
}

size_t colorTableBytes(uint8_t flags) {
    // The top bit says a table is present and the low three bits give its size: 0xF7 means 256
    // colours of 3 bytes, 768 in all, and 0x80 means 2 colours, 6 bytes.
    return (flags & 0x80) ? 3u * (1u << ((flags & 0x07) + 1)) : 0;
}

// The file's first frame alone, with the time it shows by the delay rule.
struct FirstFrame {
    std::shared_ptr<const ui::Image> image;
    double duration = 0.1;
};

FirstFrame firstFrameOnly(std::span<const uint8_t> bytes, size_t firstFrameEnd) {
    // The prefix holds the header, the global colour table and any extension before the frame,
    // such as its delay; the trailer byte 0x3B makes it a complete one-frame GIF.
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(firstFrameEnd));
    prefix.push_back(0x3B);
    auto image = ui::ImageDecoder::decode(prefix);
    if (!image || image->frames().empty())
        return {image};
    const ui::ImageFrame& frame = image->frames().front();
    return {ui::Image::create(frame.bitmap, image->scale()), frame.duration};
}

} // namespace

std::optional<ZQCGifImage::FileFacts> ZQCGifImage::scanFile(std::span<const uint8_t> bytes) {
    // The 13 bytes of header and screen descriptor must be there before the fixed positions below
    // are read.
    if (bytes.size() < 13 || ui::ImageDecoder::sniff(bytes) != ui::ImageFormat::gif)
        return std::nullopt;
    FileFacts facts;
    // Sizes are little-endian, so the bytes 40 01 give 320.
    facts.width = bytes[6] | bytes[7] << 8;
    facts.height = bytes[8] | bytes[9] << 8;
    size_t offset = 13 + colorTableBytes(bytes[10]);
    while (offset < bytes.size()) {
        const uint8_t introducer = bytes[offset++];
        if (introducer == 0x3B)
            break;
        if (introducer == 0x21) {
            if (offset >= bytes.size())
                break;
            const uint8_t label = bytes[offset++];
            static constexpr std::string_view kLoopApplication = "NETSCAPE2.0";
            // The bound covers the furthest byte read, offset + 15. The offset itself does not
            // move here, so the skip below starts at the length byte of 11 and passes the whole
            // extension, as it does for other labels.
            if (label == 0xFF && offset + 16 <= bytes.size() && bytes[offset] == 11 &&
                std::string_view(reinterpret_cast<const char*>(&bytes[offset + 1]), 11) == kLoopApplication &&
                bytes[offset + 12] >= 3 && bytes[offset + 13] == 1)
                facts.loopCount = uint64_t{bytes[offset + 14]} | uint64_t{bytes[offset + 15]} << 8;
            if (!skipSubBlocks(bytes, offset))
                break;
        } else if (introducer == 0x2C) {
            if (offset + 10 > bytes.size())
                break;
            // Steps over the 9-byte image descriptor, a local colour table if flagged, and the LZW
            // code size byte, to reach the pixel sub-blocks.
            offset += 9 + colorTableBytes(bytes[offset + 8]) + 1;
            if (!skipSubBlocks(bytes, offset))
                break;
            // Counted only once its data has ended properly, so a frame cut off by the end of the
            // file is left out.
            if (++facts.frameCount == 1)
                facts.firstFrameEnd = offset;
        } else {
            break;
        }
    }
    return facts;
}

std::shared_ptr<ZQCGifImage> ZQCGifImage::imageWithData(std::span<const uint8_t> bytes) {
    if (bytes.empty())
        return nullptr;
    auto result = std::make_shared<ZQCGifImage>();
    const auto facts = scanFile(bytes);
    // The product is taken in 64 bits, where 1,000 frames of 65,535 by 65,535 still fit. At 500 by
    // 500, 134 frames (33,500,000 pixels) animate and 135 (33,750,000) do not.
    const bool animates = facts && facts->frameCount >= 2 && facts->frameCount <= kMaxFrames &&
                          static_cast<int64_t>(facts->frameCount) * facts->width * facts->height <= kMaxTotalPixels;
    if (!animates) {
        // A GIF over the limits has only its first frame decoded, which keeps memory to one
        // canvas; other data goes to the decoder whole.
        result->firstImage_ = facts && facts->frameCount >= 1 ? firstFrameOnly(bytes, facts->firstFrameEnd).image
                                                              : ui::ImageDecoder::decode(bytes);
        if (!result->firstImage_)
            return nullptr;
        if (result->firstImage_->isAnimated())
            result->firstImage_ = ui::Image::create(result->firstImage_->sharedBitmap(), result->firstImage_->scale());
        result->fileFrameCount_ = 1;
        result->finished_ = true;
        return result;
    }
    auto first = firstFrameOnly(bytes, facts->firstFrameEnd);
    auto whole = ui::ImageDecoder::info(bytes);
    if (!first.image || !whole)
        return nullptr;
    result->animated_ = true;
    result->fileFrameCount_ = facts->frameCount;
    result->loopCount_ = facts->loopCount;
    result->firstImage_ = first.image;
    result->frames_.push_back(first.image);
    result->frames_.reserve(facts->frameCount);
    // The first frame shows for its own delay from the start.
    result->durations_.push_back(first.duration);
    result->totalDuration_ = first.duration;
    // The span does not own its bytes, so the worker gets a copy; capturing result keeps the
    // object alive until decoding ends.
    base::DispatchQueue::global()->async([result, copy = std::vector<uint8_t>(bytes.begin(), bytes.end())]() mutable {
        result->decodeRemaining(std::move(copy));
    });
    return result;
}

void ZQCGifImage::decodeRemaining(std::vector<uint8_t> bytes) {
    // Decoded before the lock is taken, so readers are not held up by the slow part.
    auto decoded = ui::ImageDecoder::decode(bytes);
    std::lock_guard lock(mutex_);
    if (decoded) {
        const auto& frames = decoded->frames();
        // Starts at 1 because the first frame is already in place. If 10 frames were counted and 7
        // decode, the count drops to 7; if decoding fails, it drops to 1.
        for (size_t i = 1; i < frames.size() && i < fileFrameCount_; ++i) {
            frames_.push_back(ui::Image::create(frames[i].bitmap, decoded->scale()));
            durations_.push_back(frames[i].duration);
            totalDuration_ += frames[i].duration;
        }
    }
    // Frames the file promised but that did not decode are never waited for.
    fileFrameCount_ = frames_.size();
    finished_ = true;
}

size_t ZQCGifImage::fileFrameCount() const {
    std::lock_guard lock(mutex_);
    return fileFrameCount_;
}

size_t ZQCGifImage::decodedFrameCount() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
}

bool ZQCGifImage::decodingFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

std::shared_ptr<const ui::Image> ZQCGifImage::frameAt(size_t index) const {
    std::lock_guard lock(mutex_);
    if (!animated_)
        return firstImage_;
    // Null means the frame is not decoded yet or is out of range.
    return index < frames_.size() ? frames_[index] : nullptr;
}

double ZQCGifImage::durationAt(size_t index) const {
    std::lock_guard lock(mutex_);
    return index < durations_.size() ? durations_[index] : 0.1;
}

double ZQCGifImage::duration() const {
    std::lock_guard lock(mutex_);
    return totalDuration_;
}
