#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace base {

// The descriptor-level steps under the storage code's files. Failures come
// back as errno values, so each caller words its own errors.
namespace FileIo {

// The mode the stores ask for: their files are the user's alone even where
// the process's umask would let others read them.
inline constexpr unsigned kPrivateMode = 0600;

// Writes all of `bytes`, going on after short and interrupted writes. False,
// with errno set, when the descriptor fails. Async-signal-safe: the crash
// handler writes its report with it.
bool writeAll(int fd, std::span<const uint8_t> bytes);

// Syncs a folder, which makes a rename inside it durable. False, with errno
// set, when it cannot be opened or synced.
bool syncFolder(const std::filesystem::path& folder);

// Where replaceFile() stopped, and the errno it met there.
struct ReplaceFailure {
    enum class Step {
        CreateTemporary,
        Write, // writing, or closing, the temporary file
        Sync,  // the temporary file's fsync
        Rename,
        SyncFolder, // the file is in place; only its durability is in doubt
    };
    Step step;
    int error;
    // What the step worked on: the temporary file, or the folder for SyncFolder.
    std::filesystem::path file;
};

// Replaces the file at `path` as a whole: the bytes go to a temporary file of
// `mode` (less the process's umask, as for any new file; kPrivateMode unless
// the caller shares the file) in the same folder,
// are flushed to disk and renamed over the target, then the folder is synced.
// A reader sees the old contents or the new, never a mix; a failure before
// the rename removes the temporary file and leaves the target as it was.
// Nothing on success.
std::optional<ReplaceFailure> replaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                          unsigned mode = kPrivateMode);

// A fresh name for replaceFile()'s temporary file beside `target`:
// ".<name>.<six letters or digits>.zqtmp". The fixed tail sets these apart
// from any file a user keeps, so a process killed mid-write leaves files that
// the next start can find and remove.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);
// Whether a file name has exactly the shape temporaryPathFor() gives.
bool isTemporaryName(std::string_view name);

} // namespace FileIo
} // namespace base
