#include "app/items/ZQCPostRules.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/Value.h"

#include <vector>

namespace {

std::vector<std::string_view> splitPostField(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// A format number in points; empty or non-positive counts as 0.
double bubblePoints(const std::vector<std::string_view>& numbers, size_t index) {
    if (index >= numbers.size())
        return 0;
    const auto pixels = base::doubleValue(numbers[index]);
    return pixels > 0 ? pixels / 2 : 0;
}

} // namespace

std::optional<ZQCPostRules::ContentKind> ZQCPostRules::contentKind(int64_t type, int64_t eType, bool clipsAllowed) {
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
        return static_cast<ContentKind>(type);
    case 5:
        return eType == 12 && clipsAllowed ? ContentKind::Clip : ContentKind::Video;
    default:
        return std::nullopt;
    }
}

std::optional<ZQCPostRules::Bubble> ZQCPostRules::bubble(std::string_view pictureUrl, std::string_view format,
                                                         const base::Dictionary* resizeTable) {
    if (pictureUrl.empty() || format.empty())
        return std::nullopt;
    auto numbers = splitPostField(format, '_');
    std::string fullForm;
    if (numbers.size() < 7) {
        const auto entry = resizeTable ? resizeTable->get(format) : base::Value();
        if (entry.string() == nullptr)
            return std::nullopt;
        fullForm = *entry.string();
        const auto full = splitPostField(fullForm, '_');
        numbers.resize(7);
        numbers[5] = full.size() > 5 ? full[5] : std::string_view();
        numbers[6] = full.size() > 6 ? full[6] : std::string_view();
    }
    Bubble bubble;
    bubble.top = bubblePoints(numbers, 0);
    bubble.bottom = bubblePoints(numbers, 1);
    bubble.left = bubblePoints(numbers, 2);
    bubble.right = bubblePoints(numbers, 3);
    bubble.minHeight = bubblePoints(numbers, 4);
    if (bubble.minHeight <= 0)
        bubble.minHeight = bubble.top + bubble.bottom + 30;
    bubble.bottomInset = bubblePoints(numbers, 5);
    bubble.leftInset = bubblePoints(numbers, 6);
    return bubble;
}

bool ZQCPostRules::showsTail(bool hugPicturesAllowed, const std::optional<std::string>& tailType,
                             const std::optional<std::string>& iconUrl, const std::optional<std::string>& iconLink,
                             const std::optional<std::string>& content) {
    // Replies read through the schema give unset texts as "" and an unset
    // type as "0", so only a non-zero type or a non-empty text counts.
    const auto given = [](const std::optional<std::string>& text) {
        return text && !text->empty();
    };
    const bool hasType = given(tailType) && base::integerValue(*tailType) != 0;
    return hugPicturesAllowed && (hasType || given(iconUrl) || given(iconLink) || given(content));
}

ZQCPostRules::SignatureStyle ZQCPostRules::signatureStyle(std::string_view fontName, std::string_view fontColor,
                                                          bool nightSkin) {
    if (fontName.empty() || fontColor.empty())
        return {};
    return {true, nightSkin ? 0.6 : 1.0};
}

bool ZQCPostRules::opensNativeApp(int64_t isNativeApp, std::string_view jumpAddress, std::string_view downloadAddress) {
    return isNativeApp == 1 && !jumpAddress.empty() && !downloadAddress.empty();
}

std::optional<ZQCPostRules::PixelSize> ZQCPostRules::pictureSize(std::string_view size) {
    const auto parts = splitPostField(size, ',');
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty())
        return std::nullopt;
    return PixelSize{base::integerValue(parts[0]), base::integerValue(parts[1])};
}

bool ZQCPostRules::inPictureBrowser(std::string_view imageType, std::string_view size) {
    if (imageType == "1")
        return false;
    const auto pixels = pictureSize(size);
    return pixels && pixels->width >= 80 && pixels->height >= 80;
}

std::string ZQCPostRules::emoticonCopyText(std::string_view name) {
    return "#(" + std::string(name) + ")";
}

std::optional<std::string> ZQCPostRules::bigEmoticonPackId(std::string_view dynamicUrl) {
    const auto slash = dynamicUrl.rfind('/');
    const auto name = slash == std::string_view::npos ? dynamicUrl : dynamicUrl.substr(slash + 1);
    const auto parts = splitPostField(name, '_');
    if (parts.size() < 2)
        return std::nullopt;
    return std::string(parts[1]);
}

bool ZQCPostRules::isMobileNumber(std::string_view phoneType) {
    return phoneType == "1";
}
