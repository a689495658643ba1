/*
 * Cuts a window of addresses out of a list and hands it to the one shared prefetcher. A
 * ZQCImagePrefetch holds the list, works out the window around an index or address, cancels what
 * the prefetcher had and then gives it the new addresses. The prefetcher's state is shared by all
 * such lists, so the latest window replaces the one before it.
 */
#include "app/media/ZQCImagePrefetch.h"

#include "app/media/ZQCWebImageManager.h"

#include "platform/base/Clock.h"
#include "platform/base/StringFormat.h"

#include <algorithm>

void ZQCWebImagePrefetcher::prefetchURLs(std::vector<std::string> urls) {
    prefetchURLs_ = std::move(urls);
}

void ZQCWebImagePrefetcher::startPrefetchingAtIndex(uint64_t, ZQCWebImageManager&) {
}

void ZQCWebImagePrefetcher::cancelPrefetching() {
    prefetchURLs_.clear();
    skippedCount_ = finishedCount_ = requestedCount_ = 0;
    ZQCWebImageManager::sharedInstance()->cancelLoad(this);
}

void ZQCWebImagePrefetcher::loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>&) {
    ++finishedCount_;
    if (!success)
        ++skippedCount_;
    if (requestedCount_ < prefetchURLs_.size())
        startPrefetchingAtIndex(requestedCount_, *ZQCWebImageManager::sharedInstance());
    else if (finishedCount_ == requestedCount_)
        lastStatus_ = reportStatus();
}

std::string ZQCWebImagePrefetcher::reportStatus() const {
    const auto total = static_cast<unsigned long>(prefetchURLs_.size());
    return base::format("Finished prefetching (%lu successful, %lu skipped, timeElasped %.2f)",
                        total - static_cast<unsigned long>(skippedCount_), static_cast<unsigned long>(skippedCount_),
                        base::Clock::current().absoluteTime() - startedTime_);
}

ZQCImagePrefetch::~ZQCImagePrefetch() {
    // Clears the shared prefetcher, whichever list its present window came from.
    ZQCWebImagePrefetcher::sharedImagePrefetcher()->cancelPrefetching();
}

std::vector<std::string> ZQCImagePrefetch::window(const std::vector<std::string>& list, int64_t index, int64_t before,
                                                  int64_t after) {
    // Both ends are clamped in signed 64-bit arithmetic. With 10 addresses, index 1, before 3 and
    // after 2 give first 0 and last 3, so four addresses. An empty list gives last -1, and index
    // 12 with before 1 gives first 11 and last 9; both return an empty window.
    const int64_t first = std::max<int64_t>(0, index - before);
    const int64_t last = std::min<int64_t>(index + after, static_cast<int64_t>(list.size()) - 1);
    if (last < first)
        return {};
    return {list.begin() + first, list.begin() + last + 1};
}

void ZQCImagePrefetch::startPrefetchAtIndex(int32_t index, int32_t before, int32_t after) {
    auto prefetcher = ZQCWebImagePrefetcher::sharedImagePrefetcher();
    auto urls = window(imageList_, index, before, after);
    // Must come before the new window is set, because cancelling empties the prefetcher's
    // addresses.
    prefetcher->cancelPrefetching();
    prefetcher->prefetchURLs(std::move(urls));
}

void ZQCImagePrefetch::startPrefetchAtUrl(const std::string& url, int32_t before, int32_t after) {
    // If an address is in the list twice, the window is placed around its first position.
    auto it = std::find(imageList_.begin(), imageList_.end(), url);
    if (it != imageList_.end())
        startPrefetchAtIndex(static_cast<int32_t>(it - imageList_.begin()), before, after);
}
