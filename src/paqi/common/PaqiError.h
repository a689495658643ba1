#pragma once

#include <cstdint>
#include <string>

// The texts for the user of the passport service's error codes.
class PaqiError {
public:
    // The general table; "未知错误" for a code it lacks.
    static std::string getErrorStrWithCode(int64_t code);
    // Logins through outside services; "未知错误" for a code it lacks.
    static std::string getOauthErrorStrWithCode(int64_t code);
    // Registration by an upward SMS for 0, 1, 2, 3 and 5; the general table
    // for every other code.
    static std::string getSmsRegErrorStrWithCode(int64_t code);
};
