#include "platform/base/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string>

namespace base {

namespace {

constexpr int kGzipWindowBits = 31; // 15 plus 16: the gzip wrapper
constexpr int kZlibWindowBits = 15;
constexpr size_t kFirstOutputChunk = 16 * 1024;
constexpr uint32_t kLengthPrefixLimit = uint32_t{1} << 30;

// zlib counts in 32-bit units; larger buffers go through in pieces.
uInt piece(size_t available) {
    return static_cast<uInt>(std::min<size_t>(available, UINT_MAX));
}

// Hands zlib the next piece of `bytes` once it has taken the last one.
void feedInput(z_stream& stream, std::span<const uint8_t> bytes, size_t& consumed) {
    if (stream.avail_in != 0 || consumed == bytes.size())
        return;
    stream.next_in = const_cast<Bytef*>(bytes.data() + consumed);
    stream.avail_in = piece(bytes.size() - consumed);
    consumed += stream.avail_in;
}

// Points zlib at the free part of `out` and says how large it is.
uInt offerRoom(z_stream& stream, Data& out, size_t produced) {
    uInt room = piece(out.size() - produced);
    stream.next_out = out.data() + produced;
    stream.avail_out = room;
    return room;
}

Error zlibError(Error::Code code, std::string what, const z_stream& stream) {
    if (stream.msg)
        what += std::string(": ") + stream.msg;
    return Error::make(code, std::move(what));
}

Result<Data> deflateAll(std::span<const uint8_t> bytes, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return Error::make(Error::kUnsupported, "deflate set-up failed");
    Data out(deflateBound(&stream, bytes.size()));
    size_t consumed = 0;
    size_t produced = 0;
    for (;;) {
        feedInput(stream, bytes, consumed);
        if (produced == out.size())
            out.resize(out.size() * 2);
        uInt room = offerRoom(stream, out, produced);
        int status = deflate(&stream, consumed == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK && status != Z_BUF_ERROR) {
            Error error = zlibError(Error::kUnsupported, "deflate failed", stream);
            deflateEnd(&stream);
            return error;
        }
    }
    deflateEnd(&stream);
    out.resize(produced);
    return out;
}

// Deflate turns one input byte into at most about 1,032 output bytes, so a
// size a stream claims for itself is believed only that far.
constexpr size_t kMaxInflateRatio = 1032;

// The first output buffer: the size the stream announces when it has one
// (one byte over, so the stream can end without a second buffer), else a
// modest chunk; never past the bound.
size_t firstOutputSize(std::span<const uint8_t> bytes, size_t sizeHint, size_t capacity) {
    if (sizeHint == 0)
        return std::min(capacity, kFirstOutputChunk);
    const size_t believable = bytes.size() > SIZE_MAX / kMaxInflateRatio ? SIZE_MAX : bytes.size() * kMaxInflateRatio;
    return std::min(capacity, std::min(sizeHint, believable) + 1);
}

Result<Data> inflateAll(std::span<const uint8_t> bytes, int windowBits, size_t maxSize, size_t sizeHint = 0) {
    if (bytes.empty())
        return Error::make(Error::kInvalidArgument, "no compressed data");
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return Error::make(Error::kUnsupported, "inflate set-up failed");
    // One byte of room past the bound tells a stream of exactly maxSize bytes
    // from one that goes on.
    const size_t capacity = maxSize == SIZE_MAX ? maxSize : maxSize + 1;
    Data out(firstOutputSize(bytes, sizeHint, capacity));
    size_t consumed = 0;
    size_t produced = 0;
    auto fail = [&](Error::Code code, std::string what) {
        Error error = zlibError(code, std::move(what), stream);
        inflateEnd(&stream);
        return error;
    };
    for (;;) {
        feedInput(stream, bytes, consumed);
        if (produced == out.size())
            out.resize(std::min(capacity, std::max(kFirstOutputChunk, out.size() * 2)));
        uInt room = offerRoom(stream, out, produced);
        // Once the last input is handed over, Z_FINISH: a stream that ends in
        // this call needs no sliding window (zlib would otherwise allocate
        // and fill 32 KiB for it, the larger part of inflating a small
        // body). One that does not end goes on as with Z_NO_FLUSH, and zlib
        // says Z_BUF_ERROR for it whatever the cause.
        const bool lastInput = consumed == bytes.size();
        int status = inflate(&stream, lastInput ? Z_FINISH : Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (produced > maxSize)
            return fail(Error::kCorrupt, "inflated data exceeds " + std::to_string(maxSize) + " bytes");
        if (status == Z_STREAM_END)
            break;
        // Out of input with room left over: the stream stops short.
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && lastInput && stream.avail_out != 0)
            return fail(Error::kCorrupt, "compressed data is truncated");
        if (status != Z_OK && status != Z_BUF_ERROR)
            return fail(Error::kCorrupt, "compressed data is damaged");
    }
    bool trailing = stream.avail_in > 0 || consumed < bytes.size();
    inflateEnd(&stream);
    if (trailing)
        return Error::make(Error::kCorrupt, "bytes follow the end of the compressed stream");
    out.resize(produced);
    return out;
}

} // namespace

Result<Data> gzipCompress(std::span<const uint8_t> bytes) {
    if (bytes.empty())
        return Error::make(Error::kInvalidArgument, "nothing to compress");
    return deflateAll(bytes, kGzipWindowBits);
}

Result<Data> zlibCompress(std::span<const uint8_t> bytes) {
    return deflateAll(bytes, kZlibWindowBits);
}

Result<Data> gzipDecompress(std::span<const uint8_t> bytes, size_t maxSize) {
    // A gzip stream ends with its plain size modulo 2^32 (little-endian).
    size_t announced = 0;
    if (bytes.size() >= 18) {
        const auto tail = bytes.last(4);
        announced = uint32_t{tail[0]} | uint32_t{tail[1]} << 8 | uint32_t{tail[2]} << 16 | uint32_t{tail[3]} << 24;
    }
    return inflateAll(bytes, kGzipWindowBits, maxSize, announced);
}

Result<Data> inflateZlib(std::span<const uint8_t> bytes, size_t maxSize) {
    return inflateAll(bytes, kZlibWindowBits, maxSize);
}

Result<Data> inflateLengthPrefixed(std::span<const uint8_t> bytes, size_t maxSize) {
    if (bytes.size() < 4)
        return Error::make(Error::kCorrupt, "length prefix missing");
    uint32_t length = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
    if (length >= kLengthPrefixLimit)
        return Error::make(Error::kCorrupt, "length prefix of 2^30 bytes or more");
    if (length > maxSize)
        return Error::make(Error::kCorrupt, "length prefix exceeds " + std::to_string(maxSize) + " bytes");
    return inflateAll(bytes.subspan(4), kZlibWindowBits, length, length);
}

Result<Data> compressLengthPrefixed(std::span<const uint8_t> bytes) {
    if (bytes.size() >= kLengthPrefixLimit)
        return Error::make(Error::kInvalidArgument, "too large for a length prefix");
    BASE_TRY_ASSIGN(Data stream, zlibCompress(bytes));
    auto length = static_cast<uint32_t>(bytes.size());
    Data out{static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
             static_cast<uint8_t>(length)};
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

Result<Data> decompressGzipOrLengthPrefixed(std::span<const uint8_t> bytes, size_t maxSize) {
    if (bytes.size() >= 4 && !(bytes[0] == 0x1F && bytes[1] == 0x8B))
        return inflateLengthPrefixed(bytes, maxSize);
    return gzipDecompress(bytes, maxSize);
}

} // namespace base
