#pragma once

#include "app/media/ZQCImageLoadDescription.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Singleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZQCWebImageManager;

// The shared prefetcher list screens hand the pictures around the one in
// view. It keeps the window it was given and its counts; it starts no
// download of its own. Main thread.
class ZQCWebImagePrefetcher final : public base::SharedRoot,
                                    public ZQCWebImageManagerDelegate,
                                    public base::Singleton<ZQCWebImagePrefetcher> {
public:
    static const std::shared_ptr<ZQCWebImagePrefetcher>& sharedImagePrefetcher() { return sharedInstance(); }

    uint64_t maxConcurrentDownloads() const { return maxConcurrentDownloads_; }
    void setMaxConcurrentDownloads(uint64_t count) { maxConcurrentDownloads_ = count; }
    const std::vector<std::string>& prefetchURLs() const { return prefetchURLs_; }
    // Loads nothing.
    void prefetchURLs(std::vector<std::string> urls);
    void startPrefetchingAtIndex(uint64_t index, ZQCWebImageManager& manager);
    // Forgets the window and the counts and leaves the prefetcher's loads.
    void cancelPrefetching();

    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override;
    // The diagnostic line of a round; the last finished round's is kept.
    std::string reportStatus() const;
    const std::string& lastStatus() const { return lastStatus_; }

private:
    friend class base::Singleton<ZQCWebImagePrefetcher>;
    ZQCWebImagePrefetcher() = default;

    uint64_t maxConcurrentDownloads_ = 3;
    std::vector<std::string> prefetchURLs_;
    uint64_t skippedCount_ = 0;
    uint64_t finishedCount_ = 0;
    uint64_t requestedCount_ = 0;
    double startedTime_ = 0;
    std::string lastStatus_;
};

// A list screen's window of pictures to prefetch around a position.
class ZQCImagePrefetch {
public:
    ~ZQCImagePrefetch();

    void setPrefetchList(std::vector<std::string> list) { imageList_ = std::move(list); }
    const std::vector<std::string>& imageList() const { return imageList_; }

    void startPrefetchAtIndex(int32_t index, int32_t before, int32_t after);
    void startPrefetchAtIndex(int32_t index, int32_t roundCount) {
        startPrefetchAtIndex(index, roundCount, roundCount);
    }
    // Nothing for an address that is not in the list.
    void startPrefetchAtUrl(const std::string& url, int32_t before, int32_t after);
    void startPrefetchAtUrl(const std::string& url, int32_t roundCount) {
        startPrefetchAtUrl(url, roundCount, roundCount);
    }

    // The addresses from max(0, index − before) to min(index + after, n − 1).
    static std::vector<std::string> window(const std::vector<std::string>& list, int64_t index, int64_t before,
                                           int64_t after);

private:
    std::vector<std::string> imageList_;
};
