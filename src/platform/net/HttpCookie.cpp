#include "platform/net/HttpCookie.h"

#include "platform/net/HttpFieldText.h"

#include "platform/base/StringUtils.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>

namespace net {

namespace {

// Name and value together; longer cookies are refused as browsers refuse them.
constexpr size_t kMaxCookieSize = 4096;

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isIpAddress(const std::string& host) {
    std::array<unsigned char, 16> buffer{};
    return inet_pton(AF_INET, host.c_str(), buffer.data()) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buffer.data()) == 1;
}

bool isDateDelimiter(unsigned char c) {
    return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// Reads 1 to `maxDigits` leading digits followed by the end or a non-digit.
std::optional<int> leadingNumber(std::string_view token, size_t minDigits, size_t maxDigits, size_t* used = nullptr) {
    size_t count = 0;
    int value = 0;
    while (count < token.size() && isAsciiDigit(token[count])) {
        // Digits past the most allowed only count, so a long run cannot overflow.
        if (count < maxDigits)
            value = value * 10 + (token[count] - '0');
        ++count;
    }
    if (count < minDigits || count > maxDigits)
        return std::nullopt;
    if (used)
        *used = count;
    return value;
}

bool parseTime(std::string_view token, int& hour, int& minute, int& second) {
    int* parts[] = {&hour, &minute, &second};
    for (int i = 0; i < 3; ++i) {
        size_t used = 0;
        auto number = leadingNumber(token, 1, 2, &used);
        if (!number)
            return false;
        *parts[i] = *number;
        token.remove_prefix(used);
        if (i < 2) {
            if (token.empty() || token.front() != ':')
                return false;
            token.remove_prefix(1);
        }
    }
    return true;
}

std::optional<int> parseMonth(std::string_view token) {
    static constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                              "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() < 3)
        return std::nullopt;
    auto prefix = base::lowercase(token.substr(0, 3));
    for (int i = 0; i < 12; ++i) {
        if (prefix == kMonths[i])
            return i + 1;
    }
    return std::nullopt;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The path of `url` up to, not including, its last "/"; "/" when that is empty.
std::string defaultPath(const base::Url& url) {
    const std::string& path = url.path();
    if (path.empty() || path.front() != '/')
        return "/";
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool hasForbiddenByte(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == ';')
            return true;
    }
    return false;
}

} // namespace

std::optional<base::Date> HttpCookie::parseCookieDate(std::string_view text) {
    std::optional<int> day, month, year;
    bool haveTime = false;
    int hour = 0, minute = 0, second = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDateDelimiter(static_cast<unsigned char>(text[i])))
            ++i;
        const size_t start = i;
        while (i < text.size() && !isDateDelimiter(static_cast<unsigned char>(text[i])))
            ++i;
        const auto token = text.substr(start, i - start);
        if (token.empty())
            continue;
        // Each token fills the first field it fits that is still empty.
        if (!haveTime && parseTime(token, hour, minute, second)) {
            haveTime = true;
        } else if (auto number = day ? std::nullopt : leadingNumber(token, 1, 2)) {
            day = number;
        } else if (auto name = month ? std::nullopt : parseMonth(token)) {
            month = name;
        } else if (auto number = year ? std::nullopt : leadingNumber(token, 2, 4)) {
            year = number;
        }
    }
    if (!day || !month || !year || !haveTime)
        return std::nullopt;
    int fullYear = *year;
    if (fullYear >= 70 && fullYear <= 99)
        fullYear += 1900;
    else if (fullYear <= 69)
        fullYear += 2000;
    if (fullYear < 1601 || *day < 1 || *day > daysInMonth(fullYear, *month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const int64_t days = daysFromCivil(fullYear, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    const double unixSeconds = static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second);
    return base::Date::fromUnixSeconds(unixSeconds);
}

std::optional<HttpCookie> HttpCookie::parseSetCookie(std::string_view header, const base::Url& url, base::Date now) {
    const auto semicolon = header.find(';');
    const auto pair = header.substr(0, semicolon);
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    HttpCookie cookie;
    cookie.name = std::string(trimField(pair.substr(0, equals)));
    cookie.value = std::string(trimField(pair.substr(equals + 1)));
    if (cookie.name.empty() || !cookie.isSendable() || cookie.name.size() + cookie.value.size() > kMaxCookieSize)
        return std::nullopt;

    std::optional<base::Date> expires;
    std::optional<base::Date> maxAgeExpiry;
    std::optional<std::string> domainAttribute;
    std::optional<std::string> pathAttribute;
    auto rest = semicolon == std::string_view::npos ? std::string_view{} : header.substr(semicolon + 1);
    while (!rest.empty()) {
        const auto next = rest.find(';');
        const auto attribute = rest.substr(0, next);
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        const auto attributeEquals = attribute.find('=');
        const auto name = base::lowercase(trimField(attribute.substr(0, attributeEquals)));
        const auto value = attributeEquals == std::string_view::npos ? std::string_view{}
                                                                     : trimField(attribute.substr(attributeEquals + 1));
        if (name == "expires") {
            if (auto date = parseCookieDate(value))
                expires = date;
        } else if (name == "max-age") {
            const bool negative = !value.empty() && value.front() == '-';
            const auto digits = negative ? value.substr(1) : value;
            if (digits.empty() || digits.size() > 12 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos)
                continue;
            const double delta = std::stod(std::string(digits)) * (negative ? -1 : 1);
            maxAgeExpiry = delta <= 0 ? base::Date::fromAbsoluteSeconds(-1e12) : now.addingSeconds(delta);
        } else if (name == "domain") {
            auto domain = value;
            if (!domain.empty() && domain.front() == '.')
                domain.remove_prefix(1);
            if (!domain.empty())
                domainAttribute = base::lowercase(domain);
        } else if (name == "path") {
            pathAttribute = !value.empty() && value.front() == '/' ? std::optional(std::string(value)) : std::nullopt;
        } else if (name == "secure") {
            cookie.secure = true;
        } else if (name == "httponly") {
            cookie.httpOnly = true;
        }
    }

    const auto host = base::lowercase(url.host());
    if (host.empty())
        return std::nullopt;
    if (domainAttribute) {
        // A bare top-level label ("com") would reach every site under it.
        if (!domainMatches(host, *domainAttribute) ||
            (*domainAttribute != host && domainAttribute->find('.') == std::string::npos))
            return std::nullopt;
        cookie.domain = *domainAttribute;
    } else {
        cookie.domain = host;
        cookie.hostOnly = true;
    }
    cookie.path = pathAttribute.value_or(defaultPath(url));
    if (cookie.path.size() > kMaxCookieSize || hasForbiddenByte(cookie.path))
        return std::nullopt;
    // A page without transport security must not plant cookies that secure
    // pages trust (the rule of RFC 6265's successor draft).
    if (cookie.secure && base::lowercase(url.scheme()) != "https")
        return std::nullopt;
    cookie.expires = maxAgeExpiry ? maxAgeExpiry : expires;
    cookie.created = now;
    return cookie;
}

bool HttpCookie::matches(const base::Url& url) const {
    const auto host = base::lowercase(url.host());
    // A request's own cookie without a domain goes to whatever host it is sent to.
    const bool domainOk = domain.empty() || (hostOnly ? host == domain : domainMatches(host, domain));
    if (!domainOk)
        return false;
    if (secure && base::lowercase(url.scheme()) != "https")
        return false;
    return pathMatches(url.path().empty() ? "/" : url.path(), path);
}

bool HttpCookie::isSendable() const {
    return !hasForbiddenByte(name) && !hasForbiddenByte(value) && name.find('=') == std::string::npos &&
           name.find(' ') == std::string::npos;
}

bool domainMatches(std::string_view host, std::string_view domain) {
    if (host == domain)
        return true;
    if (domain.empty() || host.size() <= domain.size() || !host.ends_with(domain))
        return false;
    return host[host.size() - domain.size() - 1] == '.' && !isIpAddress(std::string(host));
}

bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (requestPath == cookiePath)
        return true;
    if (!requestPath.starts_with(cookiePath))
        return false;
    return cookiePath.ends_with('/') || requestPath[cookiePath.size()] == '/';
}

} // namespace net
