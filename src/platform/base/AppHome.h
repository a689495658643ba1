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
    // The empty file that marks a folder as a home the client made.
    static constexpr const char* kMarkerFileName = ".zequa-home";

    // What lock() holds: the root folder and the lock file in it, each
    // locked exclusively while this lives.
    class Lock {
    public:
        Lock(std::unique_ptr<FileDescriptor> folder, std::unique_ptr<FileDescriptor> file)
            : folder_(std::move(folder)), file_(std::move(file)) {}
        const FileDescriptor& file() const { return *file_; }

    private:
        std::unique_ptr<FileDescriptor> folder_;
        std::unique_ptr<FileDescriptor> file_;
    };

    // Opens the home at `root`, creating it and its folders when missing. A
    // folder that exists is taken only when the client made it (the marker
    // is in it) or it is empty (it gets the marker then); anything else, or a
    // folder of another user, is refused untouched. The root and its folders
    // are then made private to the user (0700).
    static Result<std::shared_ptr<const AppHome>> open(const std::filesystem::path& root);
    // $XDG_DATA_HOME/zequa, else ~/.local/share/zequa, ~ being $HOME or,
    // without it, the account's home folder. Fails when none of them is an
    // absolute folder: the home is never made under the current folder.
    static Result<std::filesystem::path> defaultRoot();
    // The user's data folder that holds it, which other programs of the user
    // share: $XDG_DATA_HOME, else ~/.local/share. Fails as defaultRoot().
    static Result<std::filesystem::path> userDataFolder();
    // The user's private configuration folder: $XDG_CONFIG_HOME, else
    // ~/.config. Fails as defaultRoot().
    static Result<std::filesystem::path> userConfigFolder();

    // The process's home. Until one is installed, the default root is opened
    // on first use.
    static std::shared_ptr<const AppHome> current();
    // Installs `home` for the process; nullptr goes back to the default.
    static void setCurrent(std::shared_ptr<const AppHome> home);

    // Takes the home for this process: exclusive locks on the root folder
    // and on the lock file in it, held while the returned lock lives and
    // never passed on to programs the process starts; the lock file is
    // checked to be the one its path names once locked, so a file replaced
    // meanwhile is locked afresh, and a lock file deleted under a running
    // client still leaves the folder locked. Fails, naming the home, while
    // another process (or another lock() in this one) holds it.
    Result<std::unique_ptr<Lock>> lock() const;
    // Once at start, under the lock, in a home with the marker: removes the
    // temporary files that atomic writes cut short left behind
    // (FileIo::isTemporaryName) and takes the group and other bits off every
    // folder and file below the root, touching only what this user owns.
    // Links are neither followed nor changed. Does what it can and reports
    // the first failure.
    Status tidy() const;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path documents() const { return root_ / "Documents"; }
    std::filesystem::path library() const { return root_ / "Library"; }
    std::filesystem::path caches() const { return root_ / "Library" / "Caches"; }
    std::filesystem::path tmp() const { return root_ / "tmp"; }

private:
    explicit AppHome(std::filesystem::path root) : root_(std::move(root)) {}
    // Creates the root, or checks that an existing one may be taken.
    Status claimRoot() const;
    Status placeMarker() const;

    std::filesystem::path root_;
};

} // namespace base
