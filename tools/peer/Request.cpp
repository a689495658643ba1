#include "peer/Request.h"

#include "platform/base/Digest.h"

#include <charconv>

namespace peer {

namespace {

std::optional<std::string> firstValue(const NameValueList& items, std::string_view name) {
    for (const auto& [key, value] : items) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

} // namespace

ElidedBytes ElidedBytes::of(std::string_view bytes) {
    auto digest = base::sha256(bytes);
    return {bytes.size(), base::hexText(digest)};
}

std::optional<std::string> Request::queryValue(std::string_view name) const {
    return firstValue(queryItems, name);
}

std::optional<std::string> Request::formValue(std::string_view name) const {
    return firstValue(formValues, name);
}

std::optional<std::string> Request::cookie(std::string_view name) const {
    return firstValue(cookies, name);
}

const MultipartPart* Request::part(std::string_view name) const {
    for (const auto& part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

std::optional<int64_t> Request::cmd() const {
    auto text = queryValue("cmd");
    if (!text)
        return std::nullopt;
    int64_t number = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return number;
}

} // namespace peer
