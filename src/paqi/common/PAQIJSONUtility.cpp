/*
 * Converts between JSON text, bytes and base::Value by way of base::Json. The two writers pass a
 * value that already has the wanted form through unchanged, without checking that it is JSON.
 */
#include "paqi/common/PAQIJSONUtility.h"

#include "platform/base/Json.h"
#include "platform/base/Utf16.h"

base::Value PAQIJSONUtility::objectFromJSONString(std::string_view text) {
    if (text.empty())
        return {};
    return base::Json::parse(text);
}

base::Value PAQIJSONUtility::objectFromJSONData(const base::Data& data) {
    return base::Json::parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<std::string> PAQIJSONUtility::stringFromJSONObject(const base::Value& object) {
    // A text comes back without JSON quotes, so parsing the result need not restore the value.
    if (const auto* text = object.string())
        return *text;
    return base::Json::write(object);
}

std::optional<base::Data> PAQIJSONUtility::dataFromJSONObject(const base::Value& object) {
    // Only bytes take this shortcut; a text value goes to the JSON writer here.
    if (const auto* bytes = object.data())
        return *bytes;
    auto text = base::Json::write(object);
    if (!text)
        return std::nullopt;
    return base::Data(text->begin(), text->end());
}

base::Data PAQIJSONUtility::dataFromJSONString(std::string_view text) {
    return base::Data(text.begin(), text.end());
}

std::optional<std::string> PAQIJSONUtility::stringFromJSONData(const base::Data& data) {
    std::string text(data.begin(), data.end());
    if (!base::isValidUtf8(text))
        return std::nullopt;
    return text;
}
