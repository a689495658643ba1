/*
 * Keeps one shared set of addresses: adding one twice stores it once, so a single removal clears
 * it. An unset address is ignored when added or removed and reads as not retrying.
 */
#include "app/media/ZQCNetImageViewManager.h"

void ZQCNetImageViewManager::addImageViewRetryLoading(const std::optional<std::string>& url) {
    if (url)
        sharedInstance()->netImageViewRetryLoading_.insert(*url);
}

bool ZQCNetImageViewManager::isRetryLoading(const std::optional<std::string>& url) {
    return url && sharedInstance()->netImageViewRetryLoading_.contains(*url);
}

void ZQCNetImageViewManager::removeImageViewRetryLoading(const std::optional<std::string>& url) {
    if (url)
        sharedInstance()->netImageViewRetryLoading_.erase(*url);
}

void ZQCNetImageViewManager::cleanAllImageViewRetryLoadingLog() {
    sharedInstance()->netImageViewRetryLoading_.clear();
}
