/*
 * Checks a name as text first, then the path it makes on disk, since a plain name may still be a
 * link that leads elsewhere.
 */
#include "app/media/ZQCPathComponents.h"

#include <system_error>

namespace ZQCPathComponents {

bool isPlainComponent(std::string_view text) {
    return !text.empty() && text != "." && text != ".." && text.find('/') == std::string_view::npos &&
           text.find('\0') == std::string_view::npos;
}

bool staysUnder(const std::filesystem::path& path, const std::filesystem::path& root) {
    std::error_code error;
    const auto resolvedRoot = std::filesystem::weakly_canonical(root, error);
    if (error)
        return false;
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    // For root /a, /a/b gives "b" and passes; /ab gives "../ab" and /a gives ".", and both are
    // refused. A comparison of text prefixes would let /ab through.
    const auto relative = resolved.lexically_relative(resolvedRoot);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

std::optional<std::filesystem::path> childOf(const std::filesystem::path& root, std::string_view name) {
    if (!isPlainComponent(name))
        return std::nullopt;
    auto path = root / name;
    if (!staysUnder(path, root))
        return std::nullopt;
    return path;
}

} // namespace ZQCPathComponents
