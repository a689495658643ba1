#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/StringNumbers.h"

namespace MXPExtension {

const base::Value* valueAtPath(const base::Dictionary* dict, std::string_view path) {
    if (!dict)
        return nullptr;
    const base::Dictionary* current = dict;
    const base::Value* found = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view key = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (key.empty())
            continue;
        found = current->find(key);
        if (!found || slash == std::string_view::npos)
            return found;
        current = found->dictionaryView();
        if (!current)
            return nullptr;
    }
    // Only empty components were left: the walk ends at the dictionary the
    // last key named (nothing when no key was walked).
    return found;
}

base::Value objectAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path) {
    const base::Value* found = valueAtPath(dict.get(), path);
    return found ? *found : base::Value();
}

base::Value objectAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path, base::Value otherwise) {
    base::Value value = objectAtPath(dict, path);
    return value.isNothing() ? otherwise : value;
}

bool boolAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path, bool otherwise) {
    const base::Value* found = valueAtPath(dict.get(), path);
    if (!found)
        return otherwise;
    const base::Value& value = *found;
    if (value.isNull())
        return false;
    if (auto number = value.number())
        return number->int32Value() != 0;
    if (const std::string* text = value.string()) {
        if (*text == "1")
            return true;
        return !text->empty() && std::string_view("yYtT").find(text->front()) != std::string_view::npos;
    }
    return otherwise;
}

std::optional<base::Number> numberAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path) {
    const base::Value* found = valueAtPath(dict.get(), path);
    if (!found)
        return std::nullopt;
    const base::Value& value = *found;
    if (auto number = value.number())
        return number;
    if (const std::string* text = value.string())
        return base::Number(base::doubleValue(*text));
    return std::nullopt;
}

base::Number numberAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path,
                          base::Number otherwise) {
    return numberAtPath(dict, path).value_or(otherwise);
}

std::optional<std::string> stringAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path) {
    const base::Value* found = valueAtPath(dict.get(), path);
    if (!found)
        return std::nullopt;
    const base::Value& value = *found;
    if (const std::string* text = value.string())
        return *text;
    if (auto number = value.number())
        return std::to_string(number->int64Value());
    return std::nullopt;
}

std::string stringAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path, std::string otherwise) {
    auto text = stringAtPath(dict, path);
    return text ? std::move(*text) : std::move(otherwise);
}

std::shared_ptr<base::Array> arrayAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path,
                                         std::shared_ptr<base::Array> otherwise) {
    const base::Value* found = valueAtPath(dict.get(), path);
    auto array = found ? found->array() : nullptr;
    return array ? array : otherwise;
}

std::shared_ptr<base::Array> mutableArrayAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path,
                                                std::shared_ptr<base::Array> otherwise) {
    const base::Value* found = valueAtPath(dict.get(), path);
    auto array = found ? found->array() : nullptr;
    return array && array->isMutable() ? array : otherwise;
}

std::shared_ptr<base::Dictionary> dictAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path,
                                             std::shared_ptr<base::Dictionary> otherwise) {
    const base::Value* value = valueAtPath(dict.get(), path);
    auto found = value ? value->dictionary() : nullptr;
    return found ? found : otherwise;
}

std::shared_ptr<base::Dictionary> mutableDictAtPath(const std::shared_ptr<base::Dictionary>& dict,
                                                    std::string_view path,
                                                    std::shared_ptr<base::Dictionary> otherwise) {
    const base::Value* value = valueAtPath(dict.get(), path);
    auto found = value ? value->dictionary() : nullptr;
    return found && found->isMutable() ? found : otherwise;
}

} // namespace MXPExtension
