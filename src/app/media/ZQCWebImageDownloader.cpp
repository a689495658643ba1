/*
 * Streams one picture over HTTP and turns the response into delegate calls on the main loop.
 * start() builds the request and wires the client's events, which pass through deliver() into
 * onHeaders, onData, onFinished or onFailed; a complete body then goes on to decodeWhole. handle_
 * is nonzero just while the transfer runs, and generation_ goes up when it ends, so that steps and
 * partial decodes left from before are dropped. Closures hold the downloader weakly, so its owner
 * can drop it at any moment, and the destructor then cancels the transfer.
 */
#include "app/media/ZQCWebImageDownloader.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/media/NSStringUtilsUrls.h"
#include "app/media/ZQCProgressiveImageSchedule.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/telemetry/ZQCCDNIPDirectConnect.h"
#include "app/telemetry/ZQCDNImageHelper.h"
#include "app/telemetry/ZQCPerformImageLogData.h"

#include "mxp/core/storage/MXPMurmurHash.h"
#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Url.h"

#include <algorithm>

namespace {

constexpr int kFirstErrorStatus = 400;
constexpr size_t kHeaderlessMinimum = 25;
constexpr std::string_view kWrapPrefix = "app:zequaclient;type:0";
constexpr const char* kWifiNet = "3";
constexpr const char* kMobileNet = "1";

double now() {
    return base::Clock::current().absoluteTime();
}

bool startsWith(const base::Data& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

} // namespace

std::shared_ptr<ZQCWebImageDownloader>
ZQCWebImageDownloader::downloaderWithURL(std::string url, std::weak_ptr<ZQCWebImageDownloaderDelegate> delegate,
                                         base::Value userInfo, bool lowPriority) {
    // start() takes weak references to the downloader, so a shared_ptr has to own it first; the
    // private constructor rules out make_shared.
    std::shared_ptr<ZQCWebImageDownloader> downloader(new ZQCWebImageDownloader());
    downloader->url_ = std::move(url);
    downloader->delegate_ = std::move(delegate);
    downloader->userInfo_ = std::move(userInfo);
    downloader->lowPriority_ = lowPriority;
    downloader->start();
    return downloader;
}

ZQCWebImageDownloader::~ZQCWebImageDownloader() {
    // Unlike cancel(), this posts no stop notification: by now no shared reference to the
    // downloader is left to send with it.
    if (handle_)
        net::HttpClient::shared().cancelSilently(handle_);
}

std::optional<std::string>
ZQCWebImageDownloader::appendImageRequestCommonParamsForURL(const std::optional<std::string>& url) {
    if (!url)
        return std::nullopt;
    return NSStringUtils::isZequaHost(*url) ? NSStringUtils::appendCommParamForUrl(*url) : *url;
}

net::HttpRequest ZQCWebImageDownloader::makeRequest(const std::string& url, const std::optional<std::string>& usedIp) {
    net::HttpRequest request;
    request.url = *appendImageRequestCommonParamsForURL(url);
    request.timeout = kTimeout;
    request.overallTimeout = kOverallTimeout;
    request.maxResponseSize = kMaxPictureBytes;
    // Pictures are public content and many addresses are plain http.
    request.allowsPlainHttp = true;
    const bool ipChosen = usedIp && !usedIp->empty();
    if (ipChosen) {
        // The connection goes to the measured server; the address, and with
        // it the TLS name check, stays the caller's (no common parameters).
        request.url = url;
        request.connectAddress = *usedIp;
        auto parsed = base::Url::parse(url);
        // A picture on a CDN domain is asked for under the configured virtual host if there is
        // one, otherwise under the address's own host; with neither, no host header is added.
        auto host = ZQCDNImageHelper::isCdnDomain(url) && !ZQCDNImageHelper::cdnVirtualHost().empty()
                        ? ZQCDNImageHelper::cdnVirtualHost()
                        : (parsed ? parsed->host() : std::string());
        if (!host.empty())
            request.headers.emplace_back("host", host);
    }
    // Who is looking, and the request id, only go to the service's own
    // picture hosts.
    if (NSStringUtils::isZequaHost(url) || ZQCDNImageHelper::isCdnPictureHost(url)) {
        if (auto uid = ZQCAccountSettings::sharedSettings()->getUserUID(); uid && !uid->empty())
            request.headers.emplace_back("client_user_token", *uid);
        request.headers.emplace_back("sid", MurmurHash::UUIDMurmurHashResult());
    }
    switch (ZQCReachabilityService::sharedInstance()->netStatus()) {
    case 1:
        request.headers.emplace_back("net", kWifiNet);
        break;
    case 2:
        request.headers.emplace_back("net", kMobileNet);
        break;
    default:
        break;
    }
    return request;
}

void ZQCWebImageDownloader::start() {
    if (handle_)
        return;
    usedIp_ = ZQCCDNIPDirectConnect::sharedInstance()->getAvailableIpWithPos(0, url_);
    auto request = makeRequest(url_, usedIp_);
    request.priority = lowPriority_ ? net::HttpRequest::kLowPriority - 1 : net::HttpRequest::kLowPriority;
    // Fixed for the whole transfer: a later setLowPriority() changes the flag but not the way
    // steps are delivered, so steps cannot overtake one another halfway.
    deliversInDefaultModeOnly_ = lowPriority_;
    // The client is given these closures, so a strong reference in them could keep the downloader
    // alive after its owner let go. Inside a step, the locked reference keeps it alive even when a
    // delegate drops it.
    auto weak = base::weakFrom(*this);
    net::HttpClient::Events events;
    events.receivedHeaders = [weak](const net::HttpResponseHead& head) {
        if (auto self = weak.lock())
            self->deliver([head](ZQCWebImageDownloader& downloader) { downloader.onHeaders(head); });
    };
    events.receivedData = [weak](base::Data piece) {
        if (auto self = weak.lock())
            self->deliver([piece = std::move(piece)](ZQCWebImageDownloader& downloader) mutable {
                downloader.onData(std::move(piece));
            });
    };
    events.finished = [weak](net::HttpResponse) {
        if (auto self = weak.lock())
            self->deliver([](ZQCWebImageDownloader& downloader) { downloader.onFinished(); });
    };
    events.failed = [weak](base::Error error) {
        if (auto self = weak.lock())
            self->deliver([error = std::move(error)](ZQCWebImageDownloader& downloader) mutable {
                downloader.onFailed(std::move(error));
            });
    };
    timecost_ = 0;
    startTime_ = now();
    handle_ = net::HttpClient::shared().start(std::move(request), std::move(events));
    if (!handle_) {
        if (auto delegate = this->delegate())
            delegate->imageDownloaderDidFailWithError(*this, std::nullopt);
        return;
    }
    reportProgress();
    base::NotificationCenter::defaultCenter().post(kStartNotification, base::sharedFrom(*this));
}

void ZQCWebImageDownloader::cancel() {
    if (!handle_)
        return;
    net::HttpClient::shared().cancelSilently(handle_);
    endConnection(true);
}

// Zeroing handle_ makes cancel() and the destructor leave the ended transfer alone, and the new
// generation invalidates queued steps and partial decodes. Observers get the downloader with the
// notification after a cancel, but not after any other end.
void ZQCWebImageDownloader::endConnection(bool cancelled) {
    handle_ = 0;
    ++generation_;
    if (cancelled)
        base::NotificationCenter::defaultCenter().post(kStopNotification, base::sharedFrom(*this));
    else
        base::NotificationCenter::defaultCenter().post(kStopNotification);
}

void ZQCWebImageDownloader::deliver(std::function<void(ZQCWebImageDownloader&)> step) {
    if (!deliversInDefaultModeOnly_) {
        step(*this);
        return;
    }
    // Queued with the generation of the moment: if cancel() or an error status ends the transfer
    // before the default mode runs again, the steps behind it no longer match and are skipped.
    base::RunLoop::main().performAfter(
        0,
        [weak = base::weakFrom(*this), generation = generation_, step = std::move(step)] {
            auto self = weak.lock();
            if (self && generation == self->generation_)
                step(*self);
        },
        base::RunLoopMode::Default);
}

void ZQCWebImageDownloader::doIsBreakImage() {
    // A missing or empty message and the exact text "OK" mean a good picture; any other text, even
    // "ok", marks it as broken.
    isBreakImage_ = errorMessage_ && !errorMessage_->empty() && *errorMessage_ != "OK";
}

void ZQCWebImageDownloader::onHeaders(const net::HttpResponseHead& head) {
    if (!head.headers.empty()) {
        contentType_ = head.header("Src-Content-Type");
        errorMessage_ = head.header("Error-Message");
        doIsBreakImage();
    }
    if (head.statusCode >= kFirstErrorStatus) {
        // An error status ends the load without waiting for its body. A 404, for instance, reaches
        // the delegate as error code 404 with byteCount() at 0.
        net::HttpClient::shared().cancelSilently(handle_);
        endConnection(false);
        bytes_ = {};
        if (auto delegate = this->delegate())
            delegate->imageDownloaderDidFailWithError(*this, base::Error(kErrorDomain, head.statusCode));
        return;
    }
    // The declared length is only a hint: what is reserved for it is capped,
    // and the client aborts a body over the hard limit.
    expectedSize_ = head.expectedContentLength.value_or(0);
    bytes_.clear();
    // A declared 10 MiB reserves 4 MiB, and the buffer grows from there as data arrives; an
    // undeclared length reserves nothing.
    bytes_.reserve(static_cast<size_t>(std::min<uint64_t>(expectedSize_, kReserveLimit)));
    reportProgress();
}

void ZQCWebImageDownloader::onData(base::Data piece) {
    bytes_.insert(bytes_.end(), piece.begin(), piece.end());
    maybeDecodePartial();
    reportProgress();
}

void ZQCWebImageDownloader::reportProgress() {
    if (auto delegate = this->delegate())
        delegate->imageDownloaderCurrentProgress(*this, bytes_.size(), static_cast<int64_t>(expectedSize_));
}

void ZQCWebImageDownloader::maybeDecodePartial() {
    if (!progressive_ || partialInFlight_)
        return;
    auto delegate = this->delegate();
    if (!delegate || !delegate->wantsPartialImages() || !partialSchedule_.takeTurn(bytes_.size(), expectedSize_))
        return;
    partialInFlight_ = true;
    if (!decodeQueue_)
        decodeQueue_ = base::DispatchQueue::createSerial("com.nuvex.zequa.imagedownload");
    // bytes_ keeps growing on the main loop while the queue decodes, so the decoder gets its own
    // copy.
    auto snapshot = std::make_shared<const base::Data>(bytes_);
    decodeQueue_->async([weak = base::weakFrom(*this), generation = generation_, snapshot] {
        auto image = ZQCProgressiveImageSchedule::decodePartial(*snapshot);
        base::RunLoop::main().dispatch([weak, generation, image = std::move(image)] {
            auto self = weak.lock();
            // A partial picture that comes out after the transfer has ended is discarded, so it
            // cannot arrive after the whole one.
            if (!self || generation != self->generation_)
                return;
            self->partialInFlight_ = false;
            if (auto delegate = self->delegate(); delegate && image)
                delegate->imageDownloaderDidUpdatePartialImage(*self, image);
        });
    });
}

void ZQCWebImageDownloader::onFinished() {
    endConnection(false);
    timecost_ = now() - startTime_;
    auto delegate = this->delegate();
    if (delegate)
        delegate->imageDownloaderDidFinish(*this);
    auto& cdn = *ZQCCDNIPDirectConnect::sharedInstance();
    // 70 bytes fail with code 600, 71 go on to decoding. The reference held by the calling step
    // keeps this object alive for the CDN report even if the delegate lets go of it.
    if (bytes_.size() < kMinimumPictureBytes) {
        imageData_ = std::make_shared<const base::Data>(std::move(bytes_));
        if (delegate)
            delegate->imageDownloaderDidFailWithError(*this, base::Error(kErrorDomain, kTooShortErrorCode));
        cdn.result(url_, usedIp_, false, timecost_);
        return;
    }
    // With no one to receive it, the picture is neither decoded nor counted as a CDN success.
    if (!delegate)
        return;
    decodeWhole();
}

void ZQCWebImageDownloader::decodeWhole() {
    bool decode = bytes_.size() >= kHeaderlessMinimum;
    if (decode && startsWith(bytes_, ZQCImageData::kWrapHeader)) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + ZQCImageData::kWrapHeader.size());
    } else if (decode && startsWith(bytes_, kWrapPrefix)) {
        // The header of a wrapped picture with a type this client cannot read.
        decode = false;
    }
    // GIFs are handed over as bytes, without a decoded picture. The bytes are decisive just when
    // the server named no type: GIF bytes sent as image/jpeg go to the decoder, while a declared
    // GIF skips it whatever its bytes are.
    if (decode && ZQCImageData::isGifImageNoHeader(bytes_) && !contentType_) {
        contentType_ = ZQCImageData::kGifContentType;
        decode = false;
    } else if (contentType_ == ZQCImageData::kGifContentType) {
        decode = false;
    }
    imageData_ = std::make_shared<const base::Data>(std::move(bytes_));
    bytes_ = {};
    auto finish = [weak = base::weakFrom(*this), generation = generation_](std::shared_ptr<const ui::Image> image,
                                                                           double decodeSeconds) {
        auto self = weak.lock();
        if (!self || generation != self->generation_)
            return;
        ZQCPerformImageLogData record;
        record.fullUrl = self->url_;
        record.success = image != nullptr;
        record.timeCosts = decodeSeconds;
        record.logDecodeImage();
        if (auto delegate = self->delegate())
            delegate->imageDownloaderDidFinishWithImage(*self, image);
        // A null picture still counts as a CDN success, since the server did deliver the bytes,
        // and the time reported is the transfer's, not the decode's.
        ZQCCDNIPDirectConnect::sharedInstance()->result(self->url_, self->usedIp_, true, self->timecost_);
    };
    if (!decode) {
        finish(nullptr, 0);
        return;
    }
    // Decoded off the main thread; the answer comes back on the main loop.
    if (!decodeQueue_)
        decodeQueue_ = base::DispatchQueue::createSerial("com.nuvex.zequa.imagedownload");
    // The queue is serial and shared with the partial decodes, so the whole picture waits for a
    // partial one still being decoded. The bytes are shared, not copied, as they no longer change.
    decodeQueue_->async([weak = base::weakFrom(*this), bytes = imageData_, finish = std::move(finish)]() mutable {
        const double started = base::Clock::current().uptime();
        auto image = ZQCImageData::getImageFromData(*bytes);
        const double seconds = base::Clock::current().uptime() - started;
        // Goes back through deliver(), so that a low-priority picture also waits for the default
        // mode before it is reported.
        base::RunLoop::main().dispatch([weak, finish = std::move(finish), image = std::move(image), seconds] {
            if (auto self = weak.lock())
                self->deliver([finish, image, seconds](ZQCWebImageDownloader&) { finish(image, seconds); });
        });
    });
}

void ZQCWebImageDownloader::onFailed(base::Error error) {
    endConnection(false);
    bytes_ = {};
    if (auto delegate = this->delegate()) {
        delegate->imageDownloaderDidFailWithError(*this, std::move(error));
        ZQCCDNIPDirectConnect::sharedInstance()->result(url_, usedIp_, false, timecost_);
    }
}
