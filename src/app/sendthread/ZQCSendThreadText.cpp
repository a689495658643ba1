/*
 * Checks and trims the title and body text, keeping no state.
 */
#include "app/sendthread/ZQCSendThreadText.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Utf16.h"

namespace ZQCSendThreadText {

bool titleAccepts(std::string_view title, std::string_view replacement) {
    if (replacement.empty())
        return true;
    // After 30 units one more letter fits, while an emoji of two units is refused.
    return base::utf16Length(title) + base::utf16Length(replacement) <= kTitleLimit;
}

bool bodyHasText(std::string_view body) {
    return body.find_first_not_of(' ') != std::string_view::npos;
}

std::string trimmedTitle(std::string_view title) {
    return base::trim(title);
}

} // namespace ZQCSendThreadText
