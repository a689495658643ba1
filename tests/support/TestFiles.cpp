/*
 * Provides tests with temporary folders, files, umasks and damaged databases. The damages are
 * tables of named functions, built on first use, that change a file in place; the longer table
 * starts as a copy of the shorter one. Those aimed at a single page first read the page size from
 * the file's header to find where it starts.
 */
#include "support/TestFiles.h"

#include "platform/base/FileManager.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <system_error>

#include <gtest/gtest.h>

namespace zqtest {

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in the string itself, so the pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder " << pattern;
        // A recorded failure does not stop a constructor's caller, and going on would leave the
        // test working with an empty path.
        std::abort();
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::vector<FileDamage>& databaseFileDamages() {
    static const std::vector<FileDamage> damages{
        {"header overwritten",
         [](const std::filesystem::path& path) {
             // Opening for both reading and writing keeps the rest of the file; for writing alone
             // it would be truncated.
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

namespace {

// The page size the header gives, or SQLite's default where it gives none.
size_t pageSizeOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char size[2] = {0, 0};
    file.seekg(16);
    file.read(reinterpret_cast<char*>(size), 2);
    // The size is big-endian: bytes 0x10 0x00 give 4096. The value 1 stands for 65536, which does
    // not fit in two bytes. If the read fails the bytes stay zero and the default applies.
    const size_t stored = size_t{size[0]} << 8 | size[1];
    if (stored == 1)
        return 65536;
    return stored >= 512 && (stored & (stored - 1)) == 0 ? stored : 4096;
}

std::string randomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

void overwrite(const std::filesystem::path& path, size_t at, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(at));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

const std::vector<FileDamage>& everyDatabaseDamage() {
    static const std::vector<FileDamage> damages = [] {
        std::vector<FileDamage> all = databaseFileDamages();
        all.push_back({"a middle page overwritten", [](const std::filesystem::path& path) {
                           const size_t page = pageSizeOf(path);
                           const size_t pages = std::filesystem::file_size(path) / page;
                           // In a file of 10 pages of 4096 bytes this starts at 5 * 4096 = 20480.
                           // The lower bound of 1 keeps the write off the first page, which holds
                           // the header.
                           overwrite(path, std::max<size_t>(1, pages / 2) * page, randomBytes(page, 0x5a65));
                       }});
        all.push_back({"last page zeroed", [](const std::filesystem::path& path) {
                           const size_t page = pageSizeOf(path);
                           const size_t pages = std::filesystem::file_size(path) / page;
                           // For the same 10 pages this starts at 9 * 4096 = 36864.
                           overwrite(path, std::max<size_t>(1, pages - 1) * page, std::string(page, '\0'));
                       }});
        all.push_back({"random bytes", [](const std::filesystem::path& path) {
                           overwrite(path, 0, randomBytes(std::filesystem::file_size(path), 0x7571));
                       }});
        return all;
    }();
    return damages;
}

// The assertions return from this function only; the calling test is marked failed but carries on.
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
    // Zeroed first, so a failed lstat reports 0 besides failing the test.
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

} // namespace zqtest
