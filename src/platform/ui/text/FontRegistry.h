#pragma once

#include "platform/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Fonts the process can use beyond the installed ones. Registration adds a
// font file for this process only (nothing is installed); engines that
// cache font lists watch generation() and refresh when it moves.
class FontRegistry {
public:
    // Fails with kNotFound for a missing file and kUnsupported for a file
    // that holds no font.
    static base::Result<void> registerFontFile(const std::filesystem::path& path);

    // Whether an installed or registered font carries `name` as its family,
    // full or PostScript name.
    static bool isRegistered(std::string_view name);
    // The family of the font that carries `name` (see isRegistered).
    static std::optional<std::string> familyName(std::string_view name);

    static uint64_t generation();
};

} // namespace ui
