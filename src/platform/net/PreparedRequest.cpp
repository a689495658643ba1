#include "platform/net/PreparedRequest.h"

#include "platform/net/CookieStore.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpFieldText.h"

#include "platform/base/Clock.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace net {

namespace {

// The body size up to which curl sends no "Expect: 100-continue" (1 KiB in
// the oldest versions, more in newer ones).
constexpr size_t kExpectThreshold = 1024;

// curl's "host:port:address:port" for connecting `url` to `address`;
// nothing when the address is not an IP literal.
std::optional<std::string> connectToEntry(const base::Url& url, bool https, const std::string& address) {
    in_addr v4;
    in6_addr v6;
    std::string connectHost;
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        connectHost = address;
    else if (inet_pton(AF_INET6, address.c_str(), &v6) == 1)
        connectHost = "[" + address + "]";
    else
        return std::nullopt;
    const auto port = std::to_string(url.port().value_or(https ? 443 : 80));
    return url.host() + ":" + port + ":" + connectHost + ":" + port;
}

std::optional<base::Error> requestFault(const HttpRequest& request, const std::optional<base::Url>& url,
                                        const std::string& scheme, bool plainAllowed) {
    // URL schemes are ASCII once parsed, so they compare without ASCII case
    // the way field names do.
    const bool plain = fieldNamesEqual(scheme, "http");
    if (!url || url->host().empty() || (!plain && !fieldNamesEqual(scheme, "https")))
        return HttpError::make(HttpError::kBadRequest, "not an http or https URL");
    if (plain && !plainAllowed)
        return HttpError::make(HttpError::kBadRequest, "plain http is not allowed for this request");
    if (!isToken(request.method))
        return HttpError::make(HttpError::kBadRequest, "not a valid method");
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name) || !isSafeFieldValue(value))
            return HttpError::make(HttpError::kBadRequest, "header \"" + name + "\" cannot be sent as given");
    }
    return std::nullopt;
}

// One header line as curl takes it, ended by a zero byte.
void appendLine(std::string& lines, std::string_view name, std::string_view value) {
    lines += name;
    // "Name:" alone tells curl to drop its own header; "Name;" sends an empty one.
    if (value.empty() && !fieldNamesEqual(name, "Expect")) {
        lines += ';';
    } else {
        lines += ": ";
        lines += value;
    }
    lines += '\0';
}

} // namespace

PreparedRequest::PreparedRequest(const HttpRequest& request, const CookieStore& cookies, bool clientAllowsPlainHttp,
                                 bool streamsBody)
    : url_(base::Url::parse(request.url)), plainAllowed_(clientAllowsPlainHttp || request.allowsPlainHttp),
      streamsBody_(streamsBody) {
    const std::string scheme = url_ ? url_->scheme() : std::string();
    error_ = requestFault(request, url_, scheme, plainAllowed_);
    if (error_)
        return;
    if (request.connectAddress) {
        connectTo_ = connectToEntry(*url_, fieldNamesEqual(scheme, "https"), *request.connectAddress);
        if (!connectTo_) {
            error_ = HttpError::make(HttpError::kBadRequest, "the connect address is not an IP address");
            return;
        }
    }
    const auto& host = url_->host();
    loopback_ = host == "127.0.0.1" || host == "::1" || fieldNamesEqual(host, "localhost");
    body_ = encodeBody(request);
    cookie_ = cookieHeader(request, *url_, cookies);
    buildLines(request, request.resumeOffset);
    if (!streamsBody && !request.downloadPath) {
        replyRoom_.fields.reserve(kUsualReplyFields);
        replyRoom_.rawBody.reserve(kUsualReplyBytes);
        replyRoom_.body.reserve(kUsualReplyBytes);
    }
}

PreparedRequest::HeaderLines PreparedRequest::headerLines(const HttpRequest& request, const CookieStore& cookies,
                                                          uint64_t resumeOffset) {
    const bool cookiesCurrent = cookie_.isCurrent(cookies);
    if (!cookiesCurrent)
        cookie_ = cookieHeader(request, *url_, cookies);
    if (!cookiesCurrent || resumeOffset != linesResumeOffset_)
        buildLines(request, resumeOffset);
    return {lines_, lineCount_};
}

