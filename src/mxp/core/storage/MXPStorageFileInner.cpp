#include "mxp/core/storage/MXPStorageFileInner.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPStorage.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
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

// Every value saved since values were framed starts with this magic, its
// length (8 bytes) and the CRC-32 of its bytes (4 bytes), both little-endian.
// Values saved before have no frame and read as they are: their first bytes
// are a storage tag (1 to 6) or a caller's raw data, which would have to
// begin with these eight bytes to be taken for a frame.
constexpr uint8_t kFrameMagic[8] = {0x89, 'M', 'X', 'P', 'V', '\r', '\n', 0x1A};
constexpr size_t kFrameSize = sizeof kFrameMagic + 8 + 4;

uint64_t littleEndian(const uint8_t* bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= uint64_t{bytes[i]} << (8 * i);
    return value;
}

base::Data framed(std::span<const uint8_t> bytes) {
    base::Data out;
    out.reserve(kFrameSize + bytes.size());
    out.insert(out.end(), std::begin(kFrameMagic), std::end(kFrameMagic));
    for (size_t i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(uint64_t{bytes.size()} >> (8 * i)));
    const uint32_t crc = base::crc32(bytes);
    for (size_t i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// Reads from `fd` into the parts in turn until they are full or the file
// ends; the bytes read.
size_t readInto(int fd, std::span<std::span<uint8_t>> parts) {
    size_t filled = 0;
    size_t part = 0;
    size_t offset = 0;
    while (part < parts.size()) {
        if (offset == parts[part].size()) {
            ++part;
            offset = 0;
            continue;
        }
        iovec vectors[3];
        int count = 0;
        for (size_t i = part; i < parts.size() && count < 3; ++i, ++count) {
            size_t skip = i == part ? offset : 0;
            vectors[count] = {parts[i].data() + skip, parts[i].size() - skip};
        }
        ssize_t got = ::readv(fd, vectors, count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
        for (size_t left = static_cast<size_t>(got); left > 0;) {
            size_t room = parts[part].size() - offset;
            size_t taken = std::min(room, left);
            offset += taken;
            left -= taken;
            if (offset == parts[part].size() && left > 0) {
                ++part;
                offset = 0;
            }
        }
    }
    return filled;
}

// The file's bytes straight into their places: the frame, the head and the
// rest, with one open, one fstat and reads of exactly the size (files are
// replaced by rename, so an open file never changes size). Nothing when the
// file does not exist or holds fewer bytes than the head; an error when it
// cannot be read or fails its frame. An unframed file from before frames
// reads as it is, at the cost of one copy.
base::Result<std::optional<base::Data>> readValueFile(const std::string& path, double& modified,
                                                      std::span<uint8_t> head) {
    base::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() && errno == ENOENT)
        return std::optional<base::Data>();
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        auto bytes = base::FileManager::readFile(std::filesystem::path(path));
        if (!bytes.ok() && bytes.error().is(base::Error::kDomain, base::Error::kNotFound))
            return std::optional<base::Data>();
        return bytes.ok() ? MXPStorage::createError("unreadable value file " + path, -1) : std::move(bytes).error();
    }
    const auto size = static_cast<size_t>(info.st_size);
    modified = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
    uint8_t frame[kFrameSize] = {};
    base::Data rest(size > kFrameSize + head.size() ? size - kFrameSize - head.size() : 0);
    std::span<uint8_t> parts[] = {frame, head, rest};
    const size_t filled = readInto(fd.get(), parts);
    if (filled != size)
        return MXPStorage::createError("value file read short: " + path, -1);

    if (size >= sizeof kFrameMagic && std::equal(std::begin(kFrameMagic), std::end(kFrameMagic), frame)) {
        if (size < kFrameSize)
            return MXPStorage::createError("damaged value file " + path, kMXPStorageErrorDamaged);
        const uint64_t length = littleEndian(frame + sizeof kFrameMagic, 8);
        const uint32_t crc = static_cast<uint32_t>(littleEndian(frame + sizeof kFrameMagic + 8, 4));
        const size_t inHead = std::min(head.size(), size - kFrameSize);
        if (length != size - kFrameSize || base::crc32(rest, base::crc32(head.first(inHead))) != crc)
            return MXPStorage::createError("damaged value file " + path, kMXPStorageErrorDamaged);
        if (length < head.size())
            return std::optional<base::Data>();
        return std::optional<base::Data>(std::move(rest));
    }
    // Unframed: the bytes as saved, split again at the head.
    base::Data all;
    all.reserve(size);
    all.insert(all.end(), frame, frame + std::min(size, kFrameSize));
    all.insert(all.end(), head.begin(),
               head.begin() + static_cast<ptrdiff_t>(std::min(head.size(), size - all.size())));
    all.insert(all.end(), rest.begin(), rest.end());
    if (all.size() < head.size())
        return std::optional<base::Data>();
    std::copy(all.begin(), all.begin() + static_cast<ptrdiff_t>(head.size()), head.begin());
    all.erase(all.begin(), all.begin() + static_cast<ptrdiff_t>(head.size()));
    return std::optional<base::Data>(std::move(all));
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
    auto bytes = readValueFile(path, modified, head);
    if (!bytes.ok() && bytes.error().code() == kMXPStorageErrorDamaged)
        MXP_WARNING(-1, "storage value %@ of %@ is damaged and reads as missing", key, nameSpace_);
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
    BASE_TRY(base::FileManager::writeFileAtomically(path, framed(bytes)));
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
