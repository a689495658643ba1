#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the native login form hands to the login request.
struct ZQCLoginInfoEntity {
    // 1: the user logs in with a phone number; 0: with a user name.
    int32_t accountType = 0;
    std::optional<std::string> userName;
    // As the form supplies it (Base64 of the typed text, which is an
    // encoding the service asks for, not a protection).
    std::optional<std::string> password;
    std::optional<std::string> vCodeMD5String;
    std::optional<std::string> verifyCode;
};
