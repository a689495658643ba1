#pragma once

#include "app/login/ZQCLoginInfoEntity.h"

#include <optional>
#include <string>

// What the native registration form hands to the registration request.
struct ZQCRegInfoEntity : ZQCLoginInfoEntity {
    std::optional<std::string> phoneNumber;
    std::optional<std::string> SMSCode;
};
