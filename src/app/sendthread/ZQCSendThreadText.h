#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The thread composer's own text rules, over UTF-16 units as the service
// counts them. Emoticon units and mentions follow the reply text's rules
// (reply/ZQCReplyText).
namespace ZQCSendThreadText {

// The longest title a person types; a prefix comes on top.
inline constexpr size_t kTitleLimit = 31;

// Whether the title field takes `replacement` over a title of `title`: a
// deletion always; an insert only when the whole of it still fits (the
// replaced part is not counted off, so nothing is ever cut).
bool titleAccepts(std::string_view title, std::string_view replacement);

// Whether the body has anything besides spaces (line breaks count).
bool bodyHasText(std::string_view body);

// The title as it is sent: blanks and line breaks gone from both ends.
std::string trimmedTitle(std::string_view title);

} // namespace ZQCSendThreadText
