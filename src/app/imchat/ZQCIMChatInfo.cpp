/*
 * Builds, checks and compares chat identities and turns them into a dictionary and back. Both
 * factories end in the same test, so an object made by them starts valid, but its fields are
 * public and the comparisons check again before they read the id.
 */
#include "app/imchat/ZQCIMChatInfo.h"

#include "platform/base/StringNumbers.h"

std::shared_ptr<ZQCIMChatInfo> ZQCIMChatInfo::chatInfo(const std::optional<std::string>& objId, int32_t type) {
    // Any other type number is accepted, even one outside the enum.
    if (type == kChatNone || !objId || objId->empty())
        return nullptr;
    auto info = std::make_shared<ZQCIMChatInfo>();
    info->chatType = type;
    info->chatObjId = objId;
    return info;
}

std::shared_ptr<ZQCIMChatInfo> ZQCIMChatInfo::chatInfo(const base::Dictionary* dictionary) {
    if (!dictionary)
        return nullptr;
    const auto* type = dictionary->lookup(kChatTypeKey).string();
    if (!type || type->empty())
        return nullptr;
    // A missing id stays unset here and is refused by the other overload.
    std::optional<std::string> objId;
    if (const auto* text = dictionary->lookup(kChatObjIdKey).string())
        objId = *text;
    return chatInfo(objId, static_cast<int32_t>(base::longLongValue(*type)));
}

bool ZQCIMChatInfo::isValid() const {
    return chatType != kChatNone && chatObjId && !chatObjId->empty();
}

bool ZQCIMChatInfo::isValidChatInfo(const std::shared_ptr<ZQCIMChatInfo>& info) {
    return info && info->isValid();
}

bool ZQCIMChatInfo::isChatInfoInArray(const std::optional<std::string>& objId, int32_t type,
                                      const std::vector<std::shared_ptr<ZQCIMChatInfo>>& infos) {
    if (!objId || objId->empty() || type == kChatNone)
        return false;
    for (const auto& info : infos) {
        // Validity comes first because the id is dereferenced after it; null entries are skipped
        // the same way.
        if (isValidChatInfo(info) && info->chatType == type && *info->chatObjId == *objId)
            return true;
    }
    return false;
}

// The type is written as text, 2 as "2", because the dictionary overload of chatInfo reads it as
// text.
std::shared_ptr<base::Dictionary> ZQCIMChatInfo::formatToDictionary() const {
    if (!isValid())
        return nullptr;
    return base::Dictionary::create({{kChatObjIdKey, *chatObjId}, {kChatTypeKey, std::to_string(chatType)}});
}

bool ZQCIMChatInfo::isEqualToChatInfo(const std::shared_ptr<ZQCIMChatInfo>& other) const {
    // This object's own validity needs no test: being equal to a valid one makes it valid.
    return isValidChatInfo(other) && chatObjId == other->chatObjId && chatType == other->chatType;
}

bool ZQCIMChatInfo::isEqualTo(const std::optional<std::string>& objId, int32_t type) const {
    return type != kChatNone && objId && isValid() && *chatObjId == *objId && chatType == type;
}
