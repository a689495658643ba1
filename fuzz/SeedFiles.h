#pragma once

// What the seed writers share: the corpus folder named on the command line,
// and writing one seed file into it.

#include "platform/base/Value.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace zqfuzz {

inline void writeSeed(const std::filesystem::path& path, const base::Data& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The only argument, the corpus folder; nothing, after a usage line, for any
// other command line.
inline std::optional<std::filesystem::path> corpusFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return std::nullopt;
    }
    return std::filesystem::path(argv[1]);
}

} // namespace zqfuzz
