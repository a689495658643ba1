#include "support/TestFiles.h"

#include "platform/base/FileManager.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <system_error>

#include <gtest/gtest.h>

namespace zqtest {

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder " << pattern;
        std::abort();
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::vector<FileDamage>& databaseFileDamages() {
    static const std::vector<FileDamage> damages{
        {"header overwritten",
         [](const std::filesystem::path& path) {
             std::fstream bytes(path, std::ios::in | std::ios::out | std::ios::binary);
             bytes.write(std::string(100, '\x5a').data(), 100);
         }},
        {"cut in half",
         [](const std::filesystem::path& path) {
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         }},
    };
    return damages;
}

void writeFile(const std::filesystem::path& path, std::string_view text) {
    ASSERT_TRUE(base::FileManager::createDirectory(path.parent_path()).ok()) << path;
    ASSERT_TRUE(base::FileManager::writeFileAtomically(path, text).ok()) << path;
}

void writeFile(const std::filesystem::path& path, const base::Data& bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ScopedUmask::ScopedUmask(unsigned mask) : saved_(::umask(static_cast<mode_t>(mask))) {
}

ScopedUmask::~ScopedUmask() {
    ::umask(static_cast<mode_t>(saved_));
}

unsigned permissionsOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

} // namespace zqtest
