#pragma once

#include "mxp/core/storage/MXPStorageProtocolInner.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>

// One file per key in a folder per namespace under Documents: the folder is
// named by the MD5 text of the namespace, each file by the MD5 text of its
// key. A file holds the bytes saved behind a frame of their length and
// CRC-32, so a value cut short or changed on disk fails its read (the error
// kMXPStorageErrorDamaged, with a warning) instead of reading as another
// value; files saved before frames read as they are. The modification date
// records the last save or read, which is what the expiry sweep goes by.
class MXPStorageFileInner final : public MXPStorageProtocolInner {
public:
    // Creates the namespace folder and marks it as not to be backed up;
    // failures wait for the first save, which tries again.
    explicit MXPStorageFileInner(std::string nameSpace);

    const std::string& nameSpace() const { return nameSpace_; }

    bool existObjectForKey(const std::string& key) override;
    // Reading counts as use: the file's date moves to now (a date already
    // within a second of now stays, saving the reader a system call).
    base::Result<std::optional<base::Data>> loadObjectForKey(const std::string& key) override;
    // Reads the head and the rest each to its place, without a copy between.
    base::Result<std::optional<base::Data>> loadObjectAfterHead(const std::string& key,
                                                                std::span<uint8_t> head) override;
    base::Status saveObject(std::span<const uint8_t> bytes, const std::string& key) override;
    base::Status removeObjectForKey(const std::string& key) override;

    // Removes the namespace folder with everything in it.
    static base::Status cleanNameSpace(const std::string& nameSpace);
    // Starts the sweep on the low-priority global queue and returns: every
    // entry below the namespace folder not saved or read within `expire`
    // seconds (none given: 0) is removed.
    static void cleanExpiredFiles(const std::string& nameSpace, std::optional<double> expire);

    // Documents/<md5 of the namespace>, as the app home stands now.
    static std::filesystem::path getStoragePath(std::string_view nameSpace);
    // Kept from the engine's creation.
    const std::filesystem::path& getStoragePath() const { return storagePath_; }
    std::filesystem::path getFullPathForKey(std::string_view key) const;

    // Marks an existing path as not to be backed up. False for an empty or
    // missing path and on systems before 5.0.1, which lack the mark.
    static bool addSkipBackupAttributeToItemAtURL(std::string_view path);
    // A dotted system version as major * 10000 + minor * 100 + patch, missing
    // parts counting as 0.
    static int64_t systemVersionNumber(std::string_view version);
    static bool systemSupportsBackupExclusion(std::string_view version);

private:
    static void sweepExpiredFiles(const std::filesystem::path& folder, double expire);
    void prepareFolder() const;
    // getFullPathForKey() as text, its MD5 name remembered for the keys last
    // used (a digest costs as much as the read of a small file).
    std::string filePathForKey(const std::string& key) const;

    std::string nameSpace_;
    std::filesystem::path storagePath_;
    mutable std::mutex namesMutex_;
    mutable std::unordered_map<std::string, std::string> names_;
};
