#include "app/database/SharedDeviceIdentifier.h"

#include "platform/base/AppHome.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Random.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr size_t kIdentifierBytes = 20;

bool isIdentifier(std::string_view text) {
    return text.size() == kIdentifierBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

std::optional<std::string> SharedDeviceIdentifier::value() {
    auto file = base::AppHome::current()->library() / kFileName;
    if (auto stored = base::FileManager::readFile(file, kIdentifierBytes * 2)) {
        std::string text(stored.value().begin(), stored.value().end());
        if (isIdentifier(text))
            return text;
    }
    auto made = base::hexText(base::randomBytes(kIdentifierBytes));
    if (!base::FileManager::writeFileAtomically(file, made, 0600))
        return std::nullopt;
    return made;
}
