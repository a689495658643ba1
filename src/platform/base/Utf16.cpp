/*
 * Translates between UTF-8 text and positions counted in UTF-16 units by walking the text one code
 * point at a time. The walks that count or convert go through decodeUtf8(), so lengths, offsets
 * and cuts agree on where ill-formed bytes begin and end. No position is remembered, so an offset
 * query walks from the start on each call. Grapheme work converts the whole text to UTF-16 first
 * and answers from a sorted list of boundaries. The one state kept between calls is a break
 * iterator per thread.
 */
#include "platform/base/Utf16.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace base {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

size_t unitsOf(char32_t c) {
    return c > 0xFFFF ? 2 : 1;
}

// Cluster boundaries of `units`, from 0 to the end. Breaking is costly to set
// up, so each thread keeps one iterator; should ICU's break data be missing,
// whole code points are the best sequences left.
std::vector<size_t> boundariesOf(const std::u16string& units) {
    // The initializer runs once per thread, so when creation fails the null pointer stays and that
    // thread uses the code point fallback from then on.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    std::vector<size_t> boundaries{0};
    if (iterator) {
        iterator->setText(icu::UnicodeString(false, units.data(), static_cast<int32_t>(units.size())));
        iterator->first();
        // The end of the text comes as the last boundary, before DONE. Empty text gives DONE at
        // once and the list stays {0}.
        for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
            boundaries.push_back(static_cast<size_t>(at));
        // Drop the alias to `units` before it goes away.
        iterator->setText(icu::UnicodeString());
        return boundaries;
    }
    for (size_t at = 0; at < units.size();) {
        // Steps over a surrogate pair as one and over an unpaired surrogate alone.
        U16_FWD_1(units.data(), at, units.size());
        boundaries.push_back(at);
    }
    return boundaries;
}

} // namespace

char32_t decodeUtf8(std::string_view text, size_t& offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    UChar32 c = 0;
    // Moves offset on by at least one byte even for ill-formed input, which is what ends the loops
    // that call this.
    U8_NEXT_OR_FFFD(bytes, offset, text.size(), c);
    return static_cast<char32_t>(c);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: its top 4 bits, the next 6, then the last 6.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Well-formed UTF-8 (no overlong forms, no encoded surrogates, nothing above
// U+10FFFF), eight ASCII bytes at a time: replies are mostly ASCII.
bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        if (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            // Tests the high bit of all eight bytes at once, so byte order does not matter. A word
            // with a non-ASCII byte falls through to a single step below, and the next round tries
            // eight bytes again.
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        // 80 to BF are continuation bytes, C0 and C1 could only start overlong forms, and F5
        // upwards would pass U+10FFFF.
        if (lead < 0xC2 || lead > 0xF4)
            return false;
        if (lead < 0xE0) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                return false;
            p += 2;
            continue;
        }
        if (lead < 0xF0) {
            if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
                return false;
            // After E0 a second byte below A0 is an overlong form; after ED one above 9F encodes a
            // surrogate.
            if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F))
                return false;
            p += 3;
            continue;
        }
        if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
            return false;
        // The same for four bytes: F0 with less than 90 is overlong, F4 with more than 8F is above
        // U+10FFFF.
        if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F))
            return false;
        p += 4;
    }
    return true;
}

std::string wellFormedUtf8(std::string_view text) {
    return isValidUtf8(text) ? std::string(text) : fromUtf16(toUtf16(text));
}

size_t utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();)
        units += unitsOf(decodeUtf8(text, offset));
    return units;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: no sequence gives more units than it has bytes (four bytes give two
    // units).
    out.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        char32_t c = decodeUtf8(text, offset);
        if (c > 0xFFFF) {
            out += static_cast<char16_t>(U16_LEAD(c));
            out += static_cast<char16_t>(U16_TRAIL(c));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        UChar32 c = 0;
        U16_NEXT_OR_FFFD(text.data(), offset, text.size(), c);
        appendUtf8(out, static_cast<char32_t>(c));
    }
    return out;
}

std::string substringUtf16(std::string_view text, size_t location, size_t length) {
    // The default length is SIZE_MAX, so the sum is held at SIZE_MAX instead of wrapping round.
    size_t end = length > SIZE_MAX - location ? SIZE_MAX : location + length;
    std::string out;
    size_t units = 0;
    for (size_t offset = 0; offset < text.size() && units < end;) {
        size_t start = offset;
        char32_t c = decodeUtf8(text, offset);
        size_t next = units + unitsOf(c);
        // Both edges must enclose the code point. In "a", U+1F600, "b", location 0 and length 2
        // give "a", as the pair would end at 3; location 2 and length 2 give "b", as the pair
        // starts at 1.
        if (units >= location && next <= end) {
            // Copy well-formed bytes as they are; ill-formed ones read as U+FFFD.
            if (c == kReplacement && !isValidUtf8(text.substr(start, offset - start)))
                appendUtf8(out, c);
            else
                out.append(text.substr(start, offset - start));
        }
        units = next;
    }
    return out;
}

size_t utf16OffsetToUtf8(std::string_view text, size_t utf16Offset) {
    size_t units = 0;
    size_t offset = 0;
    while (offset < text.size()) {
        size_t next = offset;
        units += unitsOf(decodeUtf8(text, next));
        // offset moves on only once the code point fits whole: with "a" and U+1F600, offset 2
        // stops at byte 1, where the pair starts.
        if (units > utf16Offset)
            break;
        offset = next;
    }
    return offset;
}

size_t utf8OffsetToUtf16(std::string_view text, size_t utf8Offset) {
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();) {
        char32_t c = decodeUtf8(text, offset);
        if (offset > utf8Offset)
            break;
        units += unitsOf(c);
    }
    return units;
}

Utf16Range rangeOfComposedCharacterSequence(std::string_view text, size_t utf16Index) {
    std::vector<size_t> boundaries = boundariesOf(toUtf16(text));
    // The first boundary past the index ends its sequence, and the one before starts it. As
    // boundaries open with 0, there is always one before. For e, U+0301, x they are {0, 2, 3}:
    // index 1 gives location 0, length 2.
    auto after = std::upper_bound(boundaries.begin(), boundaries.end(), utf16Index);
    if (after == boundaries.end())
        return {boundaries.back(), 0};
    return {*(after - 1), *after - *(after - 1)};
}

std::vector<size_t> composedCharacterBoundaries(std::string_view text) {
    return boundariesOf(toUtf16(text));
}

std::string cutAtComposedBoundary(std::string_view text, size_t maxUtf16Units) {
    std::u16string units = toUtf16(text);
    std::vector<size_t> boundaries = boundariesOf(units);
    // The last boundary not above the limit. A first sequence longer than the limit gives 0, so an
    // empty result; a limit past the end keeps the whole text.
    size_t cut = *(std::upper_bound(boundaries.begin(), boundaries.end(), maxUtf16Units) - 1);
    return fromUtf16(std::u16string_view(units).substr(0, cut));
}

} // namespace base
