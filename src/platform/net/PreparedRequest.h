#pragma once

#include "platform/net/HttpRequest.h"

#include "platform/base/Date.h"
#include "platform/base/Error.h"
#include "platform/base/Url.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

class CookieStore;

// The part of sending a request that needs no curl: the URL and method
// checks, the body's bytes, the header lines and the Cookie header. Worked
// out on the caller's thread when the request starts, so the worker, which
// also drives every transfer, only sets options. A request that cannot be
// sent keeps its error here and fails when its turn comes, as before.
class PreparedRequest {
public:
    // Made in place where it is kept (HttpCall): it holds a dozen strings.
    PreparedRequest(const HttpRequest& request, const CookieStore& cookies, bool clientAllowsPlainHttp,
                    bool streamsBody);
    PreparedRequest(const PreparedRequest&) = delete;
    PreparedRequest& operator=(const PreparedRequest&) = delete;

    // Set when the request cannot be sent at all.
    const std::optional<base::Error>& error() const { return error_; }
    const base::Url& url() const { return *url_; }
    bool plainAllowed() const { return plainAllowed_; }
    // The machine's own services (the sandbox peer), never reached through a proxy.
    bool isLoopback() const { return loopback_; }
    const HttpEncodedBody& body() const { return body_; }
    // curl's "host:port:address:port" when the request names a connect address.
    const std::optional<std::string>& connectTo() const { return connectTo_; }

    // The header lines as curl takes them for an attempt resuming at
    // `resumeOffset`, in one block, each line ended by a zero byte. Worked
    // out again first (on the calling thread) when the stored cookies
    // changed, a cookie sent has expired since, or a retry resumes
    // elsewhere; otherwise the prepared lines as they are.
    struct HeaderLines {
        std::string& text;
        size_t count;
    };
    HeaderLines headerLines(const HttpRequest& request, const CookieStore& cookies, uint64_t resumeOffset);

    // Room for a small reply, made here on the caller's thread, which also
    // frees the reply: blocks that the worker made and another thread freed
    // sent the allocator down its slow path on both threads. The fields most
    // replies carry at most and 1 KiB for each body; the transfer takes the
    // room once, and a larger reply grows out of it. None for a reply that
    // goes to a file or streams to the caller.
    static constexpr size_t kUsualReplyFields = 8;
    static constexpr size_t kUsualReplyBytes = 1024;
    struct ReplyRoom {
        HttpFields fields;
        base::Data rawBody;
        base::Data body;
    };
    ReplyRoom takeReplyRoom() { return std::exchange(replyRoom_, {}); }

private:
    // The Cookie header value and how long it holds.
    struct CookieHeader {
        std::string value;
        uint64_t generation = 0;
        // Only when some cookie looked at has an expiry: the time it was
        // worked out at and the first expiry among those sent.
        bool dated = false;
        base::Date madeAt;
        std::optional<base::Date> until;

        bool isCurrent(const CookieStore& cookies) const;
    };

    static CookieHeader cookieHeader(const HttpRequest& request, const base::Url& url, const CookieStore& cookies);
    void buildLines(const HttpRequest& request, uint64_t resumeOffset);

    std::optional<base::Error> error_;
    std::optional<base::Url> url_;
    bool plainAllowed_ = false;
    bool loopback_ = false;
    bool streamsBody_ = false;
    HttpEncodedBody body_;
    std::optional<std::string> connectTo_;
    CookieHeader cookie_;
    uint64_t linesResumeOffset_ = 0;
    std::string lines_;
    size_t lineCount_ = 0;
    ReplyRoom replyRoom_;
};

} // namespace net
