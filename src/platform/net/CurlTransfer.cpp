/*
 * Carries one HTTP request over a curl easy handle and turns what curl reports into an
 * HttpResponse or an error. For each attempt, prepareAttempt() clears the last one's state, takes
 * a handle from the thread's pool and sets its options. While curl runs, the static callbacks
 * reach the transfer through the handle's Easy, collect the head and body, and pass events to the
 * HttpCall. A callback that must stop the transfer records its error in abortError_ and returns a
 * value curl treats as failure; finish() then prefers that error to curl's own code. After a
 * time-out, takeRetry() has to run before the next prepareAttempt(), because it moves the offset
 * that attempt resumes from.
 */
#include "platform/net/CurlTransfer.h"

#include "platform/net/CookieStore.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpFieldText.h"

#include "platform/base/Compression.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace net {

namespace {

// Groups curl's codes into the few kinds HttpError has. A code not listed falls to kBadResponse:
// CURLE_RECV_ERROR, for example, counts as a bad reply, while CURLE_SEND_ERROR counts as a failed
// connection.
base::Error curlError(const CurlLibrary& curl, CURLcode code) {
    const std::string message = curl.easyStrerror(code);
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::make(HttpError::kTimedOut, message);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
        return HttpError::make(HttpError::kConnectionFailed, message);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return HttpError::make(HttpError::kTlsFailed, message);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::make(HttpError::kBadRequest, message);
    default:
        return HttpError::make(HttpError::kBadResponse, message);
    }
}

// The first value of field `name`, without the copy HttpResponseHead::header makes.
const std::string* findField(const HttpFields& fields, std::string_view name) {
    // The first match wins when a field is repeated. The pointer refers into `fields`, so it holds
    // only until the list changes.
    for (const auto& [key, value] : fields) {
        if (fieldNamesEqual(key, name))
            return &value;
    }
    return nullptr;
}

// The method is compared with case: "get" is not Get but Other, and goes out through
// CURLOPT_CUSTOMREQUEST as written.
CurlTransfer::EasyShape shapeOf(const HttpRequest& request, const PreparedRequest& prepared) {
    using Method = CurlTransfer::EasyShape::Method;
    CurlTransfer::EasyShape shape;
    const std::string_view method = request.method;
    if (method == "GET")
        shape.method = Method::Get;
    else if (method == "HEAD")
        shape.method = Method::Head;
    else if (method == "POST")
        shape.method = Method::Post;
    else
        shape.method = Method::Other;
    shape.plainAllowed = prepared.plainAllowed();
    shape.connectTo = prepared.connectTo().has_value();
    // A loopback host or a chosen server has to be reached directly, so both rule out a proxy.
    shape.proxyCleared = prepared.isLoopback() || shape.connectTo;
    return shape;
}

// Easy handles the worker thread has finished with, kept for the next
// transfers: a handle costs a large zeroed allocation and its set-up to make
// afresh. A handle whose last transfer had the new one's shape is taken as it
// is: it keeps the options of that shape that every such transfer sets alike,
// and the transfer sets only its own values again (curl's own reuse of a
// handle). Another is reset first with curl_easy_reset(), which clears every
// option and costs about as much again as a transfer's own option setting.
// Only the thread that drives the transfers touches its pool, and the one
// library it drives them with.
class EasyPool {
public:
    using Easy = CurlTransfer::Easy;
    // A null `easy` means curl could not make a handle.
    struct Taken {
        std::unique_ptr<Easy> easy;
        // Whether the handle still carries the fixed options of the shape.
        bool shaped = false;
    };

