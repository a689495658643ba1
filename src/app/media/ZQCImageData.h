#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace ui {
class Image;
}

// A picture as the caches keep it and as loads deliver it: the decoded
// picture, its bytes (always without the wrapping header), a content type
// and the byte length it was handed over with. The disk level keeps the
// bytes only; reading a record back decodes the picture again, except for a
// GIF, which keeps its bytes and no picture.
class ZQCImageData : public base::Object {
public:
    // Bytes some pictures arrive wrapped in.
    static constexpr std::string_view kWrapHeader = "app:zequaclient;type:0;";
    static constexpr const char* kGifContentType = "image/gif";
    static constexpr const char* kJpegContentType = "image/jpeg";
    // Pictures over this many pixels are not decoded: a small file may claim
    // a size that would take gigabytes.
    static constexpr int64_t kMaxDecodePixels = int64_t{24} * 1024 * 1024;

    using Bytes = std::shared_ptr<const base::Data>;

    static std::shared_ptr<ZQCImageData> create(std::shared_ptr<const ui::Image> image, Bytes data,
                                                std::optional<std::string> contentType, uint64_t dataLength);

    const std::shared_ptr<const ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const ui::Image> image) { image_ = std::move(image); }
    const Bytes& data() const { return data_; }
    // Keeps the unwrapped form of the bytes.
    void setData(Bytes data);
    const std::string& contentType() const { return contentType_; }
    // Nothing derives the type from the data instead.
    void setContentType(std::optional<std::string> contentType);
    uint64_t dataLength() const { return dataLength_; }
    void setDataLength(uint64_t length) { dataLength_ = length; }
    bool isGif() const { return contentType_ == kGifContentType; }

    // What the picture weighs in the memory level: points times scale; 0
    // without a picture.
    int64_t memoryCost() const;

    // "image/gif" when the data is a GIF; otherwise the type stays.
    void getContentTypeFromData(std::span<const uint8_t> bytes);

    // Whether the bytes begin with the header text and the type character 0.
    static bool isZequaSepicalImage(std::span<const uint8_t> bytes);
    // The bytes after the whole 23-byte header, or the bytes themselves.
    static std::span<const uint8_t> getDataNoheader(std::span<const uint8_t> bytes);
    // The first 23 bytes for bytes of at least 25, else nothing.
    static std::optional<std::string> getHeaderData(std::span<const uint8_t> bytes);
    static bool isGifImageNoHeader(std::span<const uint8_t> bytes);
    // Unwraps and decodes; a large picture gets the screen's scale (see the
    // .cpp). Nothing for undecodable bytes or a picture over the pixel cap.
    static std::shared_ptr<const ui::Image> getImageFromData(std::span<const uint8_t> bytes);
    // The screen's scale for a scale-1 picture at least as large as the
    // screen in pixels along one side; the picture itself otherwise.
    static std::shared_ptr<const ui::Image> withScreenScale(std::shared_ptr<const ui::Image> image);
    // The scale that rule gives a picture of these pixels.
    static double scaleFor(int pixelWidth, int pixelHeight);

    bool supportsCoding() const override { return true; }
    // The bytes under "data", "contentType" when there is one, "dataLength".
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    BASE_OBJECT(ZQCImageData, base::Object)

private:
    // Bytes already unwrapped (a record's own) are decoded as they are.
    static std::shared_ptr<const ui::Image> decodeUnwrapped(std::span<const uint8_t> bytes);

    std::shared_ptr<const ui::Image> image_;
    Bytes data_;
    std::string contentType_;
    uint64_t dataLength_ = 0;
};
