#include "platform/base/FileIo.h"

#include "platform/base/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base::FileIo {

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
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid())
        return ReplaceFailure{Step::CreateTemporary, errno, temp};

    std::optional<ReplaceFailure> failure;
    auto fail = [&](Step step) {
        if (!failure)
            failure = ReplaceFailure{step, errno, temp};
    };
    if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0 || !writeAll(fd.get(), bytes))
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
