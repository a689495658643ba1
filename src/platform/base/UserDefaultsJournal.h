#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace base {

// The file under UserDefaults: a header, then records appended in order, each
// a length, a CRC-32 of the payload and the payload, the archive of
// [key, value] (a setting) or [key] (a removal).
//
// Reading tells three kinds of trouble apart:
// - A torn tail: the file ends inside a record (or in zero bytes), as a crash
//   mid-append leaves it. That record is lost, nothing before it; the file is
//   only to be rewritten without it.
// - A damaged record whose length is plausible: it fails its CRC (or does not
//   read as one of ours) but ends inside the file, at the end of the file or
//   where the next record visibly starts. It is skipped and the records after
//   it are read.
// - Damage that hides where the next record starts (a damaged header, an
//   implausible length, a run of zeros inside the file): reading goes on at
//   the next sound record start (framing, an archive's magic and a CRC that
//   checks), as after a bad CRC.
// - A file cut short: the header of a journal written whole gives the size
//   it was written at, and appends only ever add to it, so a file shorter
//   than that lost records that were saved. (A cut that leaves all of that
//   looks like an interrupted append.)
// Damage loses records the caller cannot get back from the file once it is
// rewritten, so read() hands back the original bytes with it, for
// keepAside(); a non-empty file that holds no journal at all comes back the
// same way.
namespace UserDefaultsJournal {

struct Entry {
    std::string key;
    Value value;       // nothing for a removal
    size_t recordSize; // bytes the record takes in the file
};

struct Contents {
    std::vector<Entry> entries;
    // The bytes before a torn tail (the whole file otherwise); 0 when the
    // file is missing, empty or not a journal.
    uint64_t size = 0;
    // The bytes past `size` are a torn last record: rewrite the file, nothing
    // to keep.
    bool tornTail = false;
    // Records were skipped, the header was damaged, bytes between records
    // could not be read, the file was cut short, or it is no journal at all
    // (size 0).
    bool damaged = false;
    // Records skipped for a failed CRC or for not reading as ours.
    size_t skippedRecords = 0;
    // What was damaged, in words, for a warning; empty when not damaged.
    std::string damage;
    // The whole file as read, when damaged; empty otherwise.
    Data original;
};

// A header that gives no size, for a journal written record by record.
Data header();
// A journal file of `records` written whole: its header gives the size.
Data whole(std::span<const uint8_t> records);
// The framed record for `value` under `key`; nothing makes a removal.
Result<Data> record(const std::string& key, const Value& value);

Contents read(const std::string& path);
// Appends to the file and returns once the bytes are on disk.
Status append(const std::string& path, std::span<const uint8_t> bytes);
// Replaces the file with `bytes` (temporary file, sync, rename, sync of the
// folder), so readers see either the old file or the new one.
Status replace(const std::string& path, std::span<const uint8_t> bytes);
// Writes `bytes` to a new file beside `path`, named
// "<name>.damaged-<UTC time>" ("-2", "-3", ... after it when that name is
// taken; an earlier copy is never overwritten), and returns once the copy is
// on disk. The copy's path on success.
Result<std::string> keepAside(const std::string& path, std::span<const uint8_t> bytes);

} // namespace UserDefaultsJournal
} // namespace base