    // Runs when the thread ends. curl_ is still null if take() was never called, but then idle_ is
    // empty and the loop does nothing.
    ~EasyPool() {
        for (const auto& idle : idle_)
            curl_->easyCleanup(idle->handle);
    }
    Taken take(const CurlLibrary& curl, const CurlTransfer::EasyShape& shape) {
        // Remembered for give() and the destructor, which are not passed the library.
        curl_ = &curl;
        if (idle_.empty()) {
            CURL* handle = curl.easyInit();
            if (!handle)
                return {};
            auto easy = std::make_unique<Easy>();
            easy->handle = handle;
            easy->shape = shape;
            return {std::move(easy), false};
        }
        // Searches from the back, where give() puts handles, so the most recently used handle of
        // this shape is found first.
        auto found = std::find_if(idle_.rbegin(), idle_.rend(), [&](const auto& idle) { return idle->shape == shape; });
        const bool sameShape = found != idle_.rend();
        // base() of a reverse iterator points one past the element it names. With three idle
        // handles and a match at index 1, base() is index 2 and std::prev brings it back to 1.
        // Without a match the last handle is taken.
        auto taken = sameShape ? std::prev(found.base()) : std::prev(idle_.end());
        auto easy = std::move(*taken);
        idle_.erase(taken);
        if (!sameShape) {
            // A reset handle holds none of the options set before.
            curl.easyReset(easy->handle);
            // The remembered values must go with the options. If they stayed, prepareAttempt()
            // would find them equal to the new transfer's and skip options the reset handle no
            // longer has. No transfer's own value is -1, so each is set again.
            easy->url.clear();
            easy->connectTimeoutMs = easy->freshConnect = easy->maxAgeSeconds = -1;
        }
        easy->shape = shape;
        return {std::move(easy), sameShape};
    }
    // `easy` came from take(), so its library is known.
    void give(std::unique_ptr<Easy> easy) {
        // The transfer may be destroyed next, while the Easy lives on in the pool. curl requires a
        // handle to have left its multi handle before it is cleaned up, so it must be out by now.
        easy->transfer = nullptr;
        if (idle_.size() >= kKept) {
            curl_->easyCleanup(easy->handle);
            return;
        }
        idle_.push_back(std::move(easy));
    }

private:
    // Idle handles beyond this number are cleaned up instead of kept.
    static constexpr size_t kKept = 16;
    const CurlLibrary* curl_ = nullptr;
    // Held by pointer because curl keeps each Easy's address as callback data: the vector may move
    // its elements, but an Easy must stay where it is.
    std::vector<std::unique_ptr<Easy>> idle_;
};

thread_local EasyPool easyPool;

} // namespace

// A streamed body gets no retries, since the pieces already handed out cannot be taken back. A
// negative retry count is treated as 0.
CurlTransfer::CurlTransfer(std::shared_ptr<HttpCall> call, CookieStore& cookies, const CurlLibrary& curl)
    : call_(std::move(call)), cookies_(cookies), curl_(curl), prepared_(call_->prepared()),
      retriesLeft_(call_->streamsBody() ? 0 : std::max(0, call_->request().retriesOnTimeout)),
      resumeOffset_(call_->request().resumeOffset), shape_(shapeOf(call_->request(), prepared_)) {
    // Takes over blocks made ready with the request, so that collecting the reply can fill them
    // instead of allocating here.
    auto room = prepared_.takeReplyRoom();
    head_.headers = std::move(room.fields);
    raw_ = std::move(room.rawBody);
    bodyRoom_ = std::move(room.body);
}

// The pooled handle may still hold the address of the list freed here. The next transfer of the
// same shape sets CURLOPT_CONNECT_TO again before curl reads it, and one of another shape resets
// the handle.
CurlTransfer::~CurlTransfer() {
    closeFile();
    if (easy_)
        easyPool.give(std::move(easy_));
    curl_.slistFreeAll(connectTo_);
}

