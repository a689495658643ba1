// Compressed replies: gzip, plain zlib and the length-prefixed form never
// inflate past their bound, and what is compressed inflates back unchanged.
#include "platform/base/Compression.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Far below the default bound: a run should spend its time in the headers.
constexpr size_t kFuzzInflateBound = 1 << 20;

void checkBound(const base::Result<base::Data>& inflated) {
    if (inflated && inflated.value().size() > kFuzzInflateBound)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    checkBound(base::decompressGzipOrLengthPrefixed(bytes, kFuzzInflateBound));
    checkBound(base::gzipDecompress(bytes, kFuzzInflateBound));
    checkBound(base::inflateZlib(bytes, kFuzzInflateBound));
    if (size == 0)
        return 0;
    const base::Data original(data, data + size);
    auto gzip = base::gzipCompress(bytes);
    auto prefixed = base::compressLengthPrefixed(bytes);
    if (!gzip || !prefixed)
        std::abort();
    auto fromGzip = base::decompressGzipOrLengthPrefixed(gzip.value());
    auto fromPrefixed = base::decompressGzipOrLengthPrefixed(prefixed.value());
    if (!fromGzip || fromGzip.value() != original || !fromPrefixed || fromPrefixed.value() != original)
        std::abort();
    return 0;
}
