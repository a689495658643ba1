#pragma once

#include "platform/net/HttpCookie.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart body that carries bytes (a picture, a protobuf
// message).
struct HttpFilePart {
    std::string name;
    std::string fileName;
    std::string contentType;
    base::Data bytes;
};

// What to send. A value: the client copies it when the request starts.
struct HttpRequest {
    enum class BodyFormat {
        None,
        // formValues as application/x-www-form-urlencoded.
        UrlEncoded,
        // formValues, then fileParts, as multipart/form-data.
        Multipart,
        // rawBody with rawContentType.
        Raw,
    };

    // Waiting requests start highest priority first, then in the order they
    // were started. Without an explicit priority a GET or HEAD is low and
    // every other method high, so queued posts go ahead of queued fetches.
    static constexpr int kHighPriority = 4;
    static constexpr int kLowPriority = -4;

    std::string url;
    std::string method = "GET";
    // Sent in order, after the ones the client adds (Cookie, Content-Type,
    // Accept-Encoding), which a field of the same name replaces.
    HttpFields headers;
    // Sent together with the stored cookies for the URL; a request cookie
    // hides a stored one of the same name.
    std::vector<HttpCookie> cookies;

    BodyFormat bodyFormat = BodyFormat::None;
    HttpFields formValues;
    std::vector<HttpFilePart> fileParts;
    base::Data rawBody;
    std::string rawContentType;

    // Seconds without progress (connecting, sending or receiving) before the
    // attempt is given up as timed out.
    double timeout = 30;
    // Seconds an attempt may take in all, however it progresses, before it
    // is given up as timed out: a reply trickled in slowly ends too. 0 sets
    // no bound.
    double overallTimeout = 0;
    // Further attempts after a time-out; other failures are final at once.
    int retriesOnTimeout = 0;
    // Off: the request opens a connection of its own and closes it after.
    // On: a kept connection may carry it, and its connection may be kept
    // and reused by a later request while it has been idle for at most
    // keepAliveTimeout seconds.
    bool persistentConnection = true;
    double keepAliveTimeout = 60;
    std::optional<int> priority;
    // https is always verified; plain http is refused unless this or the
    // client's setting allows it.
    bool allowsPlainHttp = false;
    // An IP address to connect to instead of resolving the URL's host (a
    // measured CDN server). Only the connection moves: the URL, its Host
    // header, the TLS server name and the certificate check stay the host's.
    // Not an IP address: the request fails as a bad request.
    std::optional<std::string> connectAddress;
    // Bound of the response body, as received and as decoded; a larger reply
    // fails with HttpError::kTooLarge.
    uint64_t maxResponseSize = uint64_t{32} << 20;

    // When set, a 2xx body goes to this file instead of memory. With
    // resumeOffset > 0 the request asks for the rest from that byte; a 206
    // reply is appended to the file, a 200 reply replaces it.
    std::optional<std::filesystem::path> downloadPath;
    uint64_t resumeOffset = 0;

    int effectivePriority() const;
};

// The bytes and content type a request's body is sent as. A multipart
// boundary is fresh and random for every call.
struct HttpEncodedBody {
    std::string contentType;
    base::Data bytes;
};
HttpEncodedBody encodeBody(const HttpRequest& request);

// application/x-www-form-urlencoded text of `fields`: unreserved characters
// stay, everything else is percent-encoded.
std::string formUrlEncode(const HttpFields& fields);

} // namespace net
