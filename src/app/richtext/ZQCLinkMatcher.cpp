/*
 * Finds links in one pass from left to right, trying at each position the form with a scheme and
 * then the one without. A match moves the scan to its end, so matches never overlap. HostRuns is
 * filled beforehand and tells the matchers which dot a host must end on, which spares them any
 * backtracking. The match functions return an end offset into the text, with 0 for no match.
 */
#include "app/richtext/ZQCLinkMatcher.h"

#include <array>

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII only, so any byte of a multi-byte UTF-8 character ends a host run.
bool isHostChar(char c) {
    return isLetter(c) || isDigit(c) || c == '.' || c == '-';
}

bool isPathChar(char c) {
    static constexpr std::string_view kPathMarks = ".-~!@#$%^&*+?:_/=<>";
    return isLetter(c) || isDigit(c) || kPathMarks.find(c) != std::string_view::npos;
}

// `at` may equal the text's size but not exceed it, as substr throws beyond that. A prefix cut
// short by the end of the text does not match.
bool startsWith(std::string_view text, size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// The length of the first listed name at `at` (alternatives in order), or 0.
size_t matchAlternative(std::string_view text, size_t at, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (startsWith(text, at, name))
            return name.size();
    return 0;
}

// Nothing is asked of what follows the name, so "a.community" yields the link "a.com".
size_t topLevelNameAt(std::string_view text, size_t at) {
    return matchAlternative(text, at,
                            {"com", "cn", "edu", "gov", "mil", "net", "org", "hk", "biz", "info", "name", "museum",
                             "us", "ca", "uk", "tw"});
}

// Precomputed per text: for every position in a run of host characters, the
// run's end and its last dot that the two patterns accept.
struct HostRuns {
    std::vector<size_t> runEnd;
    std::vector<size_t> lastSchemeDot; // a dot followed by two letters
    std::vector<size_t> lastNameDot;   // a dot followed by a listed name
    std::vector<size_t> letterRunEnd;

    static constexpr size_t kNone = static_cast<size_t>(-1);

    // One slot more than the text has bytes, so that reading i + 1 at the last byte, or looking up
    // the end position, stays in bounds.
    explicit HostRuns(std::string_view text)
        : runEnd(text.size() + 1, 0), lastSchemeDot(text.size() + 1, kNone), lastNameDot(text.size() + 1, kNone),
          letterRunEnd(text.size() + 1, 0) {
        const size_t n = text.size();
        runEnd[n] = n;
        letterRunEnd[n] = n;
        // Runs from the back, so each position takes over the results of the one after it. A
        // non-host character keeps kNone, which stops dots from crossing it: in "a.com/b.cn"
        // position 0 gets dot 1 and position 6 gets dot 7.
        for (size_t i = n; i-- > 0;) {
            runEnd[i] = isHostChar(text[i]) ? runEnd[i + 1] : i;
            letterRunEnd[i] = isLetter(text[i]) ? letterRunEnd[i + 1] : i;
            if (!isHostChar(text[i]))
                continue;
            lastSchemeDot[i] = lastSchemeDot[i + 1];
            lastNameDot[i] = lastNameDot[i + 1];
            if (text[i] != '.')
                continue;
            // Going backwards, the first dot accepted is the last one of the run; the kNone test
            // keeps earlier dots from replacing it.
            if (lastSchemeDot[i] == kNone && i + 2 < n && isLetter(text[i + 1]) && isLetter(text[i + 2]))
                lastSchemeDot[i] = i;
            if (lastNameDot[i] == kNone && topLevelNameAt(text, i + 1) != 0)
                lastNameDot[i] = i;
        }
    }
};

size_t skipPortAndPath(std::string_view text, size_t at) {
    // A colon counts only with a digit after it, so "a.com:" ends before the colon while
    // "a.com:80/x" is taken whole.
    if (at + 1 < text.size() && text[at] == ':' && isDigit(text[at + 1])) {
        at += 1;
        while (at < text.size() && isDigit(text[at]))
            ++at;
    }
    if (at < text.size() && text[at] == '/') {
        ++at;
        while (at < text.size() && isPathChar(text[at]))
            ++at;
    }
    return at;
}

// The host part of either pattern from `p`: the last suitable dot of the run
// that leaves at least one host character before it.
size_t hostDot(const std::vector<size_t>& lastDot, size_t p) {
    const size_t dot = lastDot[p];
    return dot != HostRuns::kNone && dot > p ? dot : HostRuns::kNone;
}

size_t matchWithScheme(std::string_view text, const HostRuns& runs, size_t s) {
    size_t at = s;
    if (startsWith(text, at, "http"))
        at += startsWith(text, at + 4, "s") ? 5 : 4;
    else if (startsWith(text, at, "ftp"))
        at += 3;
    else
        return 0;
    if (!startsWith(text, at, "://"))
        return 0;
    at += 3;
    if (at >= text.size())
        return 0;
    const size_t dot = hostDot(runs.lastSchemeDot, at);
    if (dot == HostRuns::kNone)
        return 0;
    size_t end = dot + 1;
    while (end < text.size() && end - dot - 1 < 4 && isLetter(text[end]))
        ++end;
    return skipPortAndPath(text, end);
}

size_t matchNamedHost(std::string_view text, const HostRuns& runs, size_t p) {
    if (p >= text.size())
        return 0;
    // In "a.com.cn" the last accepted dot is the one before "cn", so the whole name is taken.
    const size_t dot = hostDot(runs.lastNameDot, p);
    if (dot == HostRuns::kNone)
        return 0;
    size_t end = dot + 1 + topLevelNameAt(text, dot + 1);
    if (end < text.size() && text[end] == '.')
        if (size_t country = matchAlternative(text, end + 1, {"cn", "us", "ca", "uk", "tw"}))
            end += 1 + country;
    return skipPortAndPath(text, end);
}

size_t matchWithoutScheme(std::string_view text, const HostRuns& runs, size_t s) {
    if (startsWith(text, s, "www."))
        if (size_t end = matchNamedHost(text, runs, s + 4))
            return end;
    const size_t letters = runs.letterRunEnd[s];
    if (letters > s && letters < text.size() && text[letters] == '.')
        if (size_t end = matchNamedHost(text, runs, letters + 1))
            return end;
    return matchNamedHost(text, runs, s);
}

} // namespace

std::vector<ZQCLinkMatcher::Match> ZQCLinkMatcher::findAll(std::string_view text) {
    // A link that crosses the limit is matched only as far as the kept part goes.
    text = text.substr(0, kMaxScannedBytes);
    std::vector<Match> matches;
    const HostRuns runs(text);
    for (size_t s = 0; s < text.size();) {
        size_t end = matchWithScheme(text, runs, s);
        if (end == 0)
            end = matchWithoutScheme(text, runs, s);
        // A real match always ends past s, so the scan moves forward in either branch.
        if (end > s) {
            matches.push_back({s, end});
            s = end;
        } else {
            ++s;
        }
    }
    return matches;
}