// Puts everything that belongs to one attempt back to its start. retriesLeft_, resumeOffset_ and
// fileTouched_ are left alone, because they carry what a retry needs to know about the attempts
// before it.
base::Status CurlTransfer::prepareAttempt(Clock::time_point now) {
    closeFile();
    if (easy_)
        easyPool.give(std::move(easy_));
    curl_.slistFreeAll(connectTo_);
    connectTo_ = nullptr;
    clearHead();
    headComplete_ = false;
    raw_.clear();
    fileBase_ = 0;
    total_.reset();
    received_ = 0;
    movedSoFar_ = 0;
    sentSoFar_ = 0;
    abortError_.reset();
    lastActivity_ = now;
    attemptStart_ = now;
    active_ = false;

    // Checked before a handle is taken, so easy() is null after this failure.
    if (prepared_.error())
        return *prepared_.error();
    const auto& request = call_->request();
    // On a retry, the transfer's own handle has just gone to the back of the pool. If there was
    // room for it, it is the first match and comes back with its options in place.
    auto taken = easyPool.take(curl_, shape_);
    if (!taken.easy)
        return HttpError::make(HttpError::kBadRequest, "curl could not make a handle");
    easy_ = std::move(taken.easy);
    easy_->transfer = this;
    CURL* const handle = easy_->handle;
    if (!taken.shaped)
        setShapeOptions();

    const auto lines = prepared_.headerLines(request, cookies_, resumeOffset_);
    // curl only reads the list: its nodes point into the prepared lines,
    // which stay put until the next attempt.
    auto& nodes = easy_->headerNodes;
    // The nodes get their final size before any of them is linked, since growing the vector later
    // would move them and break the `next` pointers.
    nodes.resize(lines.count);
    char* line = lines.text.data();
    for (size_t i = 0; i < lines.count; ++i) {
        nodes[i] = {line, i + 1 < lines.count ? &nodes[i + 1] : nullptr};
        // The lines lie end to end, each closed by a zero byte. For "A: 1" followed by "B: 2", the
        // first takes 4 characters and its zero, so the second node points at offset 5.
        line += std::strlen(line) + 1;
    }

    // curl keeps an option's value from the handle's last transfer: one
    // that already holds this transfer's value is not set again.
    if (easy_->url != request.url) {
        // curl copies this string, so the handle can outlive the request.
        curl_.easySetopt(handle, CURLOPT_URL, request.url.c_str());
        easy_->url = request.url;
    }
    if (const auto& connectTo = prepared_.connectTo()) {
        // The chosen server is reached directly; verification still checks
        // the certificate against the URL's host.
        connectTo_ = curl_.slistAppend(nullptr, connectTo->c_str());
        curl_.easySetopt(handle, CURLOPT_CONNECT_TO, connectTo_);
    }
    // Seconds become whole milliseconds: 2.5 gives 2500. The floor of 1 matters because curl reads
    // 0 as its own default connect time-out, not as none.
    const auto connectTimeoutMs = static_cast<long>(std::max(1.0, request.timeout * 1000));
    // std::exchange stores the new value and returns the old one, so the comparison and the update
    // cannot drift apart.
    if (std::exchange(easy_->connectTimeoutMs, connectTimeoutMs) != connectTimeoutMs)
        curl_.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    const long freshConnect = request.persistentConnection ? 0L : 1L;
    // One remembered value stands for both options, so they must be set together.
    if (std::exchange(easy_->freshConnect, freshConnect) != freshConnect) {
        curl_.easySetopt(handle, CURLOPT_FRESH_CONNECT, freshConnect);
        curl_.easySetopt(handle, CURLOPT_FORBID_REUSE, freshConnect);
    }
    // The fraction is dropped and the floor is one second: 1.9 and 0.2 both give 1.
    const auto maxAgeSeconds = static_cast<long>(std::max(1.0, request.keepAliveTimeout));
    if (std::exchange(easy_->maxAgeSeconds, maxAgeSeconds) != maxAgeSeconds)
        curl_.easySetopt(handle, CURLOPT_MAXAGE_CONN, maxAgeSeconds);
    // Set for every attempt, because the handle may still point at an earlier transfer's nodes.
    // Null removes that list when there are no lines.
    curl_.easySetopt(handle, CURLOPT_HTTPHEADER, nodes.empty() ? nullptr : nodes.data());
    if (shape_.method == EasyShape::Method::Post || shape_.method == EasyShape::Method::Other) {
        const auto& body = prepared_.body().bytes;
        // CURLOPT_POSTFIELDS below makes the request a POST; this replaces only the method word
        // curl sends.
        if (shape_.method == EasyShape::Method::Other)
            curl_.easySetopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // The explicit size lets the body contain zero bytes, which curl would otherwise take as
        // its end. curl does not copy the body, so the prepared bytes must stay unchanged until
        // the attempt is over.
        curl_.easySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_.easySetopt(handle, CURLOPT_POSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
    }
    return {};
}

// Skipped for a handle that comes back with the same shape, so a value set here may depend only on
// shape_ or be the same for every transfer. Anything else would carry over from one request to the
// next; it belongs in prepareAttempt().
void CurlTransfer::setShapeOptions() {
    // The callbacks go through a variadic call: each must be exactly the type
    // curl calls it as.
    static_assert(std::is_same_v<decltype(&CurlTransfer::onHeader), curl_write_callback>);
    static_assert(std::is_same_v<decltype(&CurlTransfer::onWrite), curl_write_callback>);
    // Holds only where int64_t and curl_off_t are the same type.
    static_assert(std::is_same_v<decltype(&CurlTransfer::onProgress), curl_xferinfo_callback>);
    static_assert(std::is_same_v<decltype(&CurlTransfer::onPrerequest), curl_prereq_callback>);
    CURL* const handle = easy_->handle;
    // The callbacks find the transfer through the handle's Easy.
    curl_.easySetopt(handle, CURLOPT_PRIVATE, easy_.get());
    curl_.easySetopt(handle, CURLOPT_HEADERDATA, easy_.get());
    curl_.easySetopt(handle, CURLOPT_WRITEDATA, easy_.get());
    curl_.easySetopt(handle, CURLOPT_XFERINFODATA, easy_.get());
    curl_.easySetopt(handle, CURLOPT_PREREQDATA, easy_.get());
    // Keeps curl from using signals for time-outs, which do not suit a process with several
    // threads.
    curl_.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_.easySetopt(handle, CURLOPT_PROTOCOLS_STR, shape_.plainAllowed ? "http,https" : "https");
    // curl does not follow redirects: a 3xx reply is itself the response.
    curl_.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    if (shape_.proxyCleared)
        curl_.easySetopt(handle, CURLOPT_PROXY, "");
    curl_.easySetopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // With 2, curl requires the certificate to name the host, which the check of its chain alone
    // does not cover.
    curl_.easySetopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_.easySetopt(handle, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_.easySetopt(handle, CURLOPT_WRITEFUNCTION, &CurlTransfer::onWrite);
    curl_.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    // curl calls the progress callback only when this is 0.
    curl_.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_.easySetopt(handle, CURLOPT_PREREQFUNCTION, &CurlTransfer::onPrerequest);
    // Post and Other need nothing here, since CURLOPT_POSTFIELDS selects their kind. For HEAD,
    // CURLOPT_NOBODY also keeps curl from waiting for a body.
    if (shape_.method == EasyShape::Method::Get)
        curl_.easySetopt(handle, CURLOPT_HTTPGET, 1L);
    else if (shape_.method == EasyShape::Method::Head)
        curl_.easySetopt(handle, CURLOPT_NOBODY, 1L);
}

bool CurlTransfer::takeRetry() {
    if (retriesLeft_ == 0)
        return false;
    --retriesLeft_;
    // A download continues from what the timed-out attempt left in the file.
    if (fileTouched_) {
        // If 700 bytes are on disk, the next attempt asks with offset 700 and accepts a 206 only
        // if it starts there. If the size cannot be read, the download starts again from 0. A file
        // no attempt has opened leaves the request's own offset in place.
        std::error_code error;
        const auto size = std::filesystem::file_size(*call_->request().downloadPath, error);
        resumeOffset_ = error ? 0 : size;
    }
    return true;
}

void CurlTransfer::settleActivity(Clock::time_point now) {
    if (std::exchange(active_, false))
        lastActivity_ = now;
}

// With a time-out of 60 s, an overall limit of 90 s and the last activity at 50 s, the idle limit
// is 110 s and the overall one 90 s, so 90 s is returned. An overall limit of 0 or less means
// none. It counts from attemptStart_, so each retry gets it in full.
CurlTransfer::Clock::time_point CurlTransfer::deadline() const {
    const auto timeout = std::chrono::duration<double>(std::max(0.001, call_->request().timeout));
    const auto idle = lastActivity_ + std::chrono::duration_cast<Clock::duration>(timeout);
    const double overall = call_->request().overallTimeout;
    if (overall <= 0)
        return idle;
    return std::min(idle, attemptStart_ +
                              std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(overall)));
}

// Tells the two time-outs apart: past deadline() but not past this one, the attempt was idle too
// long.
bool CurlTransfer::pastOverallDeadline(Clock::time_point now) const {
    const double overall = call_->request().overallTimeout;
    return overall > 0 &&
           now >= attemptStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(overall));
}

