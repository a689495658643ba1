#pragma once

#include "platform/base/Date.h"
#include "platform/base/FileIo.h"
#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// File operations as the storage layers need them. Nothing here throws: every
// failure is an Error of the base domain (kNotFound for a missing path, kIo
// for the rest) whose description names the operation and the path.
class FileManager {
public:
    using Path = std::filesystem::path;

    struct DiskSpace {
        uint64_t available = 0; // what this user may still write
        uint64_t total = 0;
    };

    static bool exists(const Path& path);
    static bool isDirectory(const Path& path);

    // Creates `path` and any missing parents with `mode`; an existing folder
    // is success.
    static Status createDirectory(const Path& path, unsigned mode = 0755);

    // Replaces the file at `path` as a whole: the bytes go to a temporary file
    // in the same folder, are flushed to disk and then renamed over the
    // target, so a reader sees the old contents or the new, never a mix. The
    // file is private unless asked otherwise, whatever the umask.
    static Status writeFileAtomically(const Path& path, std::span<const uint8_t> bytes,
                                      unsigned mode = FileIo::kPrivateMode);
    static Status writeFileAtomically(const Path& path, std::string_view text, unsigned mode = FileIo::kPrivateMode);
    // The file's bytes; fails with kInvalidArgument when it is larger than
    // `maxSize`, without reading it.
    static Result<Data> readFile(const Path& path, std::optional<uint64_t> maxSize = std::nullopt);

    // Removes a file, or a folder with everything below it.
    static Status remove(const Path& path);
    // Renames `from` to `to`, replacing a file there; falls back to copy and
    // remove across volumes.
    static Status move(const Path& from, const Path& to);
    // Copies a file or a folder tree; fails when `to` exists.
    static Status copy(const Path& from, const Path& to);

    // The names in a folder, sorted so listings are the same on every run.
    static Result<std::vector<std::string>> contentsOfDirectory(const Path& path);
    // Every entry below `path`, as full paths, each folder before its
    // contents and siblings sorted by name.
    static Result<std::vector<Path>> enumerate(const Path& path);

    static Result<Date> modificationDate(const Path& path);
    static Status setModificationDate(const Path& path, Date date);
    // Sets the modification date to the process clock's now.
    static Status touch(const Path& path);
    static Result<uint64_t> fileSize(const Path& path);
    // Space of the volume holding `path`.
    static Result<DiskSpace> diskSpace(const Path& path);

    // Marks a file or folder as not to be backed up (or clears the mark).
    // Succeeds without effect where the file system keeps no user attributes.
    static Status setExcludedFromBackup(const Path& path, bool excluded);
    // The extended attribute holding the mark: one byte 1.
    static constexpr const char* kBackupExclusionAttribute = "user.com.apple.MobileBackup";

    // Path texts, with the platform's rules: trailing slashes are ignored,
    // "/" is its own last component and parent.
    static std::string join(std::string_view base, std::string_view component);
    static std::string lastPathComponent(std::string_view path);
    static std::string deletingLastPathComponent(std::string_view path);
    // The text after the last dot of the last component; empty when there is
    // none or the component starts with its only dot.
    static std::string pathExtension(std::string_view path);
};

} // namespace base
