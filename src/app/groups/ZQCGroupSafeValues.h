#pragma once

#include <optional>
#include <string>
#include <string_view>

// Checks for values that reach the group screens from outside (the bus,
// links, the scanner, messages, server answers) before they name a group,
// a table or a picture address.
namespace ZQCGroupSafeValues {

// A group id is 1 to 19 decimal digits, nothing else.
bool isGroupId(std::string_view text);
// A group id the service's 32-bit group fields can carry: sending a larger
// one would name another group, so it is refused before it is sent.
bool fitsInt32(std::string_view text);
// The same for the service's 64-bit fields (user ids).
bool fitsInt64(std::string_view text);
// The id when it is one, else nothing.
std::optional<std::string> groupIdOrNothing(const std::optional<std::string>& text);

// A portrait key is one path segment of letters, digits, '_', '.' and '-',
// never "." or ".."; the address is the host followed by the key. Nothing
// for any other key, so a key cannot move the address to another host or
// folder.
std::optional<std::string> portraitURL(const std::optional<std::string>& host, const std::optional<std::string>& key);

// Readings of the texts of a group record: a number ("" and nothing are 0),
// a flag ("1", "true"), a text that is there and not empty.
long integerOf(const std::optional<std::string>& text);
bool flagOf(const std::optional<std::string>& text);
bool filled(const std::optional<std::string>& text);

// A forum's official group, which has no grade and whose owner is the
// forum's owner.
constexpr long kOfficialGroupType = 4;

} // namespace ZQCGroupSafeValues
