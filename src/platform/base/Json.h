#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace base {

// JSON text to values and back.
//
// Reading gives mutable arrays and dictionaries, Int for whole numbers that fit
// in 64 bits (Double for larger ones and for any number written with a fraction
// or exponent), and the null marker for null. Writing is strict: the tree must
// hold only what JSON can carry.
class Json {
public:
    // Any top-level value, or nothing when the text is empty, only white space,
    // not well-formed UTF-8 JSON (trailing text included), holds a lone UTF-16
    // surrogate escape, or nests deeper than kMaxDepth. Of duplicate keys the
    // last value wins, at the first key's position.
    static Value parse(std::string_view text);
    // Why parse() refuses the text, and where: "line 3, column 14: missing a
    // comma or '}' after an object member". Names no part of the text, which
    // may hold secrets. Nothing when parse() reads it.
    static std::optional<std::string> syntaxError(std::string_view text);

    // UTF-8 text, compact or indented by four spaces; dictionary keys in their
    // order, non-ASCII characters as they are. Nothing for a nothing root, and
    // when the tree holds nothing, data, a date, an object, a non-finite double,
    // a string that is not UTF-8, or nests deeper than kMaxDepth (a collection
    // that contains itself included).
    static std::optional<std::string> write(const Value& value, bool pretty = false);

    static constexpr int kMaxDepth = 512;
};

} // namespace base
