/*
 * Computes what a field would hold after an edit, working in UTF-8 bytes, and supplies the forms'
 * width.
 */
#include "app/login/ZQCFormText.h"

#include "app/utils/ZQCWindowSize.h"

#include <algorithm>

std::string ZQCFormTextAfterChange(std::string_view text, base::Utf16Range range, std::string_view replacement) {
    const size_t begin = base::utf16OffsetToUtf8(text, range.location);
    const size_t end = base::utf16OffsetToUtf8(text, range.end());
    std::string changed(text.substr(0, begin));
    changed += replacement;
    // The max keeps an end before begin from copying bytes twice.
    changed += text.substr(std::max(begin, end));
    return changed;
}

double ZQCFormLayoutWidth() {
    return static_cast<double>(getZQCScreenWidth());
}
