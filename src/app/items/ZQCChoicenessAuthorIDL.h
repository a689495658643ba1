#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The author of a featured item.
class ZQCChoicenessAuthorIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> uid;
    std::optional<std::string> name;
    std::optional<std::string> portrait;
    std::optional<std::string> gender;

    // The big portrait's address: the synced host followed by the portrait
    // key; nothing without a portrait.
    std::optional<std::string> userPhotoURL() const;

    BASE_MAPPING_RULES({
        {"uid", "id"},
        {"name", "name"},
        {"portrait", "portrait"},
        {"gender", "gender"},
    })
    BASE_OBJECT(ZQCChoicenessAuthorIDL, ZQCIMBaseMessageItem, uid, name, portrait, gender)
};
