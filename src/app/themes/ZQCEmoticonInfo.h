#pragma once

#include <optional>
#include <string>

// One emoticon of a pack: the addresses of its animated and still pictures.
class ZQCEmoticonInfo {
public:
    std::optional<std::string> dynamicPath;
    std::optional<std::string> staticPath;
};
