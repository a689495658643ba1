#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// One logged-in account as the passport hands it to the host: who the user
// is and the tickets that prove the login. A login is complete when its
// uid, session ticket and display name are all non-empty.
struct PAQILoginModel {
    std::optional<std::string> uname;
    // The session ticket.
    std::optional<std::string> nxuss;
    std::optional<std::string> ptoken;
    std::optional<std::string> stoken;
    std::optional<std::string> displayname;
    // Decimal text.
    std::optional<std::string> uid;
    // Map key "os_type".
    std::optional<std::string> oauthType;
    std::optional<std::string> app;
    // Map key "os_headimgurl".
    std::optional<std::string> os_headImgURLString;

    // A record from its map form; nothing without a map.
    static std::optional<PAQILoginModel> initWithDictionary(const base::Dictionary* dictionary);
    static std::optional<PAQILoginModel> initWithDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
        return initWithDictionary(dictionary.get());
    }
    // The map form: every field with a value under its key.
    std::shared_ptr<base::Dictionary> toDictionary() const;
    std::string description() const;
    // The text a map value gives a field: texts as they are ("(null)" in any
    // case is nothing), numbers in decimal rounded to whole numbers, other
    // values their description.
    static std::optional<std::string> stringFromObject(const base::Value& value);

    bool isComplete() const;
    bool operator==(const PAQILoginModel&) const = default;
};
