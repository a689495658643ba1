#pragma once

#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace peer {

// The shapes of the IM service's answers in protobuf's JSON form.
namespace ImAnswers {

inline std::string write(const base::Value& value) {
    return base::Json::write(value).value_or("{}");
}

inline std::string errorAnswer(int32_t code, const std::string& message) {
    return write(base::Value(base::Dictionary::create(
        {{"error", base::Value(base::Dictionary::create({{"errorno", code}, {"usermsg", message}}))}})));
}

inline std::string dataAnswer(std::shared_ptr<base::Dictionary> data) {
    return write(base::Value(base::Dictionary::create({{"data", base::Value(std::move(data))}})));
}

// A number of the request's JSON form: int64 fields arrive as texts.
inline int64_t numberOf(const base::Value& value) {
    if (auto text = value.string())
        return std::strtoll(text->c_str(), nullptr, 10);
    return value.int64Value();
}

// A field of a request's "data" as a 32-bit number, a text or a double.
inline int32_t intOf(const base::Dictionary& data, const char* key, int32_t fallback = 0) {
    const base::Value& value = data.lookup(key);
    return value.hasValue() ? static_cast<int32_t>(numberOf(value)) : fallback;
}

inline std::string textOf(const base::Dictionary& data, const char* key) {
    return data.lookup(key).stringOr();
}

inline double doubleOf(const base::Dictionary& data, const char* key) {
    const base::Value& value = data.lookup(key);
    if (const auto* text = value.string())
        return std::strtod(text->c_str(), nullptr);
    return value.doubleValue();
}

} // namespace ImAnswers

} // namespace peer