// curl passes one complete header line per call and fails the transfer when the returned count
// differs from the length it gave.
size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* opaque) {
    auto& self = *static_cast<Easy*>(opaque)->transfer;
    const size_t length = size * count;
    if (self.abortError_)
        return 0;
    self.active_ = true;
    const auto line = trimField(std::string_view(data, length));
    if (line.starts_with("HTTP/")) {
        // A status line begins a new head, so the fields of an interim reply do not mix with those
        // of the final one.
        self.clearHead();
        // One block for the fields of a usual reply, not one per doubling.
        self.head_.headers.reserve(PreparedRequest::kUsualReplyFields);
        self.headComplete_ = false;
        // In "HTTP/1.1 204 No Content" the first space is at 8, and the three characters from 9
        // give 204. A code that cannot be read becomes 0, which the test for 200 below then holds
        // back.
        const auto space = line.find(' ');
        if (space != std::string_view::npos)
            self.head_.statusCode = static_cast<int>(parseDecimal(line.substr(space + 1, 3)).value_or(0));
    } else if (line.empty()) {
        // An interim reply ("100 Continue") is followed by the real one.
        if (self.head_.statusCode >= 200)
            self.headersComplete();
    } else if ((data[0] == ' ' || data[0] == '\t') && !self.head_.headers.empty()) {
        // A line that begins with a blank continues the previous field: "X: a" followed by " b"
        // gives the value "a b".
        self.head_.headers.back().second += " " + std::string(line);
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon, so a value may contain more of them. A line with no colon is
        // dropped.
        self.head_.headers.emplace_back(std::string(trimField(line.substr(0, colon))),
                                        std::string(trimField(line.substr(colon + 1))));
    }
    // headersComplete() may have refused the reply during this very call.
    return self.abortError_ ? 0 : length;
}

