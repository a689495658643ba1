#include "app/themes/ZQCResManager.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

#include <algorithm>

void ZQCResManager::switchToBundle(std::string name) {
    ZQCResColor::useSkin(name);
    bundleName_ = std::move(name);
    // A copy: a listener may add or remove listeners.
    const auto listeners = delegates_;
    for (const auto& weak : listeners) {
        if (auto delegate = weak.lock())
            delegate->resoureManagerDelegate();
    }
    base::NotificationCenter::defaultCenter().post(kSwitchNotification);
}

void ZQCResManager::changeStyle(const std::string& bundleName, StyleCompletion completion) {
    auto fail = [&](int64_t code) {
        if (completion)
            completion(false, base::Error(kErrorDomain, code));
    };
    if (changing_)
        return fail(kChangingError);
    if (bundleName == bundleName_)
        return fail(kSameBundleError);
    if (bundleName != kDefaultBundleName && bundleName != kNightBundleName)
        return fail(kNoSuchBundleError);
    changing_ = true;
    switchToBundle(bundleName);
    changing_ = false;
    if (completion)
        completion(true, std::nullopt);
}

void ZQCResManager::addDelegate(const std::shared_ptr<ZQCResManagerDelegate>& delegate) {
    if (!delegate)
        return;
    std::erase_if(delegates_, [](const auto& weak) { return weak.expired(); });
    const bool known = std::any_of(delegates_.begin(), delegates_.end(),
                                   [&](const auto& weak) { return weak.lock() == delegate; });
    if (!known)
        delegates_.push_back(delegate);
}

void ZQCResManager::removeDelegate(const ZQCResManagerDelegate* delegate) {
    std::erase_if(delegates_, [delegate](const auto& weak) {
        auto held = weak.lock();
        return !held || held.get() == delegate;
    });
}

void ZQCResManager::nightResStartDownloaded() {
    base::RunLoop::main().post([] {
        base::NotificationCenter::defaultCenter().post(
            kDownloadProgressNotification, nullptr,
            base::Dictionary::create({{"resDownloadStatus", kDownloadFinished}, {"progress", 1.0}}));
    });
}

void ZQCResManager::resetForTesting() {
    ZQCResColor::resetForTesting();
    bundleName_ = kDefaultBundleName;
    delegates_.clear();
    changing_ = false;
}
