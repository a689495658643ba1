#pragma once

#include "platform/base/ClassInfo.h"

#include <cstdint>
#include <optional>
#include <string>

// The error number and message of a login or registration reply.
class ErrorInfo : public base::Object {
public:
    int32_t errorCode = 0;
    std::optional<std::string> errorContent;

    BASE_OBJECT(ErrorInfo, base::Object, errorCode, errorContent)
};
