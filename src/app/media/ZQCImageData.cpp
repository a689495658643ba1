/*
 * Builds picture records, strips the wrapping header from their bytes, and moves them to and from
 * an archive. The setters keep data_ unwrapped, and the content type is read from those unwrapped
 * bytes when none is given, so data has to be in place before the type. Decoding goes through one
 * path that checks the pixel count first and then picks a scale to suit the screen. On reading
 * from an archive, the content type decides whether the bytes or a decoded picture stay in memory.
 */
#include "app/media/ZQCImageData.h"

#include "platform/base/Archive.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>

namespace {

constexpr std::string_view kHeaderPrefix = "app:zequaclient;type:";
constexpr char kPlainType = '0';
constexpr size_t kHeaderTextMinimum = 25;
constexpr std::string_view kGifSignature = "GIF8";

bool startsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

} // namespace

std::shared_ptr<ZQCImageData> ZQCImageData::create(std::shared_ptr<const ui::Image> image, Bytes data,
                                                   std::optional<std::string> contentType, uint64_t dataLength) {
    auto record = std::make_shared<ZQCImageData>();
    record->image_ = std::move(image);
    record->setData(std::move(data));
    // Has to follow setData: without a given type, the type is derived from data_.
    record->setContentType(std::move(contentType));
    record->dataLength_ = dataLength;
    return record;
}

void ZQCImageData::setData(Bytes data) {
    if (data && startsWith(*data, kWrapHeader)) {
        // getDataNoheader returns a view into the old buffer, so the rest is copied into a buffer
        // of its own before the old one is let go. Bytes holding only the header become empty
        // data, not null.
        auto rest = getDataNoheader(*data);
        data = std::make_shared<const base::Data>(rest.begin(), rest.end());
    }
    data_ = std::move(data);
}

void ZQCImageData::setContentType(std::optional<std::string> contentType) {
    if (contentType)
        contentType_ = std::move(*contentType);
    else if (data_)
        getContentTypeFromData(*data_);
}

void ZQCImageData::getContentTypeFromData(std::span<const uint8_t> bytes) {
    if (isGifImageNoHeader(bytes))
        contentType_ = kGifContentType;
}

int64_t ZQCImageData::memoryCost() const {
    if (!image_)
        return 0;
    const auto size = image_->size();
    // A picture of 100 x 50 points at scale 2 costs 10000.
    return static_cast<int64_t>(size.width * size.height * image_->scale());
}

bool ZQCImageData::isZequaSepicalImage(std::span<const uint8_t> bytes) {
    // The prefix is 21 bytes long, so the type character sits at index 21 and the size check must
    // come before it is read. The closing ";" is not looked at here, whereas getDataNoheader needs
    // the whole header to match.
    return startsWith(bytes, kHeaderPrefix) && bytes.size() > kHeaderPrefix.size() &&
           bytes[kHeaderPrefix.size()] == kPlainType;
}

std::span<const uint8_t> ZQCImageData::getDataNoheader(std::span<const uint8_t> bytes) {
    return startsWith(bytes, kWrapHeader) ? bytes.subspan(kWrapHeader.size()) : bytes;
}

std::optional<std::string> ZQCImageData::getHeaderData(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderTextMinimum)
        return std::nullopt;
    // The text is not compared with the header: 25 bytes of anything yield their first 23.
    return std::string(bytes.begin(), bytes.begin() + kWrapHeader.size());
}

bool ZQCImageData::isGifImageNoHeader(std::span<const uint8_t> bytes) {
    return startsWith(bytes, kGifSignature);
}

std::shared_ptr<const ui::Image> ZQCImageData::getImageFromData(std::span<const uint8_t> bytes) {
    return decodeUnwrapped(getDataNoheader(bytes));
}

std::shared_ptr<const ui::Image> ZQCImageData::decodeUnwrapped(std::span<const uint8_t> bytes) {
    auto info = ui::ImageDecoder::info(bytes);
    // Checked on the header's figures before any pixels are decoded. The product is taken in 64
    // bits, as 70000 x 70000 would overflow an int. 6000 x 4000 passes the cap of 25165824; 8000 x
    // 4000 does not.
    if (!info || int64_t{info->width} * info->height > kMaxDecodePixels)
        return nullptr;
    return withScreenScale(ui::ImageDecoder::decode(bytes));
}

double ZQCImageData::scaleFor(int pixelWidth, int pixelHeight) {
    const auto& screen = ui::Screen::main();
    const double scale = screen.scale();
    const auto bounds = screen.bounds().size;
    // On a screen of 400 x 800 points at scale 2, a picture 800 pixels wide gets scale 2 whatever
    // its height, while one of 799 x 1599 gets 1.
    return pixelHeight >= bounds.height * scale || pixelWidth >= bounds.width * scale ? scale : 1;
}

std::shared_ptr<const ui::Image> ZQCImageData::withScreenScale(std::shared_ptr<const ui::Image> image) {
    if (!image || image->scale() != 1)
        return image;
    const double scale = scaleFor(image->pixelWidth(), image->pixelHeight());
    return scale == 1 ? image : image->withScale(scale);
}

void ZQCImageData::encodeWithCoder(base::KeyedArchiver& coder) const {
    if (data_)
        coder.encode("data", *data_);
    if (!contentType_.empty())
        coder.encode("contentType", contentType_);
    coder.encode("dataLength", static_cast<int64_t>(dataLength_));
}

void ZQCImageData::initWithCoder(const base::KeyedUnarchiver& coder) {
    auto bytes = coder.decode("data");
    Bytes data = bytes.data() ? std::make_shared<const base::Data>(*bytes.data()) : nullptr;
    auto type = coder.decode("contentType");
    // Assigned directly, since setContentType would look at data_, which is not set yet.
    contentType_ = type.string() ? *type.string() : std::string();
    if (contentType_.empty() && data)
        getContentTypeFromData(*data);
    // A negative stored length becomes 0; cast straight to unsigned it would turn into a huge one.
    dataLength_ = static_cast<uint64_t>(std::max<int64_t>(0, coder.decode("dataLength").int64Value()));
    // Asked only after the type is settled, because isGif compares contentType_.
    if (isGif()) {
        setData(std::move(data));
        return;
    }
    // Disk records are decoded when read, so memory holds pictures ready to
    // show; the bytes are not kept beside them.
    image_ = data ? decodeUnwrapped(*data) : nullptr;
    data_ = nullptr;
}
