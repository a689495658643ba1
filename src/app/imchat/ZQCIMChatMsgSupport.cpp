/*
 * Converts loosely typed values and optional ids into the forms the chat code compares, and marks
 * a message as own or foreign.
 */
#include "app/imchat/ZQCIMChatMsgSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/StringNumbers.h"

namespace ZQCIMChatMsgSupport {

std::optional<std::string> textOf(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    // The fraction is cut towards zero, so 3.9 gives "3".
    if (value.isDouble())
        return std::to_string(static_cast<int64_t>(value.doubleValue()));
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return std::nullopt;
}

std::optional<int64_t> integerOf(const base::Value& value) {
    if (value.isNumber())
        return value.int64Value();
    // Empty text counts as no value, not as 0.
    if (const auto* text = value.string(); text && !text->empty())
        return base::longLongValue(*text);
    return std::nullopt;
}

int64_t idValue(const std::optional<std::string>& id) {
    return id ? base::longLongValue(*id) : 0;
}

std::optional<std::string> myUserId(bool fromBackground) {
    if (fromBackground)
        return ZQCIMChatMsgUtility::safeGetMyUserIdInAsync();
    return ZQCAccountSettings::sharedSettings()->getUserUID();
}

void setStyleBySender(ZQCIMMsgItem& item, const std::optional<std::string>& userId) {
    // The sender must have text first: two missing ids compare equal, and a message without a
    // sender would otherwise count as own.
    item.style = hasText(item.userId) && item.userId == userId ? 1 : 0;
}

} // namespace ZQCIMChatMsgSupport