void CurlTransfer::clearHead() {
    // Keeps the fields' block: an interim reply or a retry fills it again.
    auto fields = std::move(head_.headers);
    fields.clear();
    head_ = {};
    head_.headers = std::move(fields);
}

// Runs once a final status's head has ended. Cookies are stored first, so they are kept even when
// the reply is then refused; the call hears of the head last, and only if nothing refused it.
void CurlTransfer::headersComplete() {
    headComplete_ = true;
    const auto& request = call_->request();
    if (const auto* length = findField(head_.headers, "Content-Length"))
        head_.expectedContentLength = parseDecimal(*length);
    for (const auto& [name, value] : head_.headers) {
        if (fieldNamesEqual(name, "Set-Cookie"))
            cookies_.setCookieFromHeader(value, prepared_.url());
    }
    total_ = head_.expectedContentLength;
    // Only a success goes to the file. The body of an error reply is streamed or collected in
    // memory, and leaves the download as it was.
    if (request.downloadPath && head_.statusCode / 100 == 2) {
        if (head_.statusCode == 206) {
            // "bytes first-last/whole": the part must start where the file ends.
            const auto range = head_.header("Content-Range").value_or("");
            // In "bytes 500-999/1500" the dash is at 9, so the three characters from 6 give first
            // = 500, and the text after the slash gives a whole of 1500.
            const auto dash = range.find('-');
            const auto slash = range.find('/');
            const auto first = range.starts_with("bytes ") && dash != std::string::npos
                                   ? parseDecimal(trimField(std::string_view(range).substr(6, dash - 6)))
                                   : std::nullopt;
            // Offset 0 means no part was expected, and a missing or unreadable range never equals
            // the offset. Appending in either case could corrupt the file.
            if (resumeOffset_ == 0 || first != resumeOffset_) {
                abort(HttpError::make(HttpError::kBadResponse, "the partial reply does not continue the file"));
                return;
            }
            // Above zero only for an accepted part, which is what selects appending over
            // truncating below.
            fileBase_ = resumeOffset_;
            total_ =
                slash != std::string::npos ? parseDecimal(std::string_view(range).substr(slash + 1)) : std::nullopt;
            // Content-Length covers just this part: 500 bytes on disk and 500 to come make a total
            // of 1000.
            if (!total_ && head_.expectedContentLength)
                total_ = fileBase_ + *head_.expectedContentLength;
        }
        // Any other success is the whole file: start it over.
        file_ = std::fopen(request.downloadPath->c_str(), fileBase_ > 0 ? "ab" : "wb");
        fileTouched_ = true;
        if (!file_) {
            abort(HttpError::make(HttpError::kFileError, "the download file cannot be written"));
            return;
        }
    }
    // Refuses an oversized reply before its body arrives, if the size is known. A total equal to
    // the limit passes.
    if (total_ && *total_ > request.maxResponseSize) {
        abort(HttpError::make(HttpError::kTooLarge, "the reply is larger than allowed"));
        return;
    }
    call_->notifyHeaders(head_);
}

