/*
 * Edits and measures reply text in which emoticons are written as #(...) markup. Functions that
 * take positions or limits convert to UTF-16, work on units and convert back, while the mention
 * helpers search and erase by byte offset. Deleting backwards relies on emoticonUnitStart to find
 * a whole emoticon, and limitedFloorText counts over the split made by imagePieces.
 */
#include "app/reply/ZQCReplyText.h"

namespace ZQCReplyText {

namespace {

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// An offset moved back onto a code point's first unit.
size_t codePointStart(const std::u16string& text, size_t at) {
    at = std::min(at, text.size());
    // The end of the text is already a boundary. With "a" followed by a surrogate pair, offset 2
    // becomes 1 and offset 3 stays.
    if (at > 0 && at < text.size() && isLowSurrogate(text[at]))
        --at;
    return at;
}

bool isEmoticonToken(std::u16string_view piece) {
    return piece.size() >= 3 && piece.starts_with(u"#(") && piece.back() == u')';
}

} // namespace

// Answers only for a one-unit deletion that lands on a ')': for "hi#(ok)" and range {6, 1} it
// returns 2.
std::optional<size_t> emoticonUnitStart(std::string_view text, base::Utf16Range range, std::string_view replacement) {
    if (range.length != 1 || range.location < 3 || !replacement.empty())
        return std::nullopt;
    const auto units = base::toUtf16(text);
    const size_t at = range.location;
    if (at >= units.size() || units[at] != u')')
        return std::nullopt;
    const auto start = std::u16string_view(units).substr(0, at).rfind(u"#(");
    if (start == std::u16string_view::npos)
        return std::nullopt;
    // An earlier ')' has already closed that markup, so in "#(a)b)" the last ')' is plain text.
    if (std::u16string_view(units).substr(start, at - start).find(u')') != std::u16string_view::npos)
        return std::nullopt;
    if (at - start > kMaxUnitLength - 1)
        return std::nullopt;
    return start;
}

std::string removeRange(std::string_view text, size_t from, size_t to) {
    auto units = base::toUtf16(text);
    from = codePointStart(units, from);
    // A `to` before `from` removes nothing, and a range ending inside a surrogate pair leaves that
    // pair in place.
    to = codePointStart(units, std::max(from, to));
    units.erase(from, to - from);
    return base::fromUtf16(units);
}

std::string insertAt(std::string_view text, size_t at, std::string_view insert) {
    auto units = base::toUtf16(text);
    units.insert(codePointStart(units, at), base::toUtf16(insert));
    return base::fromUtf16(units);
}

// Gives one more than the number of "#(" openings: 1 for text without any, 3 for "#(a)#(b)".
int32_t emoticonPieceCount(std::string_view text) {
    int32_t count = 1;
    for (size_t at = text.find("#("); at != std::string_view::npos; at = text.find("#(", at + 2))
        ++count;
    return count;
}

// Joining the pieces gives the text back: "a#(x)b" becomes "a", "#(x)", "b". The piece before a
// '#' may be empty, and a '#' with no ')' after it stays in the last piece.
std::vector<std::string> imagePieces(std::string_view text) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const auto hash = text.find('#');
        const auto close = hash == std::string_view::npos ? hash : text.find(')', hash);
        if (close == std::string_view::npos) {
            pieces.emplace_back(text);
            break;
        }
        pieces.emplace_back(text.substr(0, hash));
        pieces.emplace_back(text.substr(hash, close + 1 - hash));
        text.remove_prefix(close + 1);
    }
    return pieces;
}

// Returns a text only once the limit is reached, and nullopt while there is room. An emoticon
// counts as one, other text by UTF-16 unit: with limit 5, "abc#(x)defg" counts 3, 4, then 8, so
// three units are cut and "abc#(x)d" is returned.
std::optional<std::string> limitedFloorText(std::string_view text, size_t limit) {
    std::u16string rebuilt;
    size_t count = 0;
    for (const auto& piece : imagePieces(text)) {
        const auto units = base::toUtf16(piece);
        const bool token = isEmoticonToken(units);
        count += token ? 1 : units.size();
        if (count <= limit) {
            rebuilt += units;
            continue;
        }
        // An emoticon cut short would leave broken markup: it goes whole.
        if (!token)
            rebuilt += units.substr(0, codePointStart(units, units.size() - (count - limit)));
        return base::fromUtf16(rebuilt);
    }
    if (count == limit)
        return base::fromUtf16(rebuilt);
    return std::nullopt;
}

std::optional<std::string> deleteLastUnit(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    auto units = base::toUtf16(text);
    // A well-formed emoticon at the end goes whole. A ")" with no "#("
    // anywhere before it changes nothing; one that closes no well-formed
    // emoticon is one character, so the text after an earlier "#(" is never
    // lost with it.
    const size_t last = units.size() - 1;
    if (units[last] == u')') {
        if (const auto start = emoticonUnitStart(text, {last, 1}, ""))
            return base::fromUtf16(units.substr(0, *start));
        if (text.find("#(") == std::string_view::npos)
            return std::nullopt;
    }
    units.erase(codePointStart(units, units.size() - 1));
    return base::fromUtf16(units);
}

bool endsWithAsciiAlnum(std::string_view text) {
    if (text.empty())
        return false;
    const char last = text.back();
    return (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z') || (last >= '0' && last <= '9');
}

namespace {

// Where the whole mentions of `name` start, in bytes.
std::vector<size_t> mentionStarts(std::string_view text, std::string_view name) {
    std::vector<size_t> starts;
    const std::string needle = "@" + std::string(name);
    for (size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) {
        const size_t end = at + needle.size();
        // A mention must end at a space or the end of the text, so "@Bob" is not found in
        // "@Bobby".
        if (end == text.size() || text[end] == ' ')
            starts.push_back(at);
    }
    return starts;
}

} // namespace

bool hasMention(std::string_view text, std::string_view name) {
    return !name.empty() && !mentionStarts(text, name).empty();
}

std::string mentionsToAdd(std::string_view text, const std::vector<std::string>& chosen) {
    std::string added;
    for (const auto& name : chosen) {
        // Checking `added` as well keeps a name that appears twice in `chosen` from being added
        // twice.
        if (!name.empty() && !hasMention(text, name) && !hasMention(added, name))
            added += "@" + name + " ";
    }
    return added;
}

std::string removeMentions(std::string_view text, const std::vector<std::string>& names) {
    std::string result(text);
    for (const auto& name : names) {
        if (name.empty())
            continue;
        const auto starts = mentionStarts(result, name);
        // Erasing from the back keeps the earlier byte offsets valid.
        for (auto at = starts.rbegin(); at != starts.rend(); ++at)
            result.erase(*at, name.size() + 1);
    }
    return result;
}

} // namespace ZQCReplyText
