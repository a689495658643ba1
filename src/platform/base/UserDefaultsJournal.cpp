#include "platform/base/UserDefaultsJournal.h"

#include "platform/base/Archive.h"
#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
#include "platform/base/FileDescriptor.h"
#include "platform/base/FileIo.h"
#include "platform/base/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace base::UserDefaultsJournal {
namespace {

// The first form gives no size; the second adds the size the file was
// written at, little-endian.
constexpr uint8_t kPlainHeader[8] = {'Z', 'Q', 'U', 'D', 1, 0, 0, 0};
constexpr uint8_t kSizedHeader[8] = {'Z', 'Q', 'U', 'D', 2, 0, 0, 0};
constexpr size_t kSizedHeaderSize = 16;
constexpr size_t kFraming = 8; // length and CRC-32, both little-endian

void putU32(Data& out, uint32_t n) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

uint32_t getU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint64_t getU64(const uint8_t* p) {
    return uint64_t{getU32(p)} | uint64_t{getU32(p + 4)} << 32;
}

uint32_t crcOf(const uint8_t* p, size_t size) {
    return base::crc32(std::span(p, size));
}

// Every record's payload is an archive, and every archive opens with the
// same magic: its first four bytes.
std::span<const uint8_t> archiveMagic() {
    static const Data encoded = Archive::encode(Array::create()).ensureOk();
    return std::span(encoded).first(4);
}

// Whether a record visibly starts at `pos`: the end of the file, or framing
// followed by a payload that opens as an archive. The length is not
// checked against the file, so a torn last record still counts.
bool recordStartsAt(const Data& bytes, size_t pos) {
    if (pos == bytes.size())
        return true;
    auto magic = archiveMagic();
    size_t left = bytes.size() - pos;
    return left >= kFraming + magic.size() && getU32(&bytes[pos]) >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<ptrdiff_t>(pos + kFraming));
}

// Whether a whole record whose CRC checks starts at `pos`.
bool soundRecordAt(const Data& bytes, size_t pos) {
    if (!recordStartsAt(bytes, pos) || pos == bytes.size())
        return false;
    size_t length = getU32(&bytes[pos]);
    return length <= bytes.size() - pos - kFraming && crcOf(&bytes[pos + kFraming], length) == getU32(&bytes[pos + 4]);
}

// The first position at or after `from` where a sound record starts: where
// reading picks up again after damage. Candidates are found by the archive
// magic every payload opens with, so the search costs one pass over the
// bytes and a CRC per candidate.
std::optional<size_t> nextSoundRecord(const Data& bytes, size_t from) {
    auto magic = archiveMagic();
    if (bytes.size() < from + kFraming + magic.size())
        return std::nullopt;
    auto at = bytes.begin() + static_cast<ptrdiff_t>(from + kFraming);
    while (true) {
        auto found = std::search(at, bytes.end(), magic.begin(), magic.end());
        if (found == bytes.end())
            return std::nullopt;
        size_t start = static_cast<size_t>(found - bytes.begin()) - kFraming;
        if (soundRecordAt(bytes, start))
            return start;
        at = found + 1;
    }
}

// Where the run of zero bytes from `pos` ends.
size_t endOfZeros(const Data& bytes, size_t pos) {
    auto end = std::find_if(bytes.begin() + static_cast<ptrdiff_t>(pos), bytes.end(), [](uint8_t b) { return b != 0; });
    return static_cast<size_t>(end - bytes.begin());
}

// The file's bytes in one read of its size; nothing when it is missing or
// cannot be read.
std::optional<Data> readWhole(const std::string& path) {
    auto bytes = FileManager::readFile(path);
    if (!bytes)
        return std::nullopt;
    return std::move(bytes).value();
}

Error ioError(const std::string& what, int error) {
    return Error::make(Error::kIo, what + ": " + std::strerror(error));
}

Status writeAndSync(int fd, std::span<const uint8_t> bytes) {
    if (!FileIo::writeAll(fd, bytes))
        return ioError("write", errno);
    if (::fsync(fd) != 0)
        return ioError("fsync", errno);
    return okStatus();
}

} // namespace