size_t CurlTransfer::onWrite(char* data, size_t size, size_t count, void* opaque) {
    return static_cast<Easy*>(opaque)->transfer->write(data, size * count);
}

size_t CurlTransfer::write(const char* data, size_t length) {
    if (abortError_)
        return 0;
    active_ = true;
    received_ += length;
    const auto& request = call_->request();
    // Catches replies that announced no length or a wrong one, before the piece is stored. Bytes
    // already in the file count too: with 700 there and a limit of 1000, the attempt may add 300.
    if (fileBase_ + received_ > request.maxResponseSize)
        return abort(HttpError::make(HttpError::kTooLarge, "the reply is larger than allowed"));
    if (file_) {
        if (std::fwrite(data, 1, length, file_) != length)
            return abort(HttpError::make(HttpError::kFileError, "the download file cannot be written"));
        call_->notifyProgress(fileBase_ + received_, total_);
    } else if (call_->streamsBody()) {
        call_->notifyData(reinterpret_cast<const uint8_t*>(data), length);
        call_->notifyProgress(received_, total_);
    } else {
        // Kept as sent, still compressed if the server compressed it; decode() deals with that at
        // the end.
        raw_.insert(raw_.end(), data, data + length);
    }
    return length;
}

// curl also calls this when nothing has moved, so only a changed byte count is activity. Without
// that test a stalled transfer would never reach its idle limit.
int CurlTransfer::onProgress(void* opaque, int64_t, int64_t downloaded, int64_t, int64_t uploaded) {
    auto& self = *static_cast<Easy*>(opaque)->transfer;
    const auto moved = static_cast<uint64_t>(downloaded + uploaded);
    if (static_cast<uint64_t>(uploaded) != self.sentSoFar_) {
        self.sentSoFar_ = static_cast<uint64_t>(uploaded);
        self.call_->notifySendProgress(self.sentSoFar_, self.prepared_.body().bytes.size());
    }
    if (moved != self.movedSoFar_) {
        self.movedSoFar_ = moved;
        self.active_ = true;
    }
    // A value other than 0 makes curl stop, so a recorded error takes effect even if no more data
    // arrives.
    return self.abortError_ ? 1 : 0;
}

