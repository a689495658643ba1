// Picture bytes as downloads and the picture cache's disk records carry
// them: the wrapping header and GIF tests agree with each other, a record
// keeps the unwrapped bytes, and a record archived and read back holds the
// same bytes (a GIF) or the same picture as a direct decode. The same bytes
// are also read as a damaged disk record.
#include "ScratchHome.h"
#include "app/media/ZQCImageData.h"
#include "app/media/ZQCProgressiveImageSchedule.h"

#include "platform/base/Archive.h"
#include "platform/base/ClassInfo.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// As in fuzz_image: pictures that claim more than this are only checked for
// their header, since decoding them twice under the sanitizers takes seconds.
constexpr int64_t kFuzzedPixels = int64_t{4} * 1024 * 1024;

bool registered = [] {
    base::ClassRegistry::add<ZQCImageData>();
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    (void)registered;
    const std::span<const uint8_t> bytes(data, size);
    (void)base::Archive::decode(bytes);

    const auto unwrapped = ZQCImageData::getDataNoheader(bytes);
    if (unwrapped.size() != size && (!ZQCImageData::isZequaSepicalImage(bytes) || size - unwrapped.size() != 23))
        std::abort(); // only the whole header is taken off
    if (ZQCImageData::getHeaderData(bytes).has_value() != (size >= 25))
        std::abort();

    auto shared = std::make_shared<const base::Data>(bytes.begin(), bytes.end());
    auto record = ZQCImageData::create(nullptr, shared, std::nullopt, size);
    if (record->data()->size() != unwrapped.size() || record->dataLength() != size)
        std::abort();
    if (record->isGif() != ZQCImageData::isGifImageNoHeader(unwrapped))
        std::abort();

    const auto info = ui::ImageDecoder::info(unwrapped);
    if (info && int64_t{info->width} * info->height > kFuzzedPixels)
        return 0;
    // A partial picture (all but the last byte) is a preview within the
    // preview limit whose bitmap is the picture's reduced by a whole factor.
    if (size > 1) {
        const base::Data partial(bytes.begin(), bytes.end() - 1);
        const auto whole = ui::ImageDecoder::info(partial);
        if (auto preview = ZQCProgressiveImageSchedule::decodePartial(partial)) {
            if (!whole || int64_t{preview->pixelWidth()} * preview->pixelHeight() >
                              std::max<int64_t>(ZQCProgressiveImageSchedule::kPreviewPixels,
                                                int64_t{whole->width} * whole->height))
                std::abort();
            const double reduction = ZQCImageData::scaleFor(whole->width, whole->height) / preview->scale();
            if (std::abs(preview->pixelWidth() * reduction - whole->width) >= reduction)
                std::abort();
        }
    }
    auto archived = base::Archive::encode(record);
    if (!archived.ok())
        std::abort();
    const base::Value decoded = base::Archive::decode(archived.value());
    auto back = decoded.objectAs<ZQCImageData>();
    if (!back || back->dataLength() != size)
        std::abort(); // our own record must read back
    if (record->isGif()) {
        if (!back->data() || *back->data() != *record->data())
            std::abort();
        return 0;
    }
    const auto direct = ZQCImageData::getImageFromData(bytes);
    if (static_cast<bool>(direct) != static_cast<bool>(back->image()))
        std::abort();
    if (direct && direct->size() != back->image()->size())
        std::abort();
    return 0;
}
