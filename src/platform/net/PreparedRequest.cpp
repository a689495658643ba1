#include "platform/net/PreparedRequest.h"

#include "platform/net/CookieStore.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpFieldText.h"

#include "platform/base/Clock.h"

#include <arpa/inet.h>

#include <algorithm>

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

// URL schemes and host names are ASCII once parsed, so they compare
// without ASCII case the way field names do.
bool isScheme(const base::Url& url, std::string_view scheme) {
    return fieldNamesEqual(url.scheme(), scheme);
}

std::optional<base::Error> requestFault(const HttpRequest& request, const std::optional<base::Url>& url,
                                        bool plainAllowed) {
    if (!url || url->host().empty() || (!isScheme(*url, "http") && !isScheme(*url, "https")))
        return HttpError::make(HttpError::kBadRequest, "not an http or https URL");
    if (isScheme(*url, "http") && !plainAllowed)
        return HttpError::make(HttpError::kBadRequest, "plain http is not allowed for this request");
    if (!isToken(request.method))
        return HttpError::make(HttpError::kBadRequest, "not a valid method");
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name) || !isSafeFieldValue(value))
            return HttpError::make(HttpError::kBadRequest, "header \"" + name + "\" cannot be sent as given");
    }
    return std::nullopt;
}

} // namespace

PreparedRequest PreparedRequest::make(const HttpRequest& request, const CookieStore& cookies,
                                      bool clientAllowsPlainHttp, bool streamsBody) {
    PreparedRequest prepared;
    prepared.url_ = base::Url::parse(request.url);
    prepared.plainAllowed_ = clientAllowsPlainHttp || request.allowsPlainHttp;
    prepared.error_ = requestFault(request, prepared.url_, prepared.plainAllowed_);
    if (prepared.error_)
        return prepared;
    if (request.connectAddress) {
        prepared.connectTo_ =
            connectToEntry(*prepared.url_, isScheme(*prepared.url_, "https"), *request.connectAddress);
        if (!prepared.connectTo_) {
            prepared.error_ = HttpError::make(HttpError::kBadRequest, "the connect address is not an IP address");
            return prepared;
        }
    }
    const auto& host = prepared.url_->host();
    prepared.loopback_ = host == "127.0.0.1" || host == "::1" || fieldNamesEqual(host, "localhost");
    prepared.streamsBody_ = streamsBody;
    prepared.body_ = encodeBody(request);
    prepared.cookie_ = cookieHeader(request, *prepared.url_, cookies);
    prepared.buildLines(request, request.resumeOffset);
    if (!streamsBody && !request.downloadPath) {
        prepared.replyRoom_.fields.reserve(kUsualReplyFields);
        prepared.replyRoom_.rawBody.reserve(kUsualReplyBytes);
        prepared.replyRoom_.body.reserve(kUsualReplyBytes);
    }
    return prepared;
}

std::vector<std::string>& PreparedRequest::headerLines(const HttpRequest& request, const CookieStore& cookies,
                                                       uint64_t resumeOffset) {
    const bool cookiesCurrent = cookie_.isCurrent(cookies);
    if (!cookiesCurrent)
        cookie_ = cookieHeader(request, *url_, cookies);
    if (!cookiesCurrent || resumeOffset != linesResumeOffset_)
        buildLines(request, resumeOffset);
    return lines_;
}

void PreparedRequest::buildLines(const HttpRequest& request, uint64_t resumeOffset) {
    HttpFields fields;
    fields.reserve(5 + request.headers.size());
    if (!body_.contentType.empty() && request.method != "GET" && request.method != "HEAD")
        fields.emplace_back("Content-Type", body_.contentType);
    // Compressed replies are undone by the transfer, so the raw and decoded
    // bodies both stay at hand; a download keeps the file's bytes as they are.
    if (!request.downloadPath && !streamsBody_)
        fields.emplace_back("Accept-Encoding", "gzip, deflate");
    else if (resumeOffset > 0)
        fields.emplace_back("Range", "bytes=" + std::to_string(resumeOffset) + "-");
    if (!request.persistentConnection)
        fields.emplace_back("Connection", "close");
    // Large bodies go at once rather than after a wait for "100 Continue";
    // curl never asks to wait for a small one, which needs no line.
    if (body_.bytes.size() > kExpectThreshold)
        fields.emplace_back("Expect", "");
    if (!cookie_.value.empty())
        fields.emplace_back("Cookie", cookie_.value);
    for (const auto& field : request.headers)
        std::erase_if(fields, [&](const auto& own) { return fieldNamesEqual(own.first, field.first); });
    fields.insert(fields.end(), request.headers.begin(), request.headers.end());

    lines_.clear();
    lines_.reserve(fields.size());
    for (auto& [name, value] : fields) {
        // "Name:" alone tells curl to drop its own header; "Name;" sends an empty one.
        if (value.empty() && !fieldNamesEqual(name, "Expect"))
            lines_.push_back(std::move(name) + ";");
        else
            lines_.push_back(std::move(name) + ": " + value);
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
