#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>
#include <string_view>

// How the row parsers read and write column values.
namespace ZQCIMDBRowValues {

// A column as text: numbers in decimal; a null or a blob as nothing.
inline std::optional<std::string> text(const base::Dictionary& row, std::string_view key) {
    const base::Value* value = row.find(key);
    if (!value)
        return std::nullopt;
    if (const auto* string = value->string())
        return *string;
    if (value->isNumber())
        return std::to_string(value->int64Value());
    return std::nullopt;
}

// Nothing is never written, so an update keeps the stored value.
inline void put(base::Dictionary& dict, std::string_view key, const std::optional<std::string>& value) {
    if (value)
        dict.set(std::string(key), *value);
}

} // namespace ZQCIMDBRowValues
