#pragma once

// A private folder under the system's temporary folder for the targets that
// read files, made once per process and removed when the process ends.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zqfuzz {

class ScratchFolder {
public:
    static const std::filesystem::path& path() {
        static ScratchFolder folder("zequa-fuzz-XXXXXX");
        return folder.path_;
    }
    // A second one, for the process's app home (ScratchHome.h): targets that
    // check what their files leave in path() never meet it.
    static const std::filesystem::path& homePath() {
        static ScratchFolder folder("zequa-fuzz-home-XXXXXX");
        return folder.path_;
    }

private:
    explicit ScratchFolder(const char* name) {
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::filesystem::path path_;
};

} // namespace zqfuzz
