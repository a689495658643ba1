#include "mxp/core/storage/MXPStorageFileInner.h"

#include "mxp/core/MXPExtensionString.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/FileManager.h"
#include "platform/base/FileDescriptor.h"
#include "platform/base/StringNumbers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// The stand-in platform reports no system version of its own and behaves as a
// current system, where the backup mark exists.
constexpr std::string_view kSystemVersion = "9.0";

// A read moves the file's date to now, which the expiry sweep goes by. A
// file already dated within this of now keeps its date: the read costs no
// second system call, and the sweep may judge the file older than its last
// read by less than this, which no expiry (minutes to days) notices. File
// systems with coarse dates (FAT's 2 s) could store no finer stamp anyway.
constexpr double kStampGranularity = 1.0;

// The file's bytes straight into their block: one open, one fstat, reads of
// exactly the size (files are replaced by rename, so an open file never
// changes size). Nothing when it does not exist; other failures go through
// FileManager::readFile for its error.
// With a head, its bytes go there and the rest into the block (a file
// shorter than the head reads as nothing).
base::Result<std::optional<base::Data>> readWholeFile(const std::string& path, double& modified,
                                                      std::span<uint8_t> head = {}) {
    base::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() && errno == ENOENT)
        return std::optional<base::Data>();
    if (fd.valid() && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode)) {
        const auto size = static_cast<size_t>(info.st_size);
        modified = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
        if (size < head.size())
            return std::optional<base::Data>();
        base::Data bytes(size - head.size());
        size_t filled = 0;
        while (filled < size) {
            ssize_t got = 0;
            if (filled < head.size()) {
                struct iovec parts[2] = {{head.data() + filled, head.size() - filled}, {bytes.data(), bytes.size()}};
                got = ::readv(fd.get(), parts, bytes.empty() ? 1 : 2);
            } else {
                got = ::read(fd.get(), bytes.data() + (filled - head.size()), size - filled);
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += static_cast<size_t>(got);
        }
        if (filled == size)
            return std::optional<base::Data>(std::move(bytes));
        modified = -1;
    }
    auto bytes = base::FileManager::readFile(std::filesystem::path(path));
    if (!bytes.ok()) {
        if (bytes.error().is(base::Error::kDomain, base::Error::kNotFound))
            return std::optional<base::Data>();
        return std::move(bytes).error();
    }
    if (bytes.value().size() < head.size())
        return std::optional<base::Data>();
    std::copy(bytes.value().begin(), bytes.value().begin() + static_cast<ptrdiff_t>(head.size()), head.begin());
    bytes.value().erase(bytes.value().begin(), bytes.value().begin() + static_cast<ptrdiff_t>(head.size()));
    return std::optional<base::Data>(std::move(bytes).value());
}

} // namespace

MXPStorageFileInner::MXPStorageFileInner(std::string nameSpace)
    : nameSpace_(std::move(nameSpace)), storagePath_(getStoragePath(nameSpace_)) {
    prepareFolder();
}

std::filesystem::path MXPStorageFileInner::getStoragePath(std::string_view nameSpace) {
    return base::AppHome::current()->documents() / MXPExtension::MD5(nameSpace);
}

std::filesystem::path MXPStorageFileInner::getFullPathForKey(std::string_view key) const {
    return storagePath_ / MXPExtension::MD5(key);
}

std::string MXPStorageFileInner::filePathForKey(const std::string& key) const {
    constexpr size_t kRememberedNames = 512;
    std::string path = storagePath_.native();
    path += '/';
    std::lock_guard lock(namesMutex_);
    auto found = names_.find(key);
    if (found == names_.end()) {
        if (names_.size() >= kRememberedNames)
            names_.clear();
        found = names_.emplace(key, MXPExtension::MD5(key)).first;
    }
    path += found->second;
    return path;
}

