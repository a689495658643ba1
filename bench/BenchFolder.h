#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zqbench {

// A fresh folder under the system's temporary folder, named `prefix` and six
// random characters, removed with everything in it when the holder goes. A
// benchmark keeps one as a function's static for the whole run: its own
// destructor removes it, so the removal never reads a path already
// destroyed at exit.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace zqbench
