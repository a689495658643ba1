#pragma once

#include "platform/base/Value.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace zqtest {

// A fresh folder under the system's temporary folder, named `prefix` and a
// unique tail, removed with everything in it when the helper goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "zequa-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The ways a database file is found damaged between runs: its header
// overwritten (SQLite calls it "not a database") and cut in half (pages
// missing: "malformed" at the first statement that needs them).
struct FileDamage {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
};
const std::vector<FileDamage>& databaseFileDamages();
// Those two and three more: a page in the middle overwritten with random
// bytes and the last page zeroed (the header stays sound, so only a read of
// that page meets the damage), and the whole file random bytes. Seeded, so
// every run damages alike.
const std::vector<FileDamage>& everyDatabaseDamage();

// Writes the file whole, making the folders on the way; a failure fails the
// test.
void writeFile(const std::filesystem::path& path, std::string_view text);
void writeFile(const std::filesystem::path& path, const base::Data& bytes);

// Sets the process's umask for the helper's lifetime, then puts back the one
// it found, so a test that starts a host (which narrows the umask) leaves the
// process as it was.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned saved_;
};

// The permission bits (mode & 07777) of a file or folder itself: a link is
// not followed.
unsigned permissionsOf(const std::filesystem::path& path);

} // namespace zqtest
