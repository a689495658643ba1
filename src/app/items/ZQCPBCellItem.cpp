#include "app/items/ZQCPBCellItem.h"

#include "app/items/ZQCBubbleResizeDictionary.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "platform/base/StringNumbers.h"

#include <string_view>
#include <vector>

namespace {

std::shared_ptr<ZQCUserItem> userFor(const base::Dictionary& map, const std::optional<std::string>& userId) {
    return userId ? map.lookup(*userId).objectAs<ZQCUserItem>() : nullptr;
}

void completeFloors(const base::Dictionary& map, const std::shared_ptr<base::Array>& floors) {
    if (!floors)
        return;
    for (size_t i = 0; i < floors->count(); ++i) {
        auto floor = (*floors)[i].objectAs<ZQCFloorItem>();
        if (!floor || floor->authorInfo)
            continue;
        if (auto user = userFor(map, floor->uIdAuthor))
            floor->authorInfo = std::move(user);
    }
}

} // namespace

void ZQCPBCellItem::setUserInfoMap(std::shared_ptr<base::Dictionary> map) {
    if (map == userInfoMap)
        return;
    userInfoMap = std::move(map);
    if (!userInfoMap)
        return;
    if (!authorInfo || !authorInfo->uID || authorInfo->uID->empty())
        authorInfo = userFor(*userInfoMap, uIdAuthor);
    completeFloors(*userInfoMap, replyFloorArray);
    completeFloors(*userInfoMap, addPostList);
}

namespace {

constexpr size_t kFullBubbleFormatParts = 7;
constexpr double kBubbleValueScale = 0.5;
constexpr double kBubbleExtraHeight = 30;
constexpr int64_t kBubbleMargin = 30;

// The format's parts between "_"; an empty format is one empty part.
std::vector<std::string> bubbleFormatParts(std::string_view format) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t end = format.find('_', start);
        parts.emplace_back(format.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

bool bubbleTextPresent(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// Half the part's integer value when it is there and not empty, else 0.
double halfOfPart(const std::vector<std::string>& parts, size_t index) {
    if (index >= parts.size() || parts[index].empty())
        return 0;
    return base::integerValue(parts[index]) * kBubbleValueScale;
}

// As halfOfPart(), but a value below 1 counts 0.
double halfOfPositivePart(const std::vector<std::string>& parts, size_t index) {
    if (index >= parts.size() || parts[index].empty() || base::integerValue(parts[index]) < 1)
        return 0;
    return halfOfPart(parts, index);
}

std::optional<std::string> fullBubbleFormat(const std::string& shortForm) {
    return MXPExtension::stringAtPath(ZQCBubbleResizeDictionary::sharedInstance()->dictionary(), shortForm);
}

} // namespace

bool ZQCPBCellItem::isHavingBubbleImg() const {
    if (!bubbleTextPresent(bimg_url) || !bubbleTextPresent(bimg_format))
        return false;
    if (bubbleFormatParts(*bimg_format).size() >= kFullBubbleFormatParts)
        return true;
    return fullBubbleFormat(*bimg_format).has_value();
}

ui::EdgeInsets ZQCPBCellItem::getBubbleImg() const {
    if (!isHavingBubbleImg())
        return {};
    auto parts = bubbleFormatParts(*bimg_format);
    ui::EdgeInsets insets;
    insets.top = halfOfPositivePart(parts, 0);
    insets.bottom = halfOfPositivePart(parts, 1);
    insets.left = halfOfPositivePart(parts, 2);
    insets.right = halfOfPositivePart(parts, 3);
    return insets;
}

ui::EdgeInsets ZQCPBCellItem::getBubbleImgLeftAndBottomInset(const std::optional<std::string>& format,
                                                             bool isUsingBubble) {
    if (!isUsingBubble)
        return {};
    auto parts = bubbleFormatParts(format.value_or(""));
    if (parts.size() < kFullBubbleFormatParts) {
        auto full = fullBubbleFormat(format.value_or(""));
        parts = full ? bubbleFormatParts(*full) : std::vector<std::string>{};
    }
    ui::EdgeInsets insets;
    insets.bottom = halfOfPart(parts, 5);
    insets.left = halfOfPart(parts, 6);
    return insets;
}

int64_t ZQCPBCellItem::getBubbleImgMinHeight() const {
    if (!isHavingBubbleImg())
        return 0;
    auto parts = bubbleFormatParts(*bimg_format);
    if (parts.size() >= 5 && !parts[4].empty()) {
        auto height = static_cast<int64_t>(halfOfPart(parts, 4));
        if (height > 0)
            return height;
    }
    ui::EdgeInsets insets = getBubbleImg();
    return static_cast<int64_t>(insets.top + insets.bottom + kBubbleExtraHeight);
}

int64_t ZQCPBCellItem::getBubbleImgCommonWidth() {
    return getZQCScreenWidth() - kBubbleMargin;
}
