#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>
#include <string_view>

// JSON conversions of the passport library. An operation that gives nothing
// returns nothing.
class PAQIJSONUtility {
public:
    // A non-empty text parsed as JSON; nothing for an empty text or invalid
    // JSON.
    static base::Value objectFromJSONString(std::string_view text);
    static base::Value objectFromJSONData(const base::Data& data);
    // A text as it is; any other value as compact JSON; nothing for nothing
    // or a value JSON cannot carry.
    static std::optional<std::string> stringFromJSONObject(const base::Value& object);
    // Bytes as they are; any other value as compact JSON bytes.
    static std::optional<base::Data> dataFromJSONObject(const base::Value& object);
    static base::Data dataFromJSONString(std::string_view text);
    // Nothing for bytes that are not UTF-8.
    static std::optional<std::string> stringFromJSONData(const base::Data& data);
};
