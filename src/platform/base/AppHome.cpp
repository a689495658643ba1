#include "platform/base/AppHome.h"

#include "platform/base/FileIo.h"
#include "platform/base/FileManager.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>

namespace base {

namespace {

std::mutex& homeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const AppHome>& installedHome() {
    static std::shared_ptr<const AppHome> home;
    return home;
}

constexpr mode_t kOthersBits = 077;

Error homeError(const std::string& what, const std::filesystem::path& path, int error) {
    return Error::make(Error::kIo, "app home: cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

// Creates the folder when missing and makes it 0700 either way.
Status makePrivateFolder(const std::filesystem::path& folder) {
    BASE_TRY(FileManager::createDirectory(folder, 0700));
    if (::chmod(folder.c_str(), 0700) != 0)
        return homeError("make private", folder, errno);
    return {};
}

// Takes the group and other bits off a folder or file; links are left alone.
Status narrowToOwner(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return homeError("read the mode of", path, errno);
    if (S_ISLNK(info.st_mode) || (info.st_mode & kOthersBits) == 0)
        return {};
    if (::chmod(path.c_str(), info.st_mode & 07777 & ~kOthersBits) != 0)
        return homeError("make private", path, errno);
    return {};
}

} // namespace

Result<std::shared_ptr<const AppHome>> AppHome::open(const std::filesystem::path& root) {
    if (root.empty())
        return Error::make(Error::kInvalidArgument, "app home: empty root");
    auto home = std::shared_ptr<const AppHome>(new AppHome(std::filesystem::absolute(root)));
    for (const auto& folder : {home->root(), home->documents(), home->library(), home->caches(), home->tmp()})
        BASE_TRY(makePrivateFolder(folder));
    return home;
}

Result<std::unique_ptr<FileDescriptor>> AppHome::lock() const {
    auto path = root_ / kLockFileName;
    auto fd = std::make_unique<FileDescriptor>(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd->valid())
        return homeError("open the lock file", path, errno);
    // flock locks belong to the open file description: a second open of the
    // file conflicts, in this process as in another.
    while (::flock(fd->get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return Error::make(Error::kIo, "the app home " + root_.string() + " is in use by another Zequa client");
        return homeError("lock", path, errno);
    }
    return fd;
}

Status AppHome::tidy() const {
    BASE_TRY_ASSIGN(auto paths, FileManager::enumerate(root_));
    Status first;
    auto keep = [&first](Status status) {
        if (first.ok() && !status.ok())
            first = std::move(status);
    };
    for (const auto& path : paths) {
        std::error_code ec;
        if (FileIo::isTemporaryName(path.filename().string()) &&
            std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
            keep(FileManager::remove(path));
        else
            keep(narrowToOwner(path));
    }
    return first;
}

std::filesystem::path AppHome::defaultRoot() {
    return userDataFolder() / "zequa";
}

std::filesystem::path AppHome::userDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data);
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
}

std::shared_ptr<const AppHome> AppHome::current() {
    std::lock_guard lock(homeMutex());
    auto& home = installedHome();
    if (!home) {
        auto opened = open(defaultRoot());
        // A home that could not be created still names its folders; file
        // operations on them report the failure.
        home = opened ? std::move(opened).value() : std::shared_ptr<const AppHome>(new AppHome(defaultRoot()));
    }
    return home;
}

void AppHome::setCurrent(std::shared_ptr<const AppHome> home) {
    std::lock_guard lock(homeMutex());
    installedHome() = std::move(home);
}

} // namespace base
