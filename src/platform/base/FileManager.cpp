#include "platform/base/FileManager.h"

#include "platform/base/Clock.h"
#include "platform/base/FileDescriptor.h"
#include "platform/base/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>

namespace base {

namespace fs = std::filesystem;

namespace {

Error fileError(std::string_view operation, const fs::path& path, std::error_code ec) {
    auto code = ec == std::errc::no_such_file_or_directory ? Error::kNotFound : Error::kIo;
    return Error::make(code, std::string(operation) + " " + path.string() + ": " + ec.message());
}

Error errnoError(std::string_view operation, const fs::path& path, int error = errno) {
    return fileError(operation, path, std::error_code(error, std::generic_category()));
}

Status enumerateInto(const fs::path& folder, std::vector<fs::path>& out) {
    BASE_TRY_ASSIGN(auto names, FileManager::contentsOfDirectory(folder));
    for (const auto& name : names) {
        auto path = folder / name;
        out.push_back(path);
        std::error_code ec;
        // Links to folders are listed, not followed: a link cannot lead the
        // walk out of the tree or round in a loop.
        if (fs::symlink_status(path, ec).type() == fs::file_type::directory)
            BASE_TRY(enumerateInto(path, out));
    }
    return okStatus();
}

std::string_view trimmedTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

bool FileManager::exists(const Path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileManager::isDirectory(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

Status FileManager::createDirectory(const Path& path, unsigned mode) {
    Path partial;
    for (const auto& part : path) {
        partial /= part;
        if (::mkdir(partial.c_str(), static_cast<mode_t>(mode)) == 0)
            continue;
        int error = errno;
        // Existing folders on the way are fine, whatever mkdir says of them.
        if (isDirectory(partial))
            continue;
        return errnoError("create directory", partial, error == EEXIST ? ENOTDIR : error);
    }
    return okStatus();
}

Status FileManager::writeFileAtomically(const Path& path, std::span<const uint8_t> bytes, unsigned mode) {
    auto failure = FileIo::replaceFile(path, bytes, mode);
    if (!failure)
        return okStatus();
    if (failure->step == FileIo::ReplaceFailure::Step::SyncFolder)
        return errnoError("sync", failure->file, failure->error);
    return errnoError("write", path, failure->error);
}

Status FileManager::writeFileAtomically(const Path& path, std::string_view text, unsigned mode) {
    return writeFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), mode);
}

Result<Data> FileManager::readFile(const Path& path, std::optional<uint64_t> maxSize) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0)
        return errnoError("read", path);
    if (!S_ISREG(info.st_mode))
        return errnoError("read", path, EISDIR);
    uint64_t limit = maxSize.value_or(UINT64_MAX);
    if (static_cast<uint64_t>(info.st_size) > limit)
        return Error::make(Error::kInvalidArgument,
                           "read " + path.string() + ": larger than " + std::to_string(limit) + " bytes");
    Data bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errnoError("read", path);
        if (got == 0)
            break;
        // The file may have grown since it was measured.
        if (bytes.size() + static_cast<size_t>(got) > limit)
            return Error::make(Error::kInvalidArgument,
                               "read " + path.string() + ": larger than " + std::to_string(limit) + " bytes");
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

Status FileManager::remove(const Path& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return errnoError("remove", path, ENOENT);
    fs::remove_all(path, ec);
    if (ec)
        return fileError("remove", path, ec);
    return okStatus();
}

Status FileManager::move(const Path& from, const Path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        BASE_TRY(copy(from, to));
        return remove(from);
    }
    if (ec)
        return fileError("move", from, ec);
    return okStatus();
}

Status FileManager::copy(const Path& from, const Path& to) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec)))
        return errnoError("copy to", to, EEXIST);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec)
        return fileError("copy", from, ec);
    return okStatus();
}

Result<std::vector<std::string>> FileManager::contentsOfDirectory(const Path& path) {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec)
        return fileError("list", path, ec);
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::vector<FileManager::Path>> FileManager::enumerate(const Path& path) {
    std::vector<Path> paths;
    BASE_TRY(enumerateInto(path, paths));
    return paths;
}

Result<Date> FileManager::modificationDate(const Path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errnoError("modification date of", path);
    double seconds = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
    return Date::fromUnixSeconds(seconds);
}

Status FileManager::setModificationDate(const Path& path, Date date) {
    double whole = std::floor(date.unixSeconds());
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(whole);
    times[1].tv_nsec = std::clamp(static_cast<long>(std::lround((date.unixSeconds() - whole) * 1e9)), 0L, 999999999L);
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        return errnoError("set modification date of", path);
    return okStatus();
}

Status FileManager::touch(const Path& path) {
    return setModificationDate(path, Clock::current().now());
}

Result<uint64_t> FileManager::fileSize(const Path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errnoError("size of", path);
    return static_cast<uint64_t>(info.st_size);
}

Result<FileManager::DiskSpace> FileManager::diskSpace(const Path& path) {
    std::error_code ec;
    auto space = fs::space(path, ec);
    if (ec)
        return fileError("disk space of", path, ec);
    return DiskSpace{space.available, space.capacity};
}

Status FileManager::setExcludedFromBackup(const Path& path, bool excluded) {
    const uint8_t mark = 1;
    int result = excluded ? ::setxattr(path.c_str(), kBackupExclusionAttribute, &mark, 1, 0)
                          : ::removexattr(path.c_str(), kBackupExclusionAttribute);
    if (result == 0 || errno == ENOTSUP || (!excluded && errno == ENODATA))
        return okStatus();
    return errnoError("mark backup exclusion of", path);
}

std::string FileManager::join(std::string_view base, std::string_view component) {
    while (!component.empty() && component.front() == '/')
        component.remove_prefix(1);
    component = trimmedTrailingSlashes(component);
    base = trimmedTrailingSlashes(base);
    if (base.empty())
        return std::string(component);
    if (component.empty())
        return std::string(base);
    std::string joined(base);
    if (joined != "/")
        joined += '/';
    joined += component;
    return joined;
}

std::string FileManager::lastPathComponent(std::string_view path) {
    path = trimmedTrailingSlashes(path);
    if (path == "/")
        return "/";
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FileManager::deletingLastPathComponent(std::string_view path) {
    path = trimmedTrailingSlashes(path);
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return "";
    if (path == "/")
        return "/";
    return std::string(trimmedTrailingSlashes(slash == 0 ? "/" : path.substr(0, slash)));
}

std::string FileManager::pathExtension(std::string_view path) {
    std::string last = lastPathComponent(path);
    auto dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return "";
    return last.substr(dot + 1);
}

} // namespace base
