#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The transfer form of a login: the flat record in which a login travels in
// notifications, between the passport pages and services, and through the
// store shared with the maker's other applications.
class PAQITOLoginModel {
public:
    std::optional<std::string> uname;
    std::optional<std::string> email;
    std::optional<std::string> phonenum;
    std::optional<std::string> nxuss;
    std::optional<std::string> ptoken;
    std::optional<std::string> stoken;
    std::optional<std::string> uid;
    std::optional<std::string> displayname;
    // Map key "os_type".
    std::optional<std::string> oauthType;
    std::optional<std::string> app;
    // Map key "os_headimgurl".
    std::optional<std::string> os_headImgURLString;

    // The picture address with a cache-breaking "?cdnversion=" and the Unix
    // time; a stored address that already carries one is first cut at its
    // "?" (the stored field too).
    std::optional<std::string> portrait() const;
    void setPortrait(std::optional<std::string> portrait) { portrait_ = std::move(portrait); }

    static std::optional<PAQITOLoginModel> initWithDictionary(const base::Dictionary* dictionary);
    static std::optional<PAQITOLoginModel> initWithDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
        return initWithDictionary(dictionary.get());
    }
    // Every field with a value under its key ("portrait" through portrait()).
    std::shared_ptr<base::Dictionary> toDictionary() const;
    // A copy whose portrait is read through portrait().
    PAQITOLoginModel copy() const;
    static std::optional<std::string> stringFromObject(const base::Value& value);

    // Complete: uid, display name and session ticket are all non-empty.
    bool isValid() const;

private:
    mutable std::optional<std::string> portrait_;
};
