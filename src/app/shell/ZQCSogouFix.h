#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A start-up fix for one outside keyboard's builds, which react to the
// application entering the background in a way that breaks its input. The
// builds are told apart by the UUID of their loaded Mach-O image.
namespace ZQCSogouFix {

// The UUID builds the fix applies to.
inline constexpr const char* kFixedBuildUUIDs[] = {"5a8d20f48a683ab388336657e185e084",
                                                   "114a338f381e381dac42af131f8a250d"};

// The UUID of a Mach-O image (32- or 64-bit, either byte order) given as its
// bytes from the header on: the first UUID load command's 16 bytes as 32
// lower-case hexadecimal digits. Nothing for bytes that are not such an
// image, have no UUID command, or whose commands run past the end.
std::optional<std::string> getUUD(std::span<const uint8_t> image);

// The file name of the keyboard's image.
inline constexpr const char* kKeyboardImageName = "SogouInputIPhone4.dylib";

// An image loaded in the process: its path and its bytes from the header on.
struct LoadedImage {
    std::string path;
    std::vector<uint8_t> header;
};

// The UUID of the first image named kKeyboardImageName (the file name after
// the last "/") that has one, in the given order; nothing without one.
std::optional<std::string> getSogouInputUUID(std::span<const LoadedImage> images);
// Whether the keyboard build needs the fix: its state monitor class exists
// and can leave the input method, and its image is one of the fixed builds.
bool needsFix(bool hasMonitorClass, bool monitorCanExit, const std::optional<std::string>& uuid);

// Looks for the keyboard's state monitor class and its image among the
// images loaded in the process; without them (always on this platform,
// where no such image is loaded) nothing is changed. Answers whether the fix
// was applied.
bool fixSogou();

} // namespace ZQCSogouFix
