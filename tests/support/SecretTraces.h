#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zqtest {

// The forms a secret could be written in: its own bytes, base64 at each of
// the three alignments it could have inside a longer base64 text, and
// hexadecimal in either case.
std::vector<std::string> formsOf(std::span<const uint8_t> secret);
std::vector<std::string> formsOf(std::string_view secret);

// The forms of `secret` found in any file below `folder` (links not
// followed); empty when none is.
std::vector<std::string> tracesUnder(const std::filesystem::path& folder, std::span<const uint8_t> secret);
std::vector<std::string> tracesUnder(const std::filesystem::path& folder, std::string_view secret);

} // namespace zqtest