Data header() {
    return Data(std::begin(kPlainHeader), std::end(kPlainHeader));
}

Data whole(std::span<const uint8_t> records) {
    Data file(std::begin(kSizedHeader), std::end(kSizedHeader));
    const uint64_t size = kSizedHeaderSize + records.size();
    putU32(file, static_cast<uint32_t>(size));
    putU32(file, static_cast<uint32_t>(size >> 32));
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

Result<Data> record(const std::string& key, const Value& value) {
    auto fields = Array::create();
    fields->add(key);
    if (value.hasValue())
        fields->add(value);
    BASE_TRY_ASSIGN(Data payload, Archive::encode(fields));
    if (payload.size() > UINT32_MAX)
        return Error::make(Error::kInvalidArgument, "setting too large");
    Data out;
    out.reserve(kFraming + payload.size());
    putU32(out, static_cast<uint32_t>(payload.size()));
    putU32(out, crcOf(payload.data(), payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Contents read(const std::string& path) {
    Contents contents;
    auto read = readWhole(path);
    if (!read || read->empty())
        return contents;
    Data& bytes = *read;
    // Bytes that could not be read as records (skipped records aside).
    size_t unreadable = 0;
    auto damage = [&](size_t from, size_t to) {
        contents.damaged = true;
        unreadable += to - from;
    };

    auto startsWith = [&](const uint8_t(&header)[8], size_t size) {
        return bytes.size() >= size && std::memcmp(bytes.data(), header, sizeof header) == 0;
    };
    const bool sized = startsWith(kSizedHeader, kSizedHeaderSize);
    const bool headerIntact = sized || startsWith(kPlainHeader, sizeof kPlainHeader);
    size_t pos = sized ? kSizedHeaderSize : sizeof kPlainHeader;
    // What the file held when it was written whole; 0 when unknown.
    const uint64_t writtenSize = sized ? getU64(&bytes[sizeof kSizedHeader]) : 0;
    if (!headerIntact) {
        // Ours with a damaged header still holds its records from the first
        // sound one on; a file with none is not a journal, kept all the same
        // before anything replaces it.
        auto first = nextSoundRecord(bytes, 0);
        contents.damaged = true;
        if (!first) {
            contents.damage = "not a journal";
            contents.original = std::move(bytes);
            return contents;
        }
        pos = *first;
        if (pos > sizeof kPlainHeader)
            unreadable += pos - sizeof kPlainHeader;
    }

    while (pos < bytes.size()) {
        size_t left = bytes.size() - pos;
        size_t length = left >= kFraming ? getU32(&bytes[pos]) : 0;
        if (left >= kFraming && length == 0 && getU32(&bytes[pos + 4]) == 0) {
            // Zeros where a record should start: what some file systems
            // leave of an append cut short when they run to the end, found
            // in one pass however long they are.
            size_t zerosEnd = endOfZeros(bytes, pos);
            if (zerosEnd == bytes.size()) {
                contents.tornTail = true;
                break;
            }
            auto next = nextSoundRecord(bytes, pos);
            if (!next) {
                damage(pos, bytes.size());
                break;
            }
            damage(pos, *next);
            pos = *next;
            continue;
        }
        if (left < kFraming || length > left - kFraming) {
            // The file ends inside this record: a crash mid-append, unless a
            // damaged length points past the end with records still behind,
            // which are read on from the next sound one.
            if (auto next = nextSoundRecord(bytes, pos + 1)) {
                damage(pos, *next);
                pos = *next;
                continue;
            }
            // The record whole up to the end under a damaged length.
            if (left > kFraming && recordStartsAt(bytes, pos) &&
                crcOf(&bytes[pos + kFraming], left - kFraming) == getU32(&bytes[pos + 4]))
                damage(pos, bytes.size());
            else
                contents.tornTail = true;
            break;
        }
        const uint8_t* payload = &bytes[pos + kFraming];
        size_t next = pos + kFraming + length;
        if (crcOf(payload, length) != getU32(&bytes[pos + 4])) {
            // A record that ends where another visibly starts is stepped
            // over; otherwise its length may be what is damaged, and reading
            // goes on at the next sound record.
            if (recordStartsAt(bytes, next)) {
                contents.damaged = true;
                ++contents.skippedRecords;
            } else {
                next = nextSoundRecord(bytes, pos + 1).value_or(bytes.size());
                damage(pos, next);
            }
            pos = next;
            continue;
        }
        pos = next;
        // A sound record that does not read as one of ours is dropped alone.
        const Value record = Archive::decode({payload, length});
        auto fields = record.array();
        const std::string* key = fields && !fields->empty() ? (*fields)[0].string() : nullptr;
        if (!key || fields->count() > 2) {
            contents.damaged = true;
            ++contents.skippedRecords;
            continue;
        }
        Value value = fields->count() == 2 ? (*fields)[1] : Value();
        contents.entries.push_back({*key, std::move(value), kFraming + length});
    }
    contents.size = contents.tornTail ? pos : bytes.size();
    const bool cutShort = writtenSize > bytes.size();
    contents.damaged = contents.damaged || cutShort;
    if (contents.damaged) {
        std::string& text = contents.damage;
        if (!headerIntact)
            text = "damaged header";
        if (cutShort)
            text = "cut short: " + std::to_string(bytes.size()) + " of the " + std::to_string(writtenSize) +
                   " byte(s) written, " + std::to_string(contents.entries.size()) +
                   " record(s) read, those after the cut lost";
        if (contents.skippedRecords)
            text += (text.empty() ? "" : ", ") + std::to_string(contents.skippedRecords) + " record(s) skipped";
        if (unreadable)
            text += (text.empty() ? "" : ", ") + std::to_string(unreadable) + " byte(s) unreadable";
        contents.original = std::move(bytes);
    }
    return contents;
}

Status append(const std::string& path, std::span<const uint8_t> bytes) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!fd.valid()) {
        int error = errno;
        return ioError("cannot open " + path, error);
    }
    return writeAndSync(fd.get(), bytes);
}

Status replace(const std::string& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    using Step = FileIo::ReplaceFailure::Step;
    auto failure = FileIo::replaceFile(path, bytes);
    if (!failure)
        return okStatus();
    switch (failure->step) {
    case Step::CreateTemporary:
        return ioError("cannot create " + failure->file.string(), failure->error);
    case Step::Write:
        return ioError("write", failure->error);
    case Step::Sync:
        return ioError("fsync", failure->error);
    case Step::Rename:
        return ioError("cannot rename onto " + path, failure->error);
    case Step::SyncFolder:
        break;
    }
    // The rename is what counts: a folder that cannot be synced leaves the
    // new file in place.
    return okStatus();
}

Result<std::string> keepAside(const std::string& path, std::span<const uint8_t> bytes) {
    std::time_t now = static_cast<std::time_t>(Clock::current().unixTime());
    std::tm utc{};
    char stamp[32] = "";
    if (::gmtime_r(&now, &utc))
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".damaged-" + stamp;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string copy = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        FileDescriptor fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            int error = errno;
            if (error == EEXIST)
                continue;
            return ioError("cannot create " + copy, error);
        }
        Status written = writeAndSync(fd.get(), bytes);
        if (written && !fd.close())
            written = ioError("close", errno);
        if (!written) {
            ::unlink(copy.c_str());
            return std::move(written).error();
        }
        // As for replace(): the copy is whole on disk; only its name's
        // durability is in doubt when the folder cannot be synced.
        std::filesystem::path folder = std::filesystem::path(copy).parent_path();
        FileIo::syncFolder(folder.empty() ? std::filesystem::path(".") : folder);
        return copy;
    }
    return Error::make(Error::kIo, "cannot create a copy beside " + path + ": every name is taken");
}

} // namespace base::UserDefaultsJournal