void MXPStorageFileInner::prepareFolder() const {
    if (base::FileManager::createDirectory(storagePath_).ok())
        addSkipBackupAttributeToItemAtURL(storagePath_.string());
}

bool MXPStorageFileInner::existObjectForKey(const std::string& key) {
    return base::FileManager::exists(getFullPathForKey(key));
}

base::Result<std::optional<base::Data>> MXPStorageFileInner::loadObjectForKey(const std::string& key) {
    return loadObjectAfterHead(key, {});
}

base::Result<std::optional<base::Data>> MXPStorageFileInner::loadObjectAfterHead(const std::string& key,
                                                                                 std::span<uint8_t> head) {
    const std::string path = filePathForKey(key);
    double modified = -1;
    auto bytes = readWholeFile(path, modified, head);
    if (bytes.ok() && bytes.value()) {
        // The date comes from the process clock, as the sweep's does.
        base::Date now = base::Clock::current().now();
        double age = now.unixSeconds() - modified;
        if (modified < 0 || age < 0 || age >= kStampGranularity)
            (void)base::FileManager::setModificationDate(std::filesystem::path(path), now);
    }
    return bytes;
}

base::Status MXPStorageFileInner::saveObject(std::span<const uint8_t> bytes, const std::string& key) {
    if (!base::FileManager::isDirectory(storagePath_)) {
        BASE_TRY(base::FileManager::createDirectory(storagePath_));
        addSkipBackupAttributeToItemAtURL(storagePath_.string());
    }
    auto path = getFullPathForKey(key);
    BASE_TRY(base::FileManager::writeFileAtomically(path, bytes));
    // The date comes from the process clock, as the sweep's does.
    (void)base::FileManager::touch(path);
    return base::okStatus();
}

base::Status MXPStorageFileInner::removeObjectForKey(const std::string& key) {
    auto path = getFullPathForKey(key);
    if (!base::FileManager::exists(path))
        return base::okStatus();
    return base::FileManager::remove(path);
}

base::Status MXPStorageFileInner::cleanNameSpace(const std::string& nameSpace) {
    return base::FileManager::remove(getStoragePath(nameSpace));
}

void MXPStorageFileInner::cleanExpiredFiles(const std::string& nameSpace, std::optional<double> expire) {
    base::DispatchQueue::global(base::DispatchQueue::Priority::Low)
        ->async(
            [folder = getStoragePath(nameSpace), expire = expire.value_or(0)] { sweepExpiredFiles(folder, expire); });
}

void MXPStorageFileInner::sweepExpiredFiles(const std::filesystem::path& folder, double expire) {
    auto entries = base::FileManager::enumerate(folder);
    if (!entries.ok())
        return;
    double now = base::Clock::current().unixTime();
    for (const auto& entry : entries.value()) {
        auto modified = base::FileManager::modificationDate(entry);
        if (modified.ok() && now > modified.value().unixSeconds() + expire)
            (void)base::FileManager::remove(entry);
    }
}

int64_t MXPStorageFileInner::systemVersionNumber(std::string_view version) {
    int64_t number = 0;
    for (int i = 0; i < 3; ++i) {
        size_t dot = version.find('.');
        int64_t part = base::integerValue(version.substr(0, dot));
        version = dot == std::string_view::npos ? std::string_view() : version.substr(dot + 1);
        number = number * 100 + part;
    }
    return number;
}

bool MXPStorageFileInner::systemSupportsBackupExclusion(std::string_view version) {
    int64_t number = systemVersionNumber(version);
    return number / 10000 >= 5 && number > 50000;
}

bool MXPStorageFileInner::addSkipBackupAttributeToItemAtURL(std::string_view path) {
    if (path.empty() || !base::FileManager::exists(std::filesystem::path(path)))
        return false;
    static const bool supported = systemSupportsBackupExclusion(kSystemVersion);
    if (!supported)
        return false;
    return base::FileManager::setExcludedFromBackup(std::filesystem::path(path), true).ok();
}
