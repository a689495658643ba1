#include "platform/base/Url.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"

#include <unicode/utf8.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace base {

namespace {

constexpr std::string_view kSubDelims = "!$&'()*+,;=";
// What a path segment may hold besides unreserved characters and escapes.
constexpr std::string_view kPathExtra = "!$&'()*+,;=:@";

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A set of bytes, each looked up in one step.
class ByteTable {
public:
    constexpr ByteTable() = default;
    explicit constexpr ByteTable(std::string_view bytes) { add(bytes); }
    constexpr ByteTable& add(std::string_view bytes) {
        for (char c : bytes)
            holds_[static_cast<unsigned char>(c)] = true;
        return *this;
    }
    constexpr bool contains(char c) const { return holds_[static_cast<unsigned char>(c)]; }

private:
    bool holds_[256] = {};
};

constexpr ByteTable kUnreserved("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");

// The unreserved characters and `extra`.
constexpr ByteTable unreservedAnd(std::string_view extra) {
    return ByteTable(kUnreserved).add(extra);
}

constexpr ByteTable kQueryChars = unreservedAnd("!$&'()*+,;=:@/?[]");
constexpr ByteTable kUserInfoChars = unreservedAnd(":!$&'()*+,;=");
constexpr ByteTable kHostChars = unreservedAnd(kSubDelims);
constexpr ByteTable kPathChars = unreservedAnd("!$&'()*+,;=:@/");

bool escapeAt(std::string_view text, size_t i) {
    return i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 && hexDigitValue(text[i + 2]) >= 0;
}

// True when every character is in `allowed` (which never holds "%") or a
// well-formed escape.
bool consistsOf(std::string_view text, const ByteTable& allowed) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (allowed.contains(c))
            continue;
        if (c != '%' || !escapeAt(text, i))
            return false;
        i += 2;
    }
    return true;
}

size_t encodedSize(std::string_view text, const ByteTable& keeps) {
    size_t size = text.size();
    for (char c : text) {
        if (!keeps.contains(c))
            size += 2;
    }
    return size;
}

// Writes the encoded text at `out`, which has room for encodedSize() bytes:
// each run of bytes kept goes at once.
char* encodeTo(char* out, std::string_view text, const ByteTable& keeps) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const char* next = text.data();
    const char* const end = next + text.size();
    while (next != end) {
        const char* run = next;
        while (next != end && keeps.contains(*next))
            ++next;
        std::memcpy(out, run, static_cast<size_t>(next - run));
        out += next - run;
        if (next == end)
            break;
        const auto byte = static_cast<unsigned char>(*next++);
        *out++ = '%';
        *out++ = kDigits[byte >> 4];
        *out++ = kDigits[byte & 0xF];
    }
    return out;
}

bool isScheme(std::string_view text) {
    return !text.empty() && isAlpha(text[0]) && std::all_of(text.begin() + 1, text.end(), [](char c) {
        return isAlpha(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
    });
}

bool isIPv6(const std::string& text) {
    in6_addr address;
    return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

// "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
bool isIPvFuture(std::string_view text) {
    if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V'))
        return false;
    size_t dot = text.find('.', 1);
    if (dot == std::string_view::npos || dot == 1 || dot + 1 == text.size())
        return false;
    return std::all_of(text.begin() + 1, text.begin() + static_cast<ptrdiff_t>(dot),
                       [](char c) { return hexDigitValue(c) >= 0; }) &&
           consistsOf(text.substr(dot + 1), kUserInfoChars) && text.find('%') == std::string_view::npos;
}

bool isPort(std::string_view text) {
    if (!std::all_of(text.begin(), text.end(), isAsciiDigit))
        return false;
    auto digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    return digits.size() < 5 || (digits.size() == 5 && digits <= "65535");
}

bool isUtf8(std::string_view text) {
    int32_t i = 0, length = static_cast<int32_t>(text.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// Every escape decoded, without judging the bytes that result.
std::optional<std::string> decodeBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (!escapeAt(text, i))
            return std::nullopt;
        out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
        i += 2;
    }
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (isAlpha(x) ? (x | 0x20) : x) == (isAlpha(y) ? (y | 0x20) : y);
           });
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    return parseReference(text);
}

std::optional<Url> Url::parseReference(std::string_view text) {
    // Made in place: a Url is a dozen strings to move.
    std::optional<Url> url(std::in_place, Blank());
    if (!url->read(text))
        url.reset();
    return url;
}

