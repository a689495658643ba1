/*
 * Hands the cut to the platform's UTF-16 substring helper, starting at unit 0.
 */
#include "app/richtext/ZQCTextCut.h"

#include "platform/base/Utf16.h"

std::string ZQCFirstCharacters(std::string_view text, size_t count) {
    return base::substringUtf16(text, 0, count);
}
