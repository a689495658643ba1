#include "platform/base/UserDefaultsJournal.h"

#include "platform/base/Archive.h"
#include "platform/base/FileDescriptor.h"
#include "platform/base/FileIo.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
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
    if (bytes.size() < sizeof kHeader || std::memcmp(bytes.data(), kHeader, sizeof kHeader) != 0)
        return contents;

    size_t pos = sizeof kHeader;
    while (pos < bytes.size()) {
        size_t left = bytes.size() - pos;
        if (left < kFraming || getU32(&bytes[pos]) > left - kFraming) {
            contents.damaged = true;
            break;
        }
        size_t length = getU32(&bytes[pos]);
        const uint8_t* payload = &bytes[pos + kFraming];
        if (crcOf(payload, length) != getU32(&bytes[pos + 4])) {
            contents.damaged = true;
            break;
        }
        pos += kFraming + length;
        // A sound record that does not read as one of ours is dropped alone.
        auto fields = Archive::decode({payload, length}).array();
        const std::string* key = fields && !fields->empty() ? (*fields)[0].string() : nullptr;
        if (!key || fields->count() > 2) {
            contents.damaged = true;
            continue;
        }
        Value value = fields->count() == 2 ? (*fields)[1] : Value();
        contents.entries.push_back({*key, std::move(value), kFraming + length});
    }
    contents.size = pos;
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

} // namespace base::UserDefaultsJournal
