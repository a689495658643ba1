#pragma once

#include "platform/base/Result.h"
#include "platform/services/KeychainItem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace services {

// The stored form of a keychain item: an archive of its attributes (under the
// platform's short attribute names) and its data, sealed (base::SealedBox)
// under the keychain's key and bound to the name of the file that holds it.
namespace KeychainItemArchive {

base::Result<base::Data> encode(const KeychainItem& item);
// Nothing for damaged bytes or an archive that is not a keychain item.
std::optional<KeychainItem> decode(std::span<const uint8_t> bytes);

// The bytes of the item file named `fileName`.
base::Result<base::Data> seal(const KeychainItem& item, std::span<const uint8_t> key, std::string_view fileName);

struct Opened {
    std::optional<KeychainItem> item;
    // Read from the clear archive of an earlier version: to be sealed.
    bool inTheClear = false;
};
// Nothing for bytes that are damaged, sealed under another key or for
// another file.
Opened open(std::span<const uint8_t> bytes, std::span<const uint8_t> key, std::string_view fileName);

} // namespace KeychainItemArchive

} // namespace services
