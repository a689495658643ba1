/*
 * Finds picture names in C++ source without parsing it. scan() makes a copy with comments and the
 * insides of literals blanked at unchanged offsets, and lists the string literals with their
 * positions. The later steps search that copy, so brackets and operators inside texts cannot
 * mislead them. pictureNamesIn() judges each literal by the code around it: compared texts are
 * dropped, texts inside a look-up call are taken, and others are taken by their look alone.
 * setHolds() then matches one such use against the names of a picture set.
 */
#include "pictures/PictureNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>

namespace pictures {

namespace {

constexpr std::array<std::string_view, 5> kLookups{"imageForKey", "imageNamed", "imageNamedNoCache",
                                                   "imageOrPlaceholder", "imageNamedForSDK"};
// The first words of the set's own names that no key of the wire or of the
// statistics starts with.
constexpr std::array<std::string_view, 9> kKinds{"icon",   "btn",   "but",     "bg",    "gif",
                                                 "avatar", "image", "emotion", "banned"};

struct Literal {
    size_t open;  // the opening quote
    size_t close; // one past the closing quote
    // Kept as written in the source: an escape stays as its backslash and the character after it.
    std::string text;
    int line;
};

// The cast is needed because isalnum() is undefined for negative values, which the bytes of UTF-8
// text can be where char is signed.
bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The source with comments and the insides of texts blanked (line breaks
// kept, so positions and lines stay), and the texts themselves.
struct Scan {
    std::string code;
    std::vector<Literal> literals;
};

// One pass that skips each comment or literal whole, so a quote in a comment opens no text and a
// // inside a text starts no comment. Decisions read the untouched source; only the copy is
// blanked.
Scan scan(std::string_view source) {
    Scan out;
    out.code.assign(source);
    auto& code = out.code;
    int line = 1;
    size_t i = 0;
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < code.size(); ++k) {
            if (code[k] != '\n')
                code[k] = ' ';
        }
    };
    // Needed for stretches that are skipped in one jump, since the line breaks in them do not pass
    // through the loop's own counting.
    auto countLines = [&](size_t from, size_t to) {
        line += static_cast<int>(std::count(source.begin() + static_cast<long>(from),
                                            source.begin() + static_cast<long>(std::min(to, source.size())), '\n'));
    };
    while (i < source.size()) {
        char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (source.substr(i, 2) == "//") {
            // Stops at the line break, not past it, so the main loop counts that line.
            size_t end = source.find('\n', i);
            end = end == std::string_view::npos ? source.size() : end;
            blank(i, end);
            i = end;
        } else if (source.substr(i, 2) == "/*") {
            size_t end = source.find("*/", i + 2);
            end = end == std::string_view::npos ? source.size() : end + 2;
            blank(i, end);
            countLines(i, end);
            i = end;
        } else if (c == 'R' && source.substr(i, 2) == "R\"" && (i == 0 || !isIdentifierChar(source[i - 1]))) {
            // A raw text ends only at its own delimiter: for R"re(x)re" the part before the
            // bracket is re, so the closing mark is )re". Quotes and backslashes before that mean
            // nothing. Raw texts are blanked but not listed, so names inside them are not
            // reported.
            size_t paren = source.find('(', i + 2);
            std::string closing = ")" + std::string(source.substr(i + 2, paren - i - 2)) + "\"";
            size_t end = paren == std::string_view::npos ? std::string_view::npos : source.find(closing, paren);
            end = end == std::string_view::npos ? source.size() : end + closing.size();
            blank(i + 1, end);
            countLines(i, end);
            i = end;
        } else if (c == '"' || c == '\'') {
            size_t k = i + 1;
            std::string text;
            while (k < source.size() && source[k] != c && source[k] != '\n') {
                // An escape is taken as a pair, so \" does not end the text.
                if (source[k] == '\\' && k + 1 < source.size()) {
                    text += source.substr(k, 2);
                    k += 2;
                    continue;
                }
                text += source[k++];
            }
            size_t end = std::min(k + 1, source.size());
            // The quotes themselves stay in the copy, so the code next to a text can still be told
            // from the text. Character literals are blanked as well, which keeps '(' out of the
            // bracket counts, but they are not listed.
            blank(i + 1, end - 1);
            if (c == '"')
                out.literals.push_back({i, end, std::move(text), line});
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

// The code next to a text, past white space.
std::string_view after(const std::string& code, size_t pos) {
    while (pos < code.size() && std::isspace(static_cast<unsigned char>(code[pos])))
        ++pos;
    // Two characters are enough to tell == and != and to see a leading +. Fewer come back near the
    // end of the code. The view points into the string passed in, which must outlive it.
    return std::string_view(code).substr(pos, 2);
}

// The counterpart of after(): the two characters in front of pos, in source order, or nothing when
// fewer than two are left.
std::string_view before(const std::string& code, size_t pos) {
    while (pos > 0 && std::isspace(static_cast<unsigned char>(code[pos - 1])))
        --pos;
    return pos >= 2 ? std::string_view(code).substr(pos - 2, 2) : std::string_view();
}

// Besides identifier characters this lets through what a type suffix or a format directive needs,
// as in "thumb.png" or "icon_tips_grade%@". Spaces, slashes and a first character that is no
// letter rule a text out.
bool looksLikeName(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isIdentifierChar(c) || c == '@' || c == '.' || c == '-' || c == '%'; });
}

// Whether the text stands in a bracketed expression (not a call's arguments)
// that the code extends with +, as in (big ? "icon_a" : "icon_b") + number.
bool groupIsExtended(const std::string& code, size_t pos) {
    // Going backwards, depth counts the groups that were closed before the text, so the first
    // opening bracket met at depth 0 is the one around it. A semicolon or brace means the
    // statement began without one.
    int depth = 0;
    size_t open = pos;
    while (open > 0) {
        char c = code[--open];
        if (c == ';' || c == '{' || c == '}')
            return false;
        if (c == ')')
            ++depth;
        else if (c == '(' && depth-- == 0)
            break;
    }
    if (code[open] != '(')
        return false;
    // An identifier right against the bracket makes it a call, where the + would extend the call's
    // result. White space is not skipped, so the bracket in "return (" is still a plain group.
    if (std::string_view before = std::string_view(code).substr(0, open);
        !before.empty() && isIdentifierChar(before.back()))
        return false;
    depth = 0;
    for (size_t close = open; close < code.size(); ++close) {
        if (code[close] == '(')
            ++depth;
        else if (code[close] == ')' && --depth == 0)
            return after(code, close + 1).starts_with("+");
    }
    return false;
}

bool isComparison(std::string_view pair) {
    return pair == "==" || pair == "!=";
}

// The ranges (open and close parenthesis) of every look-up call.
std::vector<std::pair<size_t, size_t>> lookupCalls(const std::string& code) {
    std::vector<std::pair<size_t, size_t>> calls;
    for (auto lookup : kLookups) {
        for (size_t at = code.find(lookup); at != std::string::npos; at = code.find(lookup, at + 1)) {
            size_t end = at + lookup.size();
            // The whole identifier must match: imageNamed is also found at the start of
            // imageNamedNoCache and is passed over there because an N follows.
            if ((at > 0 && isIdentifierChar(code[at - 1])) || (end < code.size() && isIdentifierChar(code[end])))
                continue;
            while (end < code.size() && std::isspace(static_cast<unsigned char>(code[end])))
                ++end;
            if (end >= code.size() || code[end] != '(')
                continue;
            int depth = 0;
            // If the call is not closed, this ends up as the size of the code, and every text
            // after the opening bracket counts as inside.
            size_t close = end;
            for (; close < code.size(); ++close) {
                if (code[close] == '(')
                    ++depth;
                else if (code[close] == ')' && --depth == 0)
                    break;
            }
            calls.emplace_back(end, close);
        }
    }
    return calls;
}

} // namespace

std::vector<NameUse> pictureNamesIn(std::string_view source, bool lookupsOnly) {
    auto scanned = scan(source);
    auto calls = lookupCalls(scanned.code);
    std::vector<NameUse> uses;
    // Keyed by name and kind of use: a repeated name is reported once, at its first line, but the
    // same text used both whole and as a prefix gives two uses.
    std::set<std::pair<std::string, bool>> seen;
    for (const auto& literal : scanned.literals) {
        if (!looksLikeName(literal.text))
            continue;
        // Looks on both sides, so the text may be either operand of the comparison.
        if (isComparison(before(scanned.code, literal.open)) || isComparison(after(scanned.code, literal.close)))
            continue;
        // Nested calls count too: the text in imageForKey(base::format("icon_a%@", n)) lies inside
        // the outer pair.
        const bool inCall = std::any_of(calls.begin(), calls.end(), [&](const auto& call) {
            return literal.open > call.first && literal.open < call.second;
        });
        std::string name = literal.text;
        bool prefix =
            after(scanned.code, literal.close).starts_with("+") || groupIsExtended(scanned.code, literal.open);
        // Only the part before the directive is fixed: "icon_tips_grade%@" becomes the prefix
        // "icon_tips_grade".
        if (auto directive = name.find('%'); directive != std::string::npos) {
            name.resize(directive);
            prefix = true;
        }
        for (std::string_view type : {".png", ".jpg"}) {
            if (name.size() > type.size() && name.ends_with(type))
                name.resize(name.size() - type.size());
        }
        // Outside a look-up the word before the first underscore decides: "icon_frs_jing" has
        // icon, which is listed, while "forum_id" has forum, which is not.
        if (!inCall) {
            auto underscore = name.find('_');
            if (lookupsOnly || underscore == std::string::npos ||
                std::find(kKinds.begin(), kKinds.end(), std::string_view(name).substr(0, underscore)) == kKinds.end())
                continue;
        }
        if (name.empty() || !seen.emplace(name, prefix).second)
            continue;
        uses.push_back({std::move(name), prefix, literal.line});
    }
    return uses;
}

bool setHolds(const std::vector<std::string>& set, const NameUse& use) {
    return std::any_of(set.begin(), set.end(), [&](const std::string& name) {
        return use.prefix ? name.size() > use.name.size() && name.starts_with(use.name) : name == use.name;
    });
}

} // namespace pictures
