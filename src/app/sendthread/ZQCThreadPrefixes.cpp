/*
 * Turns a forum's prefix settings into a list of choices, maps the wheel's rows onto that list and
 * builds the final title from the choice. The functions keep no state and rely on one order:
 * prefixList puts the entry without a prefix last, and joinedTitle recognises it by that position
 * alone.
 */
#include "app/sendthread/ZQCThreadPrefixes.h"

namespace ZQCThreadPrefixes {

namespace {

constexpr std::string_view kTypePlaceholder = "#type#";

// The search goes on in the template behind each placeholder, so a word that itself contains
// "#type#" is not expanded again.
std::string filledTemplate(std::string_view text, std::string_view word) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(kTypePlaceholder); at != std::string_view::npos;
         at = text.find(kTypePlaceholder, from)) {
        out.append(text.substr(from, at - from));
        out.append(word);
        from = at + kTypePlaceholder.size();
    }
    out.append(text.substr(from));
    return out;
}

} // namespace

std::vector<std::string> prefixList(bool templateMode, const std::optional<std::string>& type,
                                    const std::optional<std::string>& text) {
    std::vector<std::string> list;
    if (templateMode && type && !type->empty()) {
        if (text) {
            size_t from = 0;
            while (true) {
                const size_t space = type->find(' ', from);
                // For the last word space is npos, and substr cuts the huge length at the end of
                // the text. "a b" gives "a" from 0, then "b" from 2.
                list.push_back(filledTemplate(*text, std::string_view(*type).substr(from, space - from)));
                if (space == std::string::npos)
                    break;
                from = space + 1;
            }
        }
    } else if (text && !text->empty()) {
        list.push_back(*text);
    }
    list.emplace_back(kNoPrefix);
    return list;
}

int64_t wheelStartRow(size_t count, size_t index) {
    if (count == 0)
        return 0;
    const auto n = static_cast<int64_t>(count);
    const auto at = static_cast<int64_t>(index % count);
    // With 3 entries and index 1 this is row 1501. From 33 entries on 500 rounds no longer fit: 40
    // entries and index 1 give 204 * 40 + 1 = 8161.
    const int64_t row = n * 500 + at;
    if (row < kWheelRows)
        return row;
    // Too many entries for 500 rounds: a whole number of rounds below the
    // middle instead, so the row stays inside the wheel.
    return (kWheelRows / 2 / n) * n + at;
}

std::optional<size_t> entryOfRow(size_t count, int64_t row) {
    if (count == 0 || row < 0)
        return std::nullopt;
    return static_cast<size_t>(row % static_cast<int64_t>(count));
}

std::string joinedTitle(const std::vector<std::string>& list, size_t chosen, std::string_view title) {
    if (list.empty() || chosen + 1 >= list.size())
        return std::string(title);
    return list[chosen] + std::string(title);
}

} // namespace ZQCThreadPrefixes
