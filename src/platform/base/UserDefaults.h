#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace base {

// Small persistent settings under string keys, kept in one file.
//
// Values are property-list values: strings, numbers, data, dates, and arrays
// and dictionaries of those. They are stored and handed out as deep copies.
// Writes stay in memory until synchronize(), which appends them to the file's
// journal and returns once they are on disk; the journal is rewritten in a
// compact form when it has grown to about twice the live settings. A journal
// found damaged is read past its damaged records where it can be, and a copy
// of it (or of any other file found in its place) is kept beside it, with a
// warning on stderr, before it is first rewritten. Safe to use from any
// thread.
class UserDefaults {
public:
    // The application's own defaults. Before openStandard() they live in
    // memory only. Never destroyed, so nothing is saved at exit: whoever
    // ends the process synchronises first (the host does at its finish).
    static UserDefaults& standard();
    // Points the standard defaults at a file in `folder` (the app home's
    // Library/Preferences), creating the folder; unsaved changes of the
    // previous file are synchronised first.
    static void openStandard(const std::string& folder);

    // A named suite kept in its own file; destroying it saves what is left.
    explicit UserDefaults(std::string filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // A copy of the stored value, or nothing.
    Value object(const std::string& key) const;
    // Nothing removes the key. Objects, the null marker and nothing inside a
    // collection are refused (kInvalidArgument) and change nothing.
    Status setObject(const std::string& key, const Value& value);
    void removeObject(const std::string& key);

    // Strings as stored; numbers in decimal.
    std::optional<std::string> string(const std::string& key) const;
    // An array whose elements are all strings.
    std::shared_ptr<Array> stringArray(const std::string& key) const;
    // Numbers cut toward zero; strings by their leading integer; else 0.
    int64_t integer(const std::string& key) const;
    // Numbers by value; strings by their leading number; else 0.
    double doubleValue(const std::string& key) const;
    // Numbers when not zero; strings "YES" / "true" (any case) or a non-zero
    // leading integer; else false.
    bool boolean(const std::string& key) const;
    std::optional<Data> data(const std::string& key) const;
    std::shared_ptr<Array> array(const std::string& key) const;
    std::shared_ptr<Dictionary> dictionary(const std::string& key) const;
    // A copy of every setting, in the order the keys were first set.
    std::shared_ptr<Dictionary> dictionaryRepresentation() const;

    // Writes the changes made since the last call; true once they are durably
    // on disk (or when there was nothing to write).
    bool synchronize();

private:
    UserDefaults() = default;
    // Replaces the contents with those of the file at `path`.
    void loadLocked(std::string path);
    bool synchronizeLocked();
    bool compactLocked();
    void recordLocked(const std::string& key, Data record, size_t liveSize);

    mutable std::mutex mutex_;
    std::string path_;
    std::shared_ptr<Dictionary> values_ = Dictionary::create();
    // Encoded records not yet on disk, the latest per key.
    std::map<std::string, Data> pending_;
    // Size on disk of each live key's record, and their sum.
    std::unordered_map<std::string, size_t> liveSizes_;
    uint64_t liveSize_ = 0;
    // 0 while there is no journal of ours to append to.
    uint64_t fileSize_ = 0;
    // The journal has a torn or damaged part: write it afresh at the next
    // save.
    bool rewrite_ = false;
    // A damaged journal as it was read, with what was wrong with it, to keep
    // beside it before it is rewritten; no bytes once kept (or when the
    // journal read cleanly).
    Data damagedJournal_;
    std::string damage_;
};

} // namespace base
