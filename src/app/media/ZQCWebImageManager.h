#pragma once

#include "app/media/ZQCImageLoadDescription.h"
#include "app/media/ZQCWebImageDownloader.h"
#include "app/media/ZQCWebImageLoadOptions.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ZQCWebImageCache;

namespace base {
class DispatchQueue;
}

// The one entry through which pictures are loaded by address. A memory hit
// answers within the load call; otherwise the disk level answers on a later
// turn, and a miss joins or starts the address's one download. Every caller
// waits in the address's list (its delegate held weakly) and is told in the
// order it asked; the picture is resized or decoded on the manager's serial
// queue first. A caller may leave at any time; the download stops when the
// last one leaves, and nothing reaches a caller that has left. Main thread.
class ZQCWebImageManager final : public base::SharedRoot,
                                 public ZQCWebImageDownloaderDelegate,
                                 public base::Singleton<ZQCWebImageManager> {
public:
    using SuccessBlock =
        std::function<void(std::shared_ptr<const ui::Image>, bool fromCache, ZQCImageData::Bytes, bool isGif)>;
    using FailureBlock = std::function<void(const std::optional<base::Error>&)>;
    using Delegate = std::shared_ptr<ZQCWebImageManagerDelegate>;

    static constexpr const char* kProcessingQueueLabel = "com.nuvex.zequa.webimage.processing";

    // The main load; a null cache is the shared one. An empty address only
    // tells the delegate imageCacheDidNotFind; without a delegate nothing
    // happens.
    void loadImageWithURL(const std::string& url, const Delegate& delegate, const ZQCWebImageLoadOptions& options,
                          SuccessBlock success = nullptr, FailureBlock failure = nullptr,
                          std::shared_ptr<ZQCWebImageCache> cache = nullptr);
    void loadImageWithURL(const std::string& url, const Delegate& delegate,
                          const std::shared_ptr<base::Dictionary>& options = nullptr, SuccessBlock success = nullptr,
                          FailureBlock failure = nullptr, std::shared_ptr<ZQCWebImageCache> cache = nullptr);

    // Stops the address's download and forgets its callers; nobody is told.
    void cancelLoadWithURL(const std::string& url);
    // The delegate's first entry in the address's list leaves.
    void cancelLoadWithURL(const std::string& url, const ZQCWebImageManagerDelegate* delegate);
    // The delegate's first entry in any list leaves.
    void cancelLoad(const ZQCWebImageManagerDelegate* delegate);
    void cancelAll();

    static const std::string& cacheKeyForURL(const std::string& url) { return url; }

    // Whether the delegate waits for the address's picture.
    bool isWaiting(const std::string& url, const ZQCWebImageManagerDelegate* delegate) const;
    // For tests: whether the address has a download running.
    bool isDownloading(const std::string& url) const;
    size_t waitingCount(const std::string& url) const;

    // ZQCWebImageDownloaderDelegate
    bool wantsPartialImages() const override { return true; }
    void imageDownloaderDidUpdatePartialImage(ZQCWebImageDownloader&, std::shared_ptr<const ui::Image>) override;
    void imageDownloaderDidFinishWithImage(ZQCWebImageDownloader&, std::shared_ptr<const ui::Image>) override;
    void imageDownloaderDidFailWithError(ZQCWebImageDownloader&, std::optional<base::Error>) override;
    void imageDownloaderCurrentProgress(ZQCWebImageDownloader&, uint64_t received, int64_t expected) override;

    ~ZQCWebImageManager() override;

private:
    friend class base::Singleton<ZQCWebImageManager>;
    ZQCWebImageManager() = default;

    struct Entry {
        uint64_t id = 0;
        std::weak_ptr<ZQCWebImageManagerDelegate> delegate;
        // Who asked, for leaving: also from a delegate's destructor, when
        // the weak reference can no longer tell.
        const ZQCWebImageManagerDelegate* delegateKey = nullptr;
        base::Value userInfo;
        SuccessBlock success;
        FailureBlock failure;
    };
    // One address's cycle: its callers, its download and the latest options.
    struct Load {
        std::vector<Entry> waiting;
        std::shared_ptr<ZQCWebImageDownloader> downloader;
        ZQCWebImageLoadOptions options;
        std::shared_ptr<ZQCWebImageCache> cache;
        // Names this cycle: answers of an earlier one are dropped.
        uint64_t generation = 0;
    };

    void imageCacheDidFindImageData(const std::string& key, const std::shared_ptr<ZQCImageData>& record,
                                    int32_t cacheType);
    void imageCacheDidNotFindImageData(const std::string& key, Load& load, const ZQCWebImageLoadOptions& options);
    void netLoadSuccess(const std::string& key, ZQCWebImageDownloader& downloader,
                        std::shared_ptr<const ui::Image> image);
    void saveCache(const std::string& key, uint64_t generation, ZQCImageData::Bytes data,
                   std::shared_ptr<const ui::Image> image);
    // Tells every waiting entry of the key in order, then ends the cycle.
    void notifyUrlDelegate(const std::string& key, bool success,
                           const std::shared_ptr<ZQCImageLoadDescription>& description);
    static void tellEntries(std::vector<Entry> entries, bool success,
                            const std::shared_ptr<ZQCImageLoadDescription>& description);
    static void tellEntry(Entry& entry, bool success, const std::shared_ptr<ZQCImageLoadDescription>& description);
    Load* loadFor(const ZQCWebImageDownloader& downloader);
    // The download performance record of a finished or failed download.
    static void logDownload(const ZQCWebImageDownloader& downloader, bool success);
    std::shared_ptr<ZQCImageLoadDescription> describe(const ZQCWebImageDownloader& downloader,
                                                      std::shared_ptr<ZQCImageData> record) const;
    std::shared_ptr<base::DispatchQueue> processingQueue();

    std::unordered_map<std::string, Load> loads_;
    uint64_t nextEntryId_ = 1;
    uint64_t nextGeneration_ = 1;
    std::shared_ptr<base::DispatchQueue> moreOprationQueue_;
};
