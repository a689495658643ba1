#include "platform/base/UserDefaultsJournal.h"

#include "platform/base/Archive.h"
#include "platform/base/Clock.h"
#include "platform/base/FileDescriptor.h"
#include "platform/base/FileIo.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace base::UserDefaultsJournal {
namespace {

constexpr uint8_t kHeader[8] = {'Z', 'Q', 'U', 'D', 1, 0, 0, 0};
constexpr size_t kFraming = 8; // length and CRC-32, both little-endian

void putU32(Data& out, uint32_t n) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

uint32_t getU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint32_t crcOf(const uint8_t* p, size_t size) {
    return static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(size)));
}

// Every record's payload is an archive, and every archive opens with the
// same magic: its first four bytes.
std::span<const uint8_t> archiveMagic() {
    static const Data encoded = Archive::encode(Array::create()).ensureOk();
    return std::span(encoded).first(4);
}

bool zeroFrom(const Data& bytes, size_t pos) {
    return std::all_of(bytes.begin() + static_cast<ptrdiff_t>(pos), bytes.end(), [](uint8_t b) { return b == 0; });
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

// Whether the bytes from `pos`, where a record claims to run past the end of
// the file, hold more than the beginning of one record: the record itself
// whole under a damaged length, or a whole record after it.
bool soundRecordWithin(const Data& bytes, size_t pos) {
    if (recordStartsAt(bytes, pos) &&
        crcOf(&bytes[pos + kFraming], bytes.size() - pos - kFraming) == getU32(&bytes[pos + 4]))
        return true;
    auto magic = archiveMagic();
    if (bytes.size() - pos <= 1 + kFraming)
        return false;
    auto from = bytes.begin() + static_cast<ptrdiff_t>(pos + 1 + kFraming);
    while (true) {
        auto found = std::search(from, bytes.end(), magic.begin(), magic.end());
        if (found == bytes.end())
            return false;
        if (soundRecordAt(bytes, static_cast<size_t>(found - bytes.begin()) - kFraming))
            return true;
        from = found + 1;
    }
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
    return Data(std::begin(kHeader), std::end(kHeader));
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
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return contents;
    Data bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof kHeader)
        return contents;
    bool headerIntact = std::memcmp(bytes.data(), kHeader, sizeof kHeader) == 0;
    if (!headerIntact) {
        // A foreign file is left to be replaced; ours with a damaged header
        // still holds its records.
        if (!soundRecordAt(bytes, sizeof kHeader))
            return contents;
        contents.damaged = true;
    }

    size_t pos = sizeof kHeader;
    while (pos < bytes.size()) {
        size_t left = bytes.size() - pos;
        if (bytes[pos] == 0 && zeroFrom(bytes, pos)) {
            // What some file systems leave of an append cut short.
            contents.tornTail = true;
            break;
        }
        if (left < kFraming || getU32(&bytes[pos]) > left - kFraming) {
            // The file ends inside this record: a crash mid-append, unless a
            // damaged length points past the end with records still behind.
            if (soundRecordWithin(bytes, pos))
                contents.damaged = true;
            else
                contents.tornTail = true;
            break;
        }
        size_t length = getU32(&bytes[pos]);
        const uint8_t* payload = &bytes[pos + kFraming];
        size_t next = pos + kFraming + length;
        if (crcOf(payload, length) != getU32(&bytes[pos + 4])) {
            contents.damaged = true;
            // Only a record that ends where another visibly starts can be
            // stepped over; otherwise its length may be what is damaged.
            if (!recordStartsAt(bytes, next))
                break;
            ++contents.skippedRecords;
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
    contents.size = pos;
    if (contents.damaged) {
        std::string& damage = contents.damage;
        if (!headerIntact)
            damage = "damaged header";
        if (contents.skippedRecords)
            damage += (damage.empty() ? "" : ", ") + std::to_string(contents.skippedRecords) + " record(s) skipped";
        if (pos < bytes.size() && !contents.tornTail)
            damage +=
                (damage.empty() ? "" : ", ") + std::to_string(bytes.size() - pos) + " byte(s) at the end unreadable";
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
    auto failure = FileIo::replaceFile(path, bytes, 0600);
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
