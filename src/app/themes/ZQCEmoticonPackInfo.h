#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One downloaded emoticon pack as the record file keeps it.
struct ZQCEmoticonPackInfo {
    std::optional<std::string> packId;
    int32_t count = 0;
    double width = 0;
    double height = 0;
    std::optional<std::string> packName;
};
