/*
 * Expands a printf-style pattern with a list of typed arguments. formatArgs copies plain text
 * through and has readDirective parse each conversion; the next argument is then turned into the
 * integer, double or text that the conversion asks for, whatever type it holds. Numbers are
 * printed by snprintf from a rebuilt conversion, while text is cut and padded here, counted in
 * UTF-16 units. Arguments are used strictly left to right, and a missing one reads as zero or as
 * the text of an empty Value.
 */
#include "platform/base/StringFormat.h"

#include "platform/base/Utf16.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace base {
namespace {

// Widths and precisions beyond this are taken as this: enough for any text
// the system lays out, and a bound on what one conversion can allocate.
constexpr size_t kMaxWidth = 4096;

// Joins several lambdas into one visitor for std::visit. A lambda naming the exact type wins over
// a const auto& one, which therefore takes only what is left.
template <class... F> struct Overloaded : F... { using F::operator()...; };
// Spelled out: not every C++20 compiler deduces an aggregate's arguments.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

struct Directive {
    std::string flags;
    size_t width = 0;
    // Unset differs from 0: %f prints six decimals, %.0f none. A lone dot, as in %.f, counts as 0.
    std::optional<size_t> precision;
    int lengthBits = 32; // what the length modifier names for integers
    char conversion = 0;
};

size_t readNumber(std::string_view pattern, size_t& at) {
    size_t value = 0;
    for (; at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9'; ++at)
        value = std::min(value * 10 + static_cast<size_t>(pattern[at] - '0'), kMaxWidth);
    return value;
}

// Parses the conversion after the '%' at `at`; false when the pattern ends
// before a conversion character.
bool readDirective(std::string_view pattern, size_t& at, Directive& directive) {
    // Flags come before the width, so the zero of %05d is taken as a flag and the width is 5.
    for (; at < pattern.size() && std::string_view("-+ #0").find(pattern[at]) != std::string_view::npos; ++at)
        directive.flags += pattern[at];
    directive.width = readNumber(pattern, at);
    if (at < pattern.size() && pattern[at] == '.') {
        ++at;
        directive.precision = readNumber(pattern, at);
    }
    auto take = [&](std::string_view modifier) {
        if (pattern.substr(at).starts_with(modifier)) {
            at += modifier.size();
            return true;
        }
        return false;
    };
    // Longer modifiers are tried first: were h tested before hh, %hhd would leave its second h to
    // be taken as the conversion.
    if (take("hh"))
        directive.lengthBits = 8;
    else if (take("h"))
        directive.lengthBits = 16;
    else if (take("ll") || take("l") || take("q") || take("z") || take("j") || take("t") || take("L"))
        directive.lengthBits = 64;
    if (at >= pattern.size())
        return false;
    directive.conversion = pattern[at++];
    return true;
}

// The argument's bits as a 64-bit integer (a double is cut toward zero,
// saturating).
int64_t integerOf(const FormatArg* arg) {
    if (!arg)
        return 0;
    // An unsigned value keeps its bits: 18446744073709551615 becomes -1 here, and appendUnsigned
    // turns it back for %llu. Text gives 0; it is not parsed.
    return std::visit(Overloaded{
                          [](bool v) -> int64_t { return v ? 1 : 0; },
                          [](FormatArg::Character v) -> int64_t { return v.code; },
                          [](int64_t v) { return v; },
                          [](uint64_t v) { return static_cast<int64_t>(v); },
                          [](double v) { return Number(v).int64Value(); },
                          [](const Value& v) -> int64_t { return v.isNumber() ? v.number()->int64Value() : 0; },
                          [](const auto&) -> int64_t { return 0; },
                      },
                      arg->storage());
}

double doubleOf(const FormatArg* arg) {
    if (!arg)
        return 0;
    // Unsigned values convert directly rather than through integerOf, so those above the int64_t
    // range stay positive.
    return std::visit(Overloaded{
                          [](bool v) { return v ? 1.0 : 0.0; },
                          [](FormatArg::Character v) { return static_cast<double>(v.code); },
                          [](int64_t v) { return static_cast<double>(v); },
                          [](uint64_t v) { return static_cast<double>(v); },
                          [](double v) { return v; },
                          [](const Value& v) { return v.isNumber() ? v.doubleValue() : 0.0; },
                          [](const auto&) { return 0.0; },
                      },
                      arg->storage());
}

std::string textOf(const FormatArg* arg) {
    if (!arg)
        return Value().description();
    // Unsigned values use std::to_string because the upper half of their range does not fit
    // int64_t.
    return std::visit(Overloaded{
                          [](std::monostate) { return Value().description(); },
                          [](bool v) { return Value(v).description(); },
                          [](FormatArg::Character v) {
                              std::string out;
                              appendUtf8(out, v.code);
                              return out;
                          },
                          [](int64_t v) { return Value(v).description(); },
                          [](uint64_t v) { return std::to_string(v); },
                          [](double v) { return Value(v).description(); },
                          [](std::string_view v) { return std::string(v); },
                          [](const std::string& v) { return v; },
                          [](const Value& v) { return v.description(); },
                      },
                      arg->storage());
}

// printf with a conversion we rebuilt ourselves and an argument of the type
// it names.
template <class T> void appendPrintf(std::string& out, const Directive& directive, std::string_view length, T value) {
    std::string conversion = "%" + directive.flags;
    // A width of 0 means none was given; written out, it would be read as the 0 flag.
    if (directive.width > 0)
        conversion += std::to_string(directive.width);
    if (directive.precision)
        conversion += "." + std::to_string(*directive.precision);
    // The modifier must match T, not the pattern: callers pass ll with a long long and nothing
    // with a double.
    conversion += length;
    conversion += directive.conversion;
    char buffer[128];
    int size = std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
    if (size < 0)
        return;
    // The returned size leaves out the terminator, so 127 characters are the most that fit. %f of
    // 1e200 needs 208 and is printed a second time into a string of the exact size.
    if (static_cast<size_t>(size) < sizeof buffer) {
        out.append(buffer, static_cast<size_t>(size));
        return;
    }
    std::string large(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(large.data(), large.size(), conversion.c_str(), value);
    out.append(large.data(), static_cast<size_t>(size));
}

void appendSigned(std::string& out, const Directive& directive, int64_t bits) {
    long long value = bits;
    // Narrowing keeps the low bits and their sign, as passing a smaller C type would: %hhd of 300
    // prints 44, %d of 3000000000 prints -1294967296.
    if (directive.lengthBits == 8)
        value = static_cast<int8_t>(bits);
    else if (directive.lengthBits == 16)
        value = static_cast<int16_t>(bits);
    else if (directive.lengthBits == 32)
        value = static_cast<int32_t>(bits);
    appendPrintf(out, directive, "ll", value);
}

void appendUnsigned(std::string& out, const Directive& directive, int64_t bits) {
    auto value = static_cast<unsigned long long>(bits);
    // Without the mask %x of -1 would print sixteen f digits instead of eight. The 64-bit case is
    // left out because shifting by the full width is undefined.
    if (directive.lengthBits < 64)
        value &= (1ULL << directive.lengthBits) - 1;
    appendPrintf(out, directive, "ll", value);
}

void appendText(std::string& out, const Directive& directive, std::string text) {
    // The cut comes before the padding is measured: %-6.3s of abcdef gives abc and three spaces.
    // Of the flags only the minus matters, so %05s pads with spaces.
    if (directive.precision)
        text = substringUtf16(text, 0, *directive.precision);
    size_t length = utf16Length(text);
    std::string padding(directive.width > length ? directive.width - length : 0, ' ');
    bool leftAligned = directive.flags.find('-') != std::string::npos;
    out += leftAligned ? text + padding : padding + text;
}

} // namespace

std::string formatArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    size_t next = 0;
    auto takeArg = [&]() -> const FormatArg* {
        // Once the arguments run out the position stays put and each further call gives null.
        return next < args.size() ? &args[next++] : nullptr;
    };
    for (size_t at = 0; at < pattern.size();) {
        size_t percent = pattern.find('%', at);
        // With no percent sign left, the count computed from npos is at least the remaining
        // length, so the whole tail is copied before the loop ends.
        out.append(pattern.substr(at, percent - at));
        if (percent == std::string_view::npos)
            break;
        at = percent + 1;
        Directive directive;
        if (!readDirective(pattern, at, directive)) {
            // An unfinished conversion at the end is kept as written: 50% stays 50%.
            out.append(pattern.substr(percent));
            break;
        }
        switch (directive.conversion) {
        // Takes no argument and drops any flags or width.
        case '%':
            out += '%';
            break;
        case 'd':
        case 'i':
            appendSigned(out, directive, integerOf(takeArg()));
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            appendUnsigned(out, directive, integerOf(takeArg()));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            appendPrintf(out, directive, "", doubleOf(takeArg()));
            break;
        case 'c':
        case 'C': {
            std::string character;
            // Code 0 leaves the text empty, so no zero byte enters the output, yet the width still
            // applies: %3c then gives three spaces.
            if (auto code = static_cast<char32_t>(integerOf(takeArg())))
                appendUtf8(character, code);
            appendText(out, directive, std::move(character));
            break;
        }
        case 's':
        case 'S':
        case '@':
            appendText(out, directive, textOf(takeArg()));
            break;
        default:
            // An unknown conversion is copied whole and uses up no argument, so the ones after it
            // still get theirs.
            out.append(pattern.substr(percent, at - percent));
        }
    }
    return out;
}

} // namespace base
