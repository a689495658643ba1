/*
 * Gives the text whose measured height stands for the lines down to the caret.
 */
#include "app/sendthread/ZQCSendThreadCaretRoom.h"

#include "platform/base/Utf16.h"

std::string ZQCSendThreadCaretRoom::caretText(std::string_view text, size_t caret) {
    if (text.empty() || caret == 0)
        return "A";
    return base::substringUtf16(text, 0, caret);
}
