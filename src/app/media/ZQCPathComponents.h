#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// File names and folder names that come from outside (chats, servers,
// emoticon records) name one entry inside a root folder the client owns:
// each must be one plain path component, and the path it makes must still
// lie inside the root once links are resolved. Any thread.
namespace ZQCPathComponents {

// One non-empty path component: no "/", no NUL, not "." or "..".
bool isPlainComponent(std::string_view text);
// Whether `path`, with links resolved as far as it exists, lies inside
// `root` (and is not the root itself).
bool staysUnder(const std::filesystem::path& path, const std::filesystem::path& root);
// `root` / `name` when `name` is a plain component and the result stays
// under `root`; else nothing.
std::optional<std::filesystem::path> childOf(const std::filesystem::path& root, std::string_view name);

} // namespace ZQCPathComponents
