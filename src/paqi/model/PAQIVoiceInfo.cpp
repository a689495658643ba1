/*
 * Reads a voice identity from a service answer and writes it back out as a dictionary for passing
 * on or printing. The two directions use different key names, and description prints what
 * toDictionary returns.
 */
#include "paqi/model/PAQIVoiceInfo.h"

#include "paqi/common/PAQIDictionaryAddition.h"

#include "platform/base/StringNumbers.h"

namespace {

// A flag may come as text or as another kind of value: text is parsed by base::boolValue, the rest
// by the value's own conversion.
bool truthOf(const base::Value& value) {
    if (const auto* text = value.string())
        return base::boolValue(*text);
    return value.boolValue();
}

} // namespace

PAQIVoiceInfo PAQIVoiceInfo::initWithDictionary(const base::Dictionary& answer) {
    PAQIVoiceInfo info;
    info.voiceDisplayname = PAQIDictionaryAddition::stringForKey(answer, "displayname");
    info.voiceAuthsid = PAQIDictionaryAddition::stringForKey(answer, "authsid");
    info.voiceEncryptedUid = PAQIDictionaryAddition::stringForKey(answer, "id");
    info.voiceToken = PAQIDictionaryAddition::stringForKey(answer, "token");
    info.voiceUid = PAQIDictionaryAddition::stringForKey(answer, "uid");
    info.voiceNeedVerify = truthOf(answer.get("needverify"));
    info.isVoiceUser = truthOf(answer.get("voice"));
    info.luckNumber = PAQIDictionaryAddition::integerForKey(answer, "lucknumber");
    return info;
}

// These are not the keys that initWithDictionary reads ("voiceUid" here, "uid" there), so the
// result cannot be fed back to it. A string without a value leaves its key out, while the two
// flags, as 1 or 0, and luckNumber are written every time.
std::shared_ptr<base::Dictionary> PAQIVoiceInfo::toDictionary() const {
    auto map = base::Dictionary::create();
    auto put = [&map](const char* key, const std::optional<std::string>& value) {
        if (value)
            map->set(key, *value);
    };
    put("voiceDisplayname", voiceDisplayname);
    put("voiceAuthsid", voiceAuthsid);
    put("voiceEncrypteduid", voiceEncryptedUid);
    put("voiceToken", voiceToken);
    put("voiceUid", voiceUid);
    map->set("voiceNeedverify", voiceNeedVerify ? 1 : 0);
    map->set("isVoiceUser", isVoiceUser ? 1 : 0);
    map->set("luckNumber", luckNumber);
    return map;
}

std::string PAQIVoiceInfo::description() const {
    return base::Value(toDictionary()).description();
}
