#include "platform/net/HttpRequest.h"

#include "platform/base/Digest.h"
#include "platform/base/Random.h"
#include "platform/base/Url.h"

#include <string_view>
#include <utility>

namespace net {

namespace {

void append(base::Data& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Names and file names go inside quotes: a quote or line break in them would
// end the header early.
std::string headerSafe(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

HttpEncodedBody encodeMultipart(const HttpRequest& request) {
    const std::string boundary = "----zequa" + base::hexText(base::randomBytes(16));
    HttpEncodedBody body{"multipart/form-data; boundary=" + boundary, {}};
    for (const auto& [name, value] : request.formValues) {
        append(body.bytes,
               "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + headerSafe(name) + "\"\r\n\r\n");
        append(body.bytes, value);
        append(body.bytes, "\r\n");
    }
    for (const auto& part : request.fileParts) {
        append(body.bytes, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + headerSafe(part.name) +
                               "\"; filename=\"" + headerSafe(part.fileName) + "\"\r\nContent-Type: " +
                               headerSafe(part.contentType.empty() ? "application/octet-stream" : part.contentType) +
                               "\r\n\r\n");
        body.bytes.insert(body.bytes.end(), part.bytes.begin(), part.bytes.end());
        append(body.bytes, "\r\n");
    }
    append(body.bytes, "--" + boundary + "--\r\n");
    return body;
}

// formUrlEncode() as a string or as a body's bytes, each sized once and
// written in place.
template <typename Bytes>
Bytes formText(const HttpFields& fields) {
    size_t size = fields.empty() ? 0 : 2 * fields.size() - 1;
    for (const auto& [name, value] : fields)
        size += base::Url::percentEncodedSize(name) + base::Url::percentEncodedSize(value);
    Bytes text(size, '\0');
    char* out = reinterpret_cast<char*>(text.data());
    bool first = true;
    for (const auto& [name, value] : fields) {
        if (!std::exchange(first, false))
            *out++ = '&';
        out = base::Url::percentEncodeTo(out, name);
        *out++ = '=';
        out = base::Url::percentEncodeTo(out, value);
    }
    return text;
}

} // namespace

int HttpRequest::effectivePriority() const {
    if (priority)
        return *priority;
    const std::string_view name = method;
    return name == "GET" || name == "HEAD" ? kLowPriority : kHighPriority;
}

std::string formUrlEncode(const HttpFields& fields) {
    return formText<std::string>(fields);
}

HttpEncodedBody encodeBody(const HttpRequest& request) {
    switch (request.bodyFormat) {
    case HttpRequest::BodyFormat::None:
        return {};
    case HttpRequest::BodyFormat::UrlEncoded:
        return {"application/x-www-form-urlencoded; charset=utf-8", formText<base::Data>(request.formValues)};
    case HttpRequest::BodyFormat::Multipart:
        return encodeMultipart(request);
    case HttpRequest::BodyFormat::Raw:
        return {request.rawContentType.empty() ? "application/octet-stream" : request.rawContentType, request.rawBody};
    }
    return {};
}

} // namespace net
