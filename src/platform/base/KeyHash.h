#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace base {

// A quick hash for the short keys of dictionaries and mapping tables
// (FNV-1a over eight bytes at a time, the length mixed in first, the result
// mixed once more so that every byte reaches its low bits). Not for
// anything an outsider could aim collisions at beyond a slower look-up.
inline size_t hashShortKey(std::string_view key) {
    uint64_t hash = 0xcbf29ce484222325ull ^ key.size();
    const char* p = key.data();
    size_t left = key.size();
    while (left >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
        hash ^= hash >> 29;
        p += 8;
        left -= 8;
    }
    uint64_t tail = 0;
    for (size_t i = 0; i < left; ++i)
        tail |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    hash = (hash ^ tail) * 0x100000001b3ull;
    // A multiplication carries each byte only upwards, so the later bytes of
    // a short key (where ids of one length differ) reach the low bits a
    // table's mask keeps only through this final mix.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return static_cast<size_t>(hash);
}

// Whether two short keys are equal. Keys mostly differ in length, first or
// last byte (ids of one length differ at their end), which are checked before
// the bytes are compared.
inline bool sameShortKey(std::string_view a, std::string_view b) {
    const size_t size = a.size();
    return size == b.size() &&
           (size == 0 || (a[0] == b[0] && a[size - 1] == b[size - 1] && std::memcmp(a.data(), b.data(), size) == 0));
}

} // namespace base
