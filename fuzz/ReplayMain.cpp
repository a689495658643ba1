// Replays saved inputs through a fuzz target in an ordinary build:
//
//   zq_fuzz_replay <target> <file or folder>...
//
// Every file named, and every file under a folder named (in path order), is
// copied into a buffer of exactly its size, as the fuzzer does, and given to
// the target once. A target's failed check aborts the program; a target, file
// or folder that cannot be found is an error too, so a missing corpus never
// passes as an empty one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "ScratchHome.h"

#define ZQ_FUZZ_ENTRY(name) extern "C" int zqFuzzEntry_##name(const uint8_t* data, size_t size);
#include "FuzzEntries.inc"
#undef ZQ_FUZZ_ENTRY

namespace {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target {
    std::string_view name;
    Entry entry;
};

constexpr Target kTargets[] = {
#define ZQ_FUZZ_ENTRY(name) {#name, &zqFuzzEntry_##name},
#include "FuzzEntries.inc"
#undef ZQ_FUZZ_ENTRY
};

Entry findTarget(std::string_view name) {
    for (const Target& target : kTargets) {
        if (target.name == name)
            return target.entry;
    }
    return nullptr;
}

// The files an argument names: itself, or the regular files under it.
std::optional<std::vector<std::filesystem::path>> inputFiles(const std::filesystem::path& argument) {
    std::error_code error;
    if (std::filesystem::is_regular_file(argument, error))
        return std::vector<std::filesystem::path>{argument};
    if (!std::filesystem::is_directory(argument, error))
        return std::nullopt;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(argument, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            files.push_back(it->path());
    }
    if (error)
        return std::nullopt;
    std::sort(files.begin(), files.end());
    return files;
}

bool replay(Entry entry, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return false;
    // A block of exactly the input's size, never null, so that a read past
    // the end meets the sanitizer's red zone.
    const auto data = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    entry(data.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\n", argv[0]);
        return 2;
    }
    const Entry entry = findTarget(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    // Whatever a target reaches, it never reaches the user's own home.
    zqfuzz::useScratchHome();
    size_t count = 0;
    for (int i = 2; i < argc; ++i) {
        const auto files = inputFiles(argv[i]);
        if (!files) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        for (const auto& file : *files) {
            if (!replay(entry, file)) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            ++count;
        }
    }
    std::printf("%s: %zu inputs\n", argv[1], count);
    return 0;
}
