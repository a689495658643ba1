#pragma once

#include "app/media/ZQCImageData.h"
#include "app/media/ZQCProgressiveImageSchedule.h"

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"
#include "platform/net/HttpClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQCWebImageCache;
class ZQCWebImageDownloader;

namespace base {
class DispatchQueue;
}

// What a downloader reports, on the main loop. Held weakly.
class ZQCWebImageDownloaderDelegate {
public:
    virtual ~ZQCWebImageDownloaderDelegate() = default;
    // The response is complete, before any other outcome.
    virtual void imageDownloaderDidFinish(ZQCWebImageDownloader&) {}
    // Whether partial pictures are wanted at all; none are decoded otherwise.
    virtual bool wantsPartialImages() const { return false; }
    virtual void imageDownloaderDidUpdatePartialImage(ZQCWebImageDownloader&, std::shared_ptr<const ui::Image>) {}
    // The bytes are complete and long enough; no picture for a GIF or bytes
    // that do not decode.
    virtual void imageDownloaderDidFinishWithImage(ZQCWebImageDownloader&, std::shared_ptr<const ui::Image>) {}
    virtual void imageDownloaderDidFailWithError(ZQCWebImageDownloader&, std::optional<base::Error>) {}
    // After the start and after every piece of the body.
    virtual void imageDownloaderCurrentProgress(ZQCWebImageDownloader&, uint64_t /*received*/, int64_t /*expected*/) {}
};

// Fetches one picture address: streams the body, decodes partial pictures
// of a progressive load as bytes arrive (ZQCProgressiveImageSchedule), unwraps and decodes the
// whole picture off the main thread, and feeds the outcome back into the CDN
// server choice. Made and started in one step; not restarted. Main thread.
class ZQCWebImageDownloader final : public base::SharedRoot {
public:
    static constexpr const char* kErrorDomain = "NSURLErrorDomain";
    // A complete body of at most this many bytes is no picture.
    static constexpr int64_t kTooShortErrorCode = 600;
    static constexpr size_t kMinimumPictureBytes = 71;
    static constexpr double kTimeout = 15;
    // However it trickles in, a picture is given up after this long.
    static constexpr double kOverallTimeout = 60;
    // Bodies above this are aborted; a declared length only reserves up to
    // kReserveLimit.
    static constexpr uint64_t kMaxPictureBytes = uint64_t{24} << 20;
    static constexpr size_t kReserveLimit = size_t{4} << 20;

    static constexpr const char* kStartNotification = "ZQCWebImageDownloadStartNotification";
    static constexpr const char* kStopNotification = "ZQCWebImageDownloadStopNotification";

    static std::shared_ptr<ZQCWebImageDownloader> downloaderWithURL(std::string url,
                                                                    std::weak_ptr<ZQCWebImageDownloaderDelegate>,
                                                                    base::Value userInfo = {},
                                                                    bool lowPriority = false);
    // The address with the client's common parameters when it is on the
    // forum host; any other address unchanged; nothing for nothing.
    static std::optional<std::string> appendImageRequestCommonParamsForURL(const std::optional<std::string>& url);
    // The request a load of `url` sends, connecting to `usedIp` when given.
    static net::HttpRequest makeRequest(const std::string& url, const std::optional<std::string>& usedIp);

    ~ZQCWebImageDownloader();

    void start();
    // Stops a running download and posts the stop notification with the
    // downloader; nothing once it has ended.
    void cancel();
    void doIsBreakImage();

    const std::string& url() const { return url_; }
    bool lowPriority() const { return lowPriority_; }
    void setLowPriority(bool low) { lowPriority_ = low; }
    bool progressive() const { return progressive_; }
    void setProgressive(bool progressive) { progressive_ = progressive; }
    // The bytes so far; after a wrapped picture is recognised, unwrapped.
    const ZQCImageData::Bytes& imageData() const { return imageData_; }
    uint64_t byteCount() const { return imageData_ ? imageData_->size() : bytes_.size(); }
    const std::optional<std::string>& contentType() const { return contentType_; }
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    bool isBreakImage() const { return isBreakImage_; }
    double timecost() const { return timecost_; }
    const base::Value& userInfo() const { return userInfo_; }
    const std::shared_ptr<ZQCWebImageCache>& cache() const { return cache_; }
    void setCache(std::shared_ptr<ZQCWebImageCache> cache) { cache_ = std::move(cache); }
    const std::optional<std::string>& usedIp() const { return usedIp_; }
    bool isRunning() const { return handle_ != 0; }
    uint64_t expectedSize() const { return expectedSize_; }
    double startTime() const { return startTime_; }

private:
    ZQCWebImageDownloader() = default;

    void onHeaders(const net::HttpResponseHead& head);
    void onData(base::Data piece);
    void onFinished();
    void onFailed(base::Error error);
    void reportProgress();
    void maybeDecodePartial();
    void decodeWhole();
    void endConnection(bool cancelled);
    // Runs a step of the download on the main loop: at once, or for a
    // low-priority download in the default mode only, so that it waits while
    // a list is being scrolled. A step of a download that ended meanwhile is
    // dropped.
    void deliver(std::function<void(ZQCWebImageDownloader&)> step);
    std::shared_ptr<ZQCWebImageDownloaderDelegate> delegate() const { return delegate_.lock(); }

    std::string url_;
    std::weak_ptr<ZQCWebImageDownloaderDelegate> delegate_;
    base::Value userInfo_;
    std::shared_ptr<ZQCWebImageCache> cache_;
    bool lowPriority_ = false;
    // lowPriority_ as it was when the download started.
    bool deliversInDefaultModeOnly_ = false;
    bool progressive_ = false;
    net::HttpHandle handle_ = 0;
    // Bumped when the download ends early: decodes of an older one are dropped.
    uint64_t generation_ = 0;
    base::Data bytes_;
    ZQCImageData::Bytes imageData_;
    std::optional<std::string> contentType_;
    std::optional<std::string> errorMessage_;
    bool isBreakImage_ = false;
    double timecost_ = 0;
    double startTime_ = 0;
    uint64_t expectedSize_ = 0;
    std::optional<std::string> usedIp_;
    // Progressive decoding: when the next partial picture is due, and
    // whether one is being decoded.
    ZQCProgressiveImageSchedule partialSchedule_;
    bool partialInFlight_ = false;
    std::shared_ptr<base::DispatchQueue> decodeQueue_;
};
