/*
 * Keeps the name of the current skin, reads it from the stored configuration on first use and
 * announces changes to it. changeStyle is the checked path: it stores the choice, raises
 * switching_, then queues one block per listener and a last one for finishSwitch. The order that
 * listeners see rests on the main queue running blocks in the order they were queued.
 * switchToBundle changes the name in memory and posts the notification, without checks, storing or
 * listener calls.
 */
#include "app/themes/ZQCResManager.h"

#include "app/themes/ZQCResManagerDelegate.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"

#include <algorithm>

const std::string& ZQCResManager::bundleName() const {
    if (!bundleName_) {
        // A stored "NightRes.bundle" names the bundle NightRes.
        auto stored = MXPConfig(kConfigNameSpace).stringForKey(kCacheKey).value_or(kDefaultBundleName);
        if (auto dot = stored.find(".bundle"); dot != std::string::npos)
            stored.erase(dot);
        // A stored name that is neither of the two bundles reads as the day skin; the stored value
        // itself is left alone.
        bundleName_ = hasBundle(stored) ? stored : kDefaultBundleName;
    }
    return *bundleName_;
}

bool ZQCResManager::hasBundle(const std::string& name) {
    return name == kDefaultBundleName || name == kNightBundleName;
}

void ZQCResManager::switchToBundle(std::string name) {
    bundleName_ = std::move(name);
    base::NotificationCenter::defaultCenter().post(kSwitchNotification);
}

void ZQCResManager::changeStyle(const std::string& name, Completion completion) {
    auto refuse = [&completion](SwitchError code) {
        if (completion)
            completion(false, base::Error(kErrorDomain, code));
    };
    // Tested first, so during a switch even a request for the current bundle is refused with
    // kSwitching.
    if (switching_)
        return refuse(kSwitching);
    if (name.empty())
        return refuse(kNoSuchBundle);
    if (name == bundleName())
        return refuse(kSameBundle);
    if (!hasBundle(name))
        return refuse(kNoSuchBundle);
    bundleName_ = name;
    MXPConfig config(kConfigNameSpace);
    // The day skin is stored as the absence of the key, which bundleName() reads back as the
    // default.
    if (name == kDefaultBundleName)
        config.removeObjectForKey(kCacheKey);
    else
        (void)config.setObject(base::Value(name), kCacheKey);
    switching_ = true;
    // Every listener hears the switch, in order, before the notification.
    auto listeners = delegates_;
    // Each block holds its listener weakly, so one destroyed before its turn is skipped and not
    // kept alive.
    for (const auto& listener : listeners) {
        base::DispatchQueue::main()->async([listener] {
            if (auto target = listener.lock())
                target->resoureManagerDelegate();
        });
    }
    // The switch runs until the notification is out: a second one before
    // it would reach the listeners out of order.
    base::DispatchQueue::main()->async(
        [completion = std::move(completion)]() mutable { sharedInstance()->finishSwitch(std::move(completion)); });
}

void ZQCResManager::finishSwitch(Completion completion) {
    // Lowered before the post and the completion, so either of them may start the next changeStyle
    // without being refused.
    switching_ = false;
    base::NotificationCenter::defaultCenter().post(kSwitchNotification);
    if (completion)
        completion(true, std::nullopt);
}

void ZQCResManager::addDelegate(const std::shared_ptr<ZQCResManagerDelegate>& delegate) {
    if (!delegate)
        return;
    std::erase_if(delegates_, [](const auto& held) { return held.expired(); });
    for (const auto& held : delegates_) {
        if (held.lock() == delegate)
            return;
    }
    delegates_.push_back(delegate);
}

void ZQCResManager::removeDelegate(const ZQCResManagerDelegate* delegate) {
    // Matches by address and drops expired entries in the same pass.
    std::erase_if(delegates_, [delegate](const auto& held) {
        auto target = held.lock();
        return !target || target.get() == delegate;
    });
}

void ZQCResManager::nightResStartDownloaded() {
    base::DispatchQueue::main()->async([] {
        base::NotificationCenter::defaultCenter().post(
            kDownloadProgressNotification, nullptr,
            base::Dictionary::create({{"resDownloadStatus", kDownloadFinished}, {"progress", 1.0}}));
    });
}

void ZQCResManager::resetForTesting() {
    // Read again from the present app home's choice at the next use.
    bundleName_.reset();
    switching_ = false;
    delegates_.clear();
}