bool Url::read(std::string_view text) {
    Url& url = *this;
    std::string_view rest = text;

    // A ":" before any "/", "?" or "#" ends a scheme; a relative reference
    // cannot hold one there.
    size_t delimiter = rest.find_first_of(":/?#");
    if (delimiter != std::string_view::npos && rest[delimiter] == ':') {
        if (!isScheme(rest.substr(0, delimiter)))
            return false;
        url.scheme_.emplace(rest.substr(0, delimiter));
        rest.remove_prefix(delimiter + 1);
    }

    if (size_t hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment_.emplace(rest.substr(hash + 1));
        if (!consistsOf(*url.fragment_, kQueryChars))
            return false;
        rest = rest.substr(0, hash);
    }
    if (size_t question = rest.find('?'); question != std::string_view::npos) {
        url.query_.emplace(rest.substr(question + 1));
        if (!consistsOf(*url.query_, kQueryChars))
            return false;
        rest = rest.substr(0, question);
    }

    if (rest.starts_with("//")) {
        url.hasAuthority_ = true;
        size_t slash = rest.find('/', 2);
        std::string_view authority = rest.substr(2, slash == std::string_view::npos ? slash : slash - 2);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

        if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
            url.userInfo_.emplace(authority.substr(0, at));
            if (!consistsOf(*url.userInfo_, kUserInfoChars))
                return false;
            authority.remove_prefix(at + 1);
        }
        std::string_view portText;
        bool hasPort = false;
        if (authority.starts_with('[')) {
            size_t close = authority.find(']');
            if (close == std::string_view::npos)
                return false;
            url.host_ = std::string(authority.substr(1, close - 1));
            url.hostIsLiteral_ = true;
            if (!isIPv6(url.host_) && !isIPvFuture(url.host_))
                return false;
            std::string_view after = authority.substr(close + 1);
            if (!after.empty() && after[0] != ':')
                return false;
            hasPort = !after.empty();
            portText = hasPort ? after.substr(1) : std::string_view();
        } else {
            size_t colon = authority.find(':');
            url.host_ = std::string(authority.substr(0, colon));
            if (!consistsOf(url.host_, kHostChars))
                return false;
            hasPort = colon != std::string_view::npos;
            portText = hasPort ? authority.substr(colon + 1) : std::string_view();
        }
        if (hasPort) {
            if (!isPort(portText))
                return false;
            url.portText_.emplace(portText);
        }
    }

    url.path_ = std::string(rest);
    if (!consistsOf(url.path_, kPathChars))
        return false;
    url.text_ = std::string(text);
    return true;
}

void Url::compose() {
    std::string text;
    if (scheme_)
        text += *scheme_ + ':';
    if (hasAuthority_) {
        text += "//";
        if (userInfo_)
            text += *userInfo_ + '@';
        text += hostIsLiteral_ ? '[' + host_ + ']' : host_;
        if (portText_)
            text += ':' + *portText_;
    }
    text += path_;
    if (query_)
        text += '?' + *query_;
    if (fragment_)
        text += '#' + *fragment_;
    text_ = std::move(text);
}

std::string Url::user() const {
    if (!userInfo_)
        return {};
    return userInfo_->substr(0, userInfo_->find(':'));
}

std::optional<std::string> Url::password() const {
    size_t colon = userInfo_ ? userInfo_->find(':') : std::string::npos;
    if (colon == std::string::npos)
        return std::nullopt;
    return userInfo_->substr(colon + 1);
}

std::optional<int> Url::port() const {
    if (!portText_ || portText_->empty())
        return std::nullopt;
    return std::stoi(*portText_);
}

std::vector<std::pair<std::string, std::string>> Url::queryItems() const {
    std::vector<std::pair<std::string, std::string>> items;
    if (!query_)
        return items;
    std::string_view rest = *query_;
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string_view item = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (item.empty())
            continue;
        size_t equals = item.find('=');
        std::string_view name = item.substr(0, equals);
        std::string_view value = equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
        // An item whose escapes are not UTF-8 is kept as written.
        items.emplace_back(percentDecode(name).value_or(std::string(name)),
                           percentDecode(value).value_or(std::string(value)));
    }
    return items;
}

bool Url::isFileUrl() const {
    return scheme_ && equalsIgnoringCase(*scheme_, "file");
}

std::optional<std::string> Url::filePath() const {
    if (!isFileUrl() || path_.empty() || (!host_.empty() && !equalsIgnoringCase(host_, "localhost")))
        return std::nullopt;
    // Path bytes need not be UTF-8, but a zero byte would cut the path short.
    auto path = decodeBytes(path_);
    if (!path || path->find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

Url Url::fileUrl(const std::string& path) {
    std::string absolute = path;
    if (!path.starts_with('/')) {
        // Without a leading "/" the first folder would read as a host.
        std::error_code error;
        auto full = std::filesystem::absolute(path, error);
        absolute = error ? "/" + path : full.string();
    }
    Url url;
    url.scheme_ = "file";
    url.hasAuthority_ = true;
    url.path_ = percentEncode(absolute, "/" + std::string(kPathExtra));
    url.compose();
    return url;
}

Url Url::withHost(std::string_view host) const {
    Url url = *this;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    url.hostIsLiteral_ = isIPv6(std::string(host));
    url.host_ = url.hostIsLiteral_ ? std::string(host) : percentEncode(host, kSubDelims);
    url.hasAuthority_ = true;
    // With an authority the path must be empty or begin with "/".
    if (!url.path_.empty() && !url.path_.starts_with('/'))
        url.path_.insert(0, "/");
    url.compose();
    return url;
}

std::string Url::percentEncode(std::string_view text, std::string_view allowedExtra) {
    const auto encode = [text](const ByteTable& keeps) {
        std::string out(encodedSize(text, keeps), '\0');
        encodeTo(out.data(), text, keeps);
        return out;
    };
    return allowedExtra.empty() ? encode(kUnreserved) : encode(unreservedAnd(allowedExtra));
}

size_t Url::percentEncodedSize(std::string_view text) {
    return encodedSize(text, kUnreserved);
}

char* Url::percentEncodeTo(char* out, std::string_view text) {
    return encodeTo(out, text, kUnreserved);
}

std::optional<std::string> Url::percentDecode(std::string_view text) {
    auto decoded = decodeBytes(text);
    if (!decoded || !isUtf8(*decoded))
        return std::nullopt;
    return decoded;
}

} // namespace base
