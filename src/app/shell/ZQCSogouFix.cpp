#include "app/shell/ZQCSogouFix.h"

#include "platform/base/ClassInfo.h"

namespace ZQCSogouFix {

namespace {

constexpr uint32_t kMachMagic32 = 0xfeedface;
constexpr uint32_t kMachMagic64 = 0xfeedfacf;
constexpr uint32_t kUuidCommand = 27;
constexpr size_t kCommandHead = 8;
constexpr size_t kUuidSize = 16;

uint32_t readMachWord(std::span<const uint8_t> bytes, size_t at, bool bigEndian) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        const uint32_t byte = bytes[at + (bigEndian ? i : 3 - i)];
        value = (value << 8) | byte;
    }
    return value;
}

} // namespace

std::optional<std::string> getUUD(std::span<const uint8_t> image) {
    if (image.size() < 4)
        return std::nullopt;
    size_t headerSize = 0;
    bool bigEndian = false;
    for (bool big : {false, true}) {
        const uint32_t magic = readMachWord(image, 0, big);
        if (magic == kMachMagic32 || magic == kMachMagic64) {
            headerSize = magic == kMachMagic32 ? 28 : 32;
            bigEndian = big;
        }
    }
    if (headerSize == 0 || image.size() < headerSize)
        return std::nullopt;
    const uint32_t commandCount = readMachWord(image, 16, bigEndian);
    size_t at = headerSize;
    for (uint32_t i = 0; i < commandCount; ++i) {
        if (image.size() - at < kCommandHead)
            return std::nullopt;
        const uint32_t command = readMachWord(image, at, bigEndian);
        const uint32_t size = readMachWord(image, at + 4, bigEndian);
        // A command shorter than its own head would never move on.
        if (size < kCommandHead || size > image.size() - at)
            return std::nullopt;
        if (command == kUuidCommand) {
            if (size < kCommandHead + kUuidSize)
                return std::nullopt;
            static constexpr char kDigits[] = "0123456789abcdef";
            std::string text;
            for (size_t b = 0; b < kUuidSize; ++b) {
                const uint8_t byte = image[at + kCommandHead + b];
                text += kDigits[byte >> 4];
                text += kDigits[byte & 0xf];
            }
            return text;
        }
        at += size;
    }
    return std::nullopt;
}

bool fixSogou() {
    if (!base::ClassRegistry::find("AppStateMonitor"))
        return false;
    // Classes here cannot have a method replaced at run time, and no image of
    // that keyboard is ever loaded, so there is nothing to patch.
    return false;
}

} // namespace ZQCSogouFix
