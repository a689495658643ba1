#pragma once

#include "platform/base/FileDescriptor.h"
#include "platform/base/Result.h"

#include <filesystem>
#include <memory>

namespace base {

// The folder the host gives the application, laid out as the platform lays out
// an application's home: Documents/, Library/, Library/Caches/ and tmp/.
class AppHome {
public:
    // The file in the root that lock() locks.
    static constexpr const char* kLockFileName = ".lock";

    // Opens the home at `root`, creating it and its folders when missing. The
    // root and its folders are made private to the user (0700) even when
    // they existed before.
    static Result<std::shared_ptr<const AppHome>> open(const std::filesystem::path& root);
    // $XDG_DATA_HOME/zequa, else ~/.local/share/zequa.
    static std::filesystem::path defaultRoot();
    // The user's data folder that holds it, which other programs of the user
    // share: $XDG_DATA_HOME, else ~/.local/share.
    static std::filesystem::path userDataFolder();

    // The process's home. Until one is installed, the default root is opened
    // on first use.
    static std::shared_ptr<const AppHome> current();
    // Installs `home` for the process; nullptr goes back to the default.
    static void setCurrent(std::shared_ptr<const AppHome> home);

    // Takes the home for this process: an exclusive lock on the lock file,
    // held while the returned descriptor stays open and never passed on to
    // programs the process starts. Fails, naming the home, while another
    // process (or another lock() in this one) holds it.
    Result<std::unique_ptr<FileDescriptor>> lock() const;
    // Once at start, under the lock: removes the temporary files that atomic
    // writes cut short left behind (FileIo::isTemporaryName) and takes the
    // group and other bits off every folder and file below the root. Links
    // are neither followed nor changed. Does what it can and reports the
    // first failure.
    Status tidy() const;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path documents() const { return root_ / "Documents"; }
    std::filesystem::path library() const { return root_ / "Library"; }
    std::filesystem::path caches() const { return root_ / "Library" / "Caches"; }
    std::filesystem::path tmp() const { return root_ / "tmp"; }

private:
    explicit AppHome(std::filesystem::path root) : root_(std::move(root)) {}

    std::filesystem::path root_;
};

} // namespace base