// curl calls this once the connection is ready and before it sends the request. The lookup time is
// in microseconds: 25000 is reported as 0.025 s.
int CurlTransfer::onPrerequest(void* opaque, char*, char*, int, int) {
    auto& self = *static_cast<Easy*>(opaque)->transfer;
    self.active_ = true;
    curl_off_t lookup = 0;
    self.curl_.easyGetinfo(self.easy(), CURLINFO_NAMELOOKUP_TIME_T, &lookup);
    self.call_->notifyResolvedHost(static_cast<double>(lookup) / 1e6);
    self.call_->notifyConnected();
    return CURL_PREREQFUNC_OK;
}

// The first error is kept, as later ones may only follow from it. It returns 0 so that a write
// callback can return the result directly.
size_t CurlTransfer::abort(base::Error error) {
    if (!abortError_)
        abortError_ = std::move(error);
    return 0;
}

void CurlTransfer::closeFile() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

base::Result<HttpResponse> CurlTransfer::finish(int code) {
    // Flushed separately because closeFile() ignores what fclose() returns, and a full disk may
    // show only when the last buffer is written.
    const bool fileOk = !file_ || std::fflush(file_) == 0;
    closeFile();
    // Comes before curl's code, which for a stop made by a callback says only that the callback
    // failed.
    if (abortError_)
        return *abortError_;
    if (code != CURLE_OK)
        return curlError(curl_, static_cast<CURLcode>(code));
    if (!fileOk)
        return HttpError::make(HttpError::kFileError, "the download file cannot be written");
    return decode();
}

// Moves the collected head and bytes out, so it can run once per attempt. A downloaded or streamed
// body never entered raw_ and stays in the coding the server used.
base::Result<HttpResponse> CurlTransfer::decode() {
    HttpResponse response{std::move(head_), std::move(raw_), {}};
    // Content codings are tokens: they compare without ASCII case, as field names do.
    const auto* found = findField(response.head.headers, "Content-Encoding");
    const std::string_view encoding = found ? std::string_view(*found) : std::string_view();
    // Limits the decompressed size as well, since a small compressed reply can expand far past
    // what write() counted.
    const size_t bound = static_cast<size_t>(call_->request().maxResponseSize);
    std::optional<base::Result<base::Data>> decoded;
    // An empty body is not decompressed: the reply to a HEAD request may name a coding without
    // carrying any bytes.
    if (!response.rawBody.empty() && (fieldNamesEqual(encoding, "gzip") || fieldNamesEqual(encoding, "x-gzip")))
        decoded = base::gzipDecompress(response.rawBody, bound);
    else if (!response.rawBody.empty() && fieldNamesEqual(encoding, "deflate"))
        decoded = base::inflateZlib(response.rawBody, bound);
    // With no coding, or one not handled here such as "br", the body is the same bytes as rawBody.
    if (!decoded) {
        response.body = std::move(bodyRoom_);
        response.body.assign(response.rawBody.begin(), response.rawBody.end());
        return response;
    }
    if (!decoded->ok())
        return HttpError::make(HttpError::kBadResponse,
                               "the compressed reply cannot be read: " + decoded->error().localizedDescription());
    response.body = std::move(*decoded).value();
    return response;
}

// Needs the attempt's handle, so it must be called before the next prepareAttempt(). curl's sizes
// count body bytes without headers, and 1500000 microseconds become 1.5 s.
std::pair<uint64_t, double> CurlTransfer::traffic() const {
    curl_off_t downloaded = 0, uploaded = 0, micros = 0;
    curl_.easyGetinfo(easy(), CURLINFO_SIZE_DOWNLOAD_T, &downloaded);
    curl_.easyGetinfo(easy(), CURLINFO_SIZE_UPLOAD_T, &uploaded);
    curl_.easyGetinfo(easy(), CURLINFO_TOTAL_TIME_T, &micros);
    return {static_cast<uint64_t>(downloaded + uploaded), static_cast<double>(micros) / 1e6};
}

} // namespace net
