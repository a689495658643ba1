/*
 * Cuts a bubble's underscore-joined format into fields and reads from them the text insets, the
 * least height and whether a bubble applies at all. Each call splits the string afresh; nothing is
 * cached. For the first two an absent format counts as an empty one, giving zero insets and a
 * height of 30.
 */
#include "app/sendthread/ZQCSendThreadBubbleFormat.h"

#include "app/items/ZQCBubbleResizeDictionary.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "platform/base/StringNumbers.h"

#include <string_view>
#include <vector>

namespace {

constexpr size_t kFullFormatFields = 7;
constexpr double kBubbleExtraMinHeight = 30;

// Empty pieces are kept so that positions stay fixed: "20__30" gives "20", "" and "30". An empty
// string gives one empty field.
std::vector<std::string_view> bubbleFields(std::string_view format) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = format.find('_', start);
        parts.push_back(format.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

double halfField(const std::vector<std::string_view>& parts, size_t index) {
    if (index >= parts.size() || parts[index].empty())
        return 0;
    return static_cast<double>(base::integerValue(parts[index])) / 2;
}

bool formatTextPresent(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

namespace ZQCSendThreadBubbleFormat {

ui::EdgeInsets textInsets(const std::optional<std::string>& format) {
    // The fields are views into this string, so it has to outlive them.
    const std::string text = format.value_or("");
    const auto parts = bubbleFields(text);
    ui::EdgeInsets insets;
    insets.top = halfField(parts, 0);
    insets.bottom = halfField(parts, 1);
    insets.left = halfField(parts, 2);
    insets.right = halfField(parts, 3);
    return insets;
}

int64_t minimumHeight(const std::optional<std::string>& format) {
    const std::string text = format.value_or("");
    const auto parts = bubbleFields(text);
    // A fifth field of "61" gives 30.5, cut to 30. With "20_10_8_8_0" the height comes from the
    // insets instead: 10 + 5 + 30 = 45.
    if (parts.size() >= 5 && !parts[4].empty()) {
        const auto height = static_cast<int64_t>(halfField(parts, 4));
        if (height > 0)
            return height;
    }
    const auto insets = textInsets(format);
    return static_cast<int64_t>(insets.top + insets.bottom + kBubbleExtraMinHeight);
}

bool isUsingBubble(const std::optional<std::string>& url, const std::optional<std::string>& format) {
    if (!formatTextPresent(url) || !formatTextPresent(format))
        return false;
    if (bubbleFields(*format).size() >= kFullFormatFields)
        return true;
    return MXPExtension::stringAtPath(ZQCBubbleResizeDictionary::sharedInstance()->dictionary(), *format).has_value();
}

} // namespace ZQCSendThreadBubbleFormat
