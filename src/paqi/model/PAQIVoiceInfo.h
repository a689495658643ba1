#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The voice identity of one account.
struct PAQIVoiceInfo {
    std::optional<std::string> voiceDisplayname;
    std::optional<std::string> voiceAuthsid;
    std::optional<std::string> voiceEncryptedUid;
    std::optional<std::string> voiceToken;
    std::optional<std::string> voiceUid;
    bool voiceNeedVerify = false;
    bool isVoiceUser = false;
    int64_t luckNumber = 0;

    // From an answer: "displayname", "authsid", "id", "token", "uid",
    // "needverify", "voice" and "lucknumber".
    static PAQIVoiceInfo initWithDictionary(const base::Dictionary& answer);
    std::shared_ptr<base::Dictionary> toDictionary() const;
    std::string description() const;
};
