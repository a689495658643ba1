#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>

class ZQCIMMsgItem;

// Readings shared by the chat side's rules over parsed content and ids.
namespace ZQCIMChatMsgSupport {

inline bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}
// Strings as they are, numbers in decimal; nothing for other values.
std::optional<std::string> textOf(const base::Value& value);
// Numbers, or decimal texts read from their start; nothing for anything
// else, so "no integer value" stays apart from 0.
std::optional<int64_t> integerOf(const base::Value& value);
// A decimal id as a 64-bit integer (0 when missing).
int64_t idValue(const std::optional<std::string>& id);
// The logged-in user id; by the main-queue hop when `fromBackground`.
std::optional<std::string> myUserId(bool fromBackground);
// `style` 1 for a message sent by `userId`, else 0.
void setStyleBySender(ZQCIMMsgItem& item, const std::optional<std::string>& userId);

} // namespace ZQCIMChatMsgSupport
