#include "app/utils/NSStringUtils.h"

#include "platform/base/Digest.h"

namespace NSStringUtils {

std::optional<std::string> md5(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    auto upto = text->substr(0, text->find('\0'));
    return base::md5HexUpper(upto);
}

std::optional<std::string> netTypeForReport() { return std::nullopt; }

std::optional<std::string> macaddress() { return std::nullopt; }

std::optional<std::string> uniqueId() { return std::nullopt; }

std::optional<std::string> defaultGuid() { return std::nullopt; }

} // namespace NSStringUtils
