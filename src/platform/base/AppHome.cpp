#include "platform/base/AppHome.h"

#include "platform/base/FileIo.h"
#include "platform/base/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
// Opens of a lock file that keeps being replaced before it is given up.
constexpr int kLockAttempts = 8;

// flock's errno, 0 once the exclusive lock is taken.
int lockExclusively(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// A folder that holds only what an earlier client put in a home, before
// homes were marked: its lock file and its folders.
bool isEarlierHome(const std::vector<std::string>& names) {
    constexpr std::string_view kHomeNames[] = {AppHome::kLockFileName, "Documents", "Library", "tmp"};
    bool locked = false;
    for (const auto& name : names) {
        if (std::find(std::begin(kHomeNames), std::end(kHomeNames), name) == std::end(kHomeNames))
            return false;
        locked = locked || name == AppHome::kLockFileName;
    }
    return names.empty() || locked;
}

// The home folder the password database gives the process's account; empty
// when there is none.
std::filesystem::path accountHome() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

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
    BASE_TRY(home->claimRoot());
    for (const auto& folder : {home->root(), home->documents(), home->library(), home->caches(), home->tmp()})
        BASE_TRY(makePrivateFolder(folder));
    return home;
}

Status AppHome::claimRoot() const {
    struct stat info {};
    if (::stat(root_.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return homeError("read", root_, errno);
        BASE_TRY(FileManager::createDirectory(root_, 0700));
        return placeMarker();
    }
    if (!S_ISDIR(info.st_mode))
        return Error::make(Error::kIo, "app home: " + root_.string() + " is not a folder");
    if (info.st_uid != ::geteuid())
        return Error::make(Error::kIo, "app home: " + root_.string() + " belongs to another user");
    if (FileManager::exists(root_ / kMarkerFileName))
        return {};
    BASE_TRY_ASSIGN(auto names, FileManager::contentsOfDirectory(root_));
    if (!isEarlierHome(names))
        return Error::make(Error::kIo, "app home: " + root_.string() +
                                           " is not empty and not a Zequa home; give a new or empty folder");
    return placeMarker();
}

Status AppHome::placeMarker() const {
    auto marker = root_ / kMarkerFileName;
    FileDescriptor fd(::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid())
        return homeError("mark", root_, errno);
    return {};
}

Result<std::unique_ptr<AppHome::Lock>> AppHome::lock() const {
    auto inUse = [this] {
        return Error::make(Error::kIo, "the app home " + root_.string() + " is in use by another Zequa client");
    };
    // flock locks belong to the open file description: a second open
    // conflicts, in this process as in another.
    auto folder = std::make_unique<FileDescriptor>(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder->valid())
        return homeError("open", root_, errno);
    if (int error = lockExclusively(folder->get()))
        return error == EWOULDBLOCK ? inUse() : homeError("lock", root_, error);

    auto path = root_ / kLockFileName;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        auto file =
            std::make_unique<FileDescriptor>(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!file->valid())
            return homeError("open the lock file", path, errno);
        if (int error = lockExclusively(file->get()))
            return error == EWOULDBLOCK ? inUse() : homeError("lock", path, error);
        // Locked: but a lock file deleted or replaced between the open and
        // the lock is no longer what the path names, and another client
        // would lock that one.
        struct stat held {};
        struct stat named {};
        if (::fstat(file->get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return std::make_unique<Lock>(std::move(folder), std::move(file));
    }
    return Error::make(Error::kIo, "app home: the lock file " + path.string() + " keeps changing");
}

Status AppHome::tidy() const {
    if (!FileManager::exists(root_ / kMarkerFileName))
        return Error::make(Error::kIo, "app home: " + root_.string() + " has no home marker; not tidied");
    BASE_TRY_ASSIGN(auto paths, FileManager::enumerate(root_));
    Status first;
    auto keep = [&first](Status status) {
        if (first.ok() && !status.ok())
            first = std::move(status);
    };
    const uid_t self = ::geteuid();
    for (const auto& path : paths) {
        struct stat info {};
        // What another user keeps here (root may be the one running) is
        // theirs: neither removed nor narrowed.
        if (::lstat(path.c_str(), &info) != 0 || info.st_uid != self)
            continue;
        if (S_ISREG(info.st_mode) && FileIo::isTemporaryName(path.filename().string()))
            keep(FileManager::remove(path));
        else
            keep(narrowToOwner(path));
    }
    return first;
}

Result<std::filesystem::path> AppHome::defaultRoot() {
    BASE_TRY_ASSIGN(auto data, userDataFolder());
    return data / "zequa";
}

namespace {

// `variable` when it names an absolute folder, else `fallback` under the
// user's home folder. A relative folder in these variables is ignored, as the
// folder conventions ask: it would put files wherever the process started.
Result<std::filesystem::path> userFolder(const char* variable, const std::filesystem::path& fallback) {
    if (const char* folder = std::getenv(variable); folder && *folder == '/')
        return std::filesystem::path(folder);
    std::filesystem::path home;
    if (const char* value = std::getenv("HOME"); value && *value == '/')
        home = value;
    else
        home = accountHome();
    if (!home.is_absolute())
        return Error::make(Error::kNotFound,
                           "no folder for the app home: HOME is not set and the account has no home folder");
    return home / fallback;
}

} // namespace

Result<std::filesystem::path> AppHome::userDataFolder() {
    return userFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

Result<std::filesystem::path> AppHome::userConfigFolder() {
    return userFolder("XDG_CONFIG_HOME", ".config");
}

std::shared_ptr<const AppHome> AppHome::current() {
    std::lock_guard lock(homeMutex());
    auto& home = installedHome();
    if (!home) {
        // A home that could not be created still names its folders; file
        // operations on them report the failure. Without any folder for it,
        // they name one that does not exist, never one under the current
        // folder.
        auto root = defaultRoot();
        auto opened = root ? open(root.value()) : Result<std::shared_ptr<const AppHome>>(root.error());
        home = opened ? std::move(opened).value()
                      : std::shared_ptr<const AppHome>(new AppHome(root ? root.value() : "/nonexistent/zequa"));
    }
    return home;
}

void AppHome::setCurrent(std::shared_ptr<const AppHome> home) {
    std::lock_guard lock(homeMutex());
    installedHome() = std::move(home);
}

} // namespace base
