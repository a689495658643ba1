#include "platform/base/FileIo.h"

#include "platform/base/FileDescriptor.h"
#include "platform/base/Random.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base::FileIo {

namespace {

constexpr std::string_view kTemporaryTail = ".zqtmp";
constexpr size_t kUniqueLength = 6;
constexpr std::string_view kUniqueCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Tries at a free name before giving up; with 62^6 names a clash is rare.
constexpr int kCreateAttempts = 16;

// Creates a temporary file for `target` under a fresh name, which goes to
// `temp`. It is created with `mode` rather than changed to it afterwards, so
// the umask narrows it as it narrows every other new file.
int createTemporary(const std::filesystem::path& target, unsigned mode, std::string& temp) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        temp = temporaryPathFor(target).string();
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
    std::string name = "." + target.filename().string() + ".";
    for (size_t i = 0; i < kUniqueLength; ++i)
        name += kUniqueCharacters[randomUniform(static_cast<uint32_t>(kUniqueCharacters.size()))];
    name += kTemporaryTail;
    return target.has_parent_path() ? target.parent_path() / name : std::filesystem::path(name);
}

bool isTemporaryName(std::string_view name) {
    // "." + a name of at least one character + "." + the unique part + the tail.
    constexpr size_t kFixedLength = 2 + kUniqueLength + kTemporaryTail.size();
    if (name.size() <= kFixedLength || name.front() != '.' || !name.ends_with(kTemporaryTail))
        return false;
    name.remove_suffix(kTemporaryTail.size());
    auto unique = name.substr(name.size() - kUniqueLength);
    return name[name.size() - kUniqueLength - 1] == '.' && std::all_of(unique.begin(), unique.end(), [](char c) {
               return kUniqueCharacters.find(c) != std::string_view::npos;
           });
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

bool syncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

std::optional<ReplaceFailure> replaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                          unsigned mode) {
    using Step = ReplaceFailure::Step;
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temp;
    FileDescriptor fd(createTemporary(path, mode, temp));
    if (!fd.valid())
        return ReplaceFailure{Step::CreateTemporary, errno, temp};

    std::optional<ReplaceFailure> failure;
    auto fail = [&](Step step) {
        if (!failure)
            failure = ReplaceFailure{step, errno, temp};
    };
    if (!writeAll(fd.get(), bytes))
        fail(Step::Write);
    else if (::fsync(fd.get()) != 0)
        fail(Step::Sync);
    if (!fd.close())
        fail(Step::Write);
    if (!failure && ::rename(temp.c_str(), path.c_str()) != 0)
        fail(Step::Rename);
    if (failure) {
        ::unlink(temp.c_str());
        return failure;
    }
    if (!syncFolder(folder))
        return ReplaceFailure{Step::SyncFolder, errno, folder};
    return std::nullopt;
}

} // namespace base::FileIo
