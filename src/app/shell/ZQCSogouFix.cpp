/*
 * Reads the UUID from a Mach-O image's load commands and checks it against a fixed list of
 * keyboard builds. fixSogou stops early when the monitor class is not registered; otherwise it
 * collects the start of each loaded image whose path ends in the keyboard's file name.
 * getSogouInputUUID takes the first UUID that getUUD can extract from these, and needsFix makes
 * the decision. Nothing is kept between calls.
 */
#include "app/shell/ZQCSogouFix.h"

#include "platform/base/ClassInfo.h"
#include <algorithm>
#include <fstream>
#include <link.h>

namespace ZQCSogouFix {

namespace {

constexpr uint32_t kMachMagic32 = 0xfeedface;
constexpr uint32_t kMachMagic64 = 0xfeedfacf;
constexpr uint32_t kUuidCommand = 27;
constexpr size_t kCommandHead = 8;
constexpr size_t kUuidSize = 16;
// The load commands of an image fit in this much of its start.
constexpr size_t kHeaderBytes = 64 * 1024;

// Builds the word from its most significant byte down, so the bytes ce fa ed fe read as
// little-endian give 0xfeedface. The caller must make sure that four bytes exist at `at`.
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
    // Besides rejecting unknown magics, this keeps the read at offset 16 in bounds and starts `at`
    // no further than the end.
    if (headerSize == 0 || image.size() < headerSize)
        return std::nullopt;
    const uint32_t commandCount = readMachWord(image, 16, bigEndian);
    size_t at = headerSize;
    for (uint32_t i = 0; i < commandCount; ++i) {
        // The subtraction cannot wrap: `at` starts within the image and moves only by sizes
        // checked against what is left.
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
                // High half first, so byte 0x5a becomes "5a", the lower-case form that needsFix
                // compares exactly.
                text += kDigits[byte >> 4];
                text += kDigits[byte & 0xf];
            }
            return text;
        }
        at += size;
    }
    return std::nullopt;
}

std::optional<std::string> getSogouInputUUID(std::span<const LoadedImage> images) {
    for (const auto& image : images) {
        const size_t slash = image.path.rfind('/');
        const std::string name = slash == std::string::npos ? image.path : image.path.substr(slash + 1);
        if (name != kKeyboardImageName)
            continue;
        // A matching image without a readable UUID does not end the search; a later one may still
        // supply it.
        if (auto uuid = getUUD(image.header))
            return uuid;
    }
    return std::nullopt;
}

bool needsFix(bool hasMonitorClass, bool monitorCanExit, const std::optional<std::string>& uuid) {
    if (!hasMonitorClass || !monitorCanExit || !uuid)
        return false;
    for (const char* build : kFixedBuildUUIDs) {
        if (*uuid == build)
            return true;
    }
    return false;
}

bool fixSogou() {
    const base::ClassInfo* monitor = base::ClassRegistry::find("AppStateMonitor");
    if (!monitor)
        return false;
    // Only the keyboard's own image is read, and only its header.
    std::vector<LoadedImage> images;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            // A suffix test only: a longer file name with this ending passes here, but
            // getSogouInputUUID then drops it.
            if (path.ends_with(kKeyboardImageName)) {
                std::ifstream file(path, std::ios::binary);
                std::vector<uint8_t> header(kHeaderBytes);
                file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
                // A file shorter than the buffer keeps just the bytes read; one that cannot be
                // opened leaves an empty header, which getUUD answers with nothing.
                header.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
                static_cast<std::vector<LoadedImage>*>(found)->push_back({path, std::move(header)});
            }
            // Zero tells dl_iterate_phdr to go on to the next image.
            return 0;
        },
        &images);
    // Classes of this platform answer no operation by name, and none has a
    // method to replace: a monitor that cannot leave the input method is left alone.
    return needsFix(true, false, getSogouInputUUID(images));
}

} // namespace ZQCSogouFix