void PreparedRequest::buildLines(const HttpRequest& request, uint64_t resumeOffset) {
    // The client's own fields, each left out when the request names a field
    // of that name, which it sends in its place after them.
    char range[48] = "bytes=";
    std::pair<std::string_view, std::string_view> own[5];
    size_t owned = 0;
    const std::string_view method = request.method;
    if (!body_.contentType.empty() && method != "GET" && method != "HEAD")
        own[owned++] = {"Content-Type", body_.contentType};
    // Compressed replies are undone by the transfer, so the raw and decoded
    // bodies both stay at hand; a download keeps the file's bytes as they are.
    if (!request.downloadPath && !streamsBody_) {
        own[owned++] = {"Accept-Encoding", "gzip, deflate"};
    } else if (resumeOffset > 0) {
        char* end = std::to_chars(range + 6, range + sizeof range - 1, resumeOffset).ptr;
        *end++ = '-';
        own[owned++] = {"Range", std::string_view(range, static_cast<size_t>(end - range))};
    }
    if (!request.persistentConnection)
        own[owned++] = {"Connection", "close"};
    // Large bodies go at once rather than after a wait for "100 Continue";
    // curl never asks to wait for a small one, which needs no line.
    if (body_.bytes.size() > kExpectThreshold)
        own[owned++] = {"Expect", ""};
    if (!cookie_.value.empty())
        own[owned++] = {"Cookie", cookie_.value};

    // Room for every line at once: ": " and the zero byte beyond the texts.
    size_t size = 0;
    for (size_t i = 0; i < owned; ++i)
        size += own[i].first.size() + own[i].second.size() + 3;
    for (const auto& [name, value] : request.headers)
        size += name.size() + value.size() + 3;
    lines_.clear();
    lines_.reserve(size);
    lineCount_ = 0;
    for (size_t i = 0; i < owned; ++i) {
        const auto replaced = std::any_of(request.headers.begin(), request.headers.end(),
                                          [&](const auto& field) { return fieldNamesEqual(own[i].first, field.first); });
        if (!replaced) {
            appendLine(lines_, own[i].first, own[i].second);
            ++lineCount_;
        }
    }
    for (const auto& [name, value] : request.headers) {
        appendLine(lines_, name, value);
        ++lineCount_;
    }
    linesResumeOffset_ = resumeOffset;
}

PreparedRequest::CookieHeader PreparedRequest::cookieHeader(const HttpRequest& request, const base::Url& url,
                                                            const CookieStore& cookies) {
    CookieHeader header;
    // Read before the look-up: a change made meanwhile shows as a newer
    // generation, and the header is worked out again.
    header.generation = cookies.generation();
    auto sent = cookies.cookiesForUrl(url);
    const auto hasExpiry = [](const HttpCookie& cookie) {
        return cookie.expires.has_value();
    };
    // An own cookie left out as expired stays out only while the clock does
    // not go back, so its expiry dates the header too.
    header.dated = std::any_of(sent.begin(), sent.end(), hasExpiry) ||
                   std::any_of(request.cookies.begin(), request.cookies.end(), hasExpiry);
    if (header.dated)
        header.madeAt = base::Clock::current().now();
    if (!request.cookies.empty()) {
        std::vector<HttpCookie> own;
        for (const auto& cookie : request.cookies) {
            if (!cookie.isExpired(header.madeAt) && cookie.matches(url))
                own.push_back(cookie);
        }
        std::erase_if(sent, [&](const HttpCookie& stored) {
            return std::any_of(own.begin(), own.end(),
                               [&](const HttpCookie& mine) { return mine.name == stored.name; });
        });
        sent.insert(sent.end(), own.begin(), own.end());
    }
    for (const auto& cookie : sent) {
        if (cookie.expires)
            header.until = header.until ? std::min(*header.until, *cookie.expires) : *cookie.expires;
    }
    header.value = CookieStore::headerValue(sent);
    return header;
}

bool PreparedRequest::CookieHeader::isCurrent(const CookieStore& cookies) const {
    if (cookies.generation() != generation)
        return false;
    if (!dated)
        return true;
    const auto now = base::Clock::current().now();
    return madeAt <= now && (!until || now < *until);
}

} // namespace net
