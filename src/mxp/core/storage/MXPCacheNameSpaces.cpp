#include "mxp/core/storage/MXPCache.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPStorage.h"
#include "mxp/core/storage/MXPStorageMemoryInner.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/base/NotificationCenter.h"

#include <mutex>

namespace {

// Guards the read-modify-write of the namespace list.
std::mutex& listMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

MXPConfig listConfig() {
    return MXPConfig(MXPCache::kAllNameSpacesKey);
}

void storeList(const std::shared_ptr<base::Array>& list) {
    if (auto status = listConfig().setObject(list, MXPCache::kAllNameSpacesKey); !status.ok())
        MXP_WARNING(-1, "cache namespace list not saved: %@", status.error().localizedDescription());
}

struct Observation {
    std::mutex mutex;
    std::shared_ptr<base::ObserverToken> background;
    std::shared_ptr<base::ObserverToken> memoryWarning;
};

Observation& observation() {
    static auto* shared = new Observation;
    return *shared;
}

std::shared_ptr<base::ObserverToken> observeBackground() {
    return base::NotificationCenter::defaultCenter().addObserver(
        ui::kApplicationDidEnterBackgroundNotification, nullptr,
        [](const base::Notification&) { MXPCache::cleanBackground(); });
}

std::mutex sharedMutex;
std::shared_ptr<MXPCache> shared;

} // namespace

void MXPCache::observeApplicationEvents() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& state = observation();
        std::lock_guard lock(state.mutex);
        state.background = observeBackground();
        state.memoryWarning = base::NotificationCenter::defaultCenter().addObserver(
            ui::kApplicationDidReceiveMemoryWarningNotification, nullptr, [](const base::Notification&) { clearMemory(); });
    });
}

std::shared_ptr<MXPCache> MXPCache::sharedCache() {
    std::lock_guard lock(sharedMutex);
    if (!shared)
        shared = std::make_shared<MXPCache>("default_cache", kMXPCacheMemoryAndFile);
    return shared;
}

void MXPCache::resetSharedCacheForTesting() {
    std::lock_guard lock(sharedMutex);
    shared.reset();
}

void MXPCache::clearMemory() {
    MXPStorageMemoryInner::cleanAllMemory();
}

void MXPCache::cleanBackground() {
    clearMemory();
    cleanFileCache();
}

std::shared_ptr<base::Array> MXPCache::allNameSpaces() {
    auto list = listConfig().arrayForKey(kAllNameSpacesKey);
    return list ? list : base::Array::create();
}

void MXPCache::cleanFileCache() {
    std::lock_guard lock(listMutex());
    auto list = allNameSpaces();
    auto kept = base::Array::create();
    for (const auto& item : *list) {
        const auto* nameSpace = item.string();
        if (!nameSpace)
            continue;
        auto record = MXPConfig(*nameSpace).dictionaryForKey(kConfigKey);
        if (!record)
            continue;
        // A record without an expiry was written by a memory-only cache over
        // a namespace that may hold another cache's files: leave them be.
        auto expire = record->get(kDiskExpiredTimeKey);
        if (expire.isNumber())
            MXPStorage::cleanExpiredFiles(*nameSpace, kMXPStorageTypeFile, expire.doubleValue());
        kept->add(item);
    }
    storeList(kept);
}

void MXPCache::removeAllNameSpaces() {
    observeApplicationEvents();
    auto& state = observation();
    {
        std::lock_guard lock(state.mutex);
        state.background.reset();
    }
    {
        std::lock_guard lock(listMutex());
        auto list = allNameSpaces();
        for (const auto& item : *list) {
            if (const auto* nameSpace = item.string())
                (void)MXPStorage::cleanNameSpace(*nameSpace, kMXPStorageTypeFile);
        }
        storeList(base::Array::create());
    }
    std::lock_guard lock(state.mutex);
    state.background = observeBackground();
}

void MXPCache::removeNameSpace(const std::string& nameSpace) {
    std::lock_guard lock(listMutex());
    (void)MXPStorage::cleanNameSpace(nameSpace, kMXPStorageTypeFile);
    auto list = allNameSpaces();
    auto kept = base::Array::create();
    for (const auto& item : *list) {
        if (!item.string() || *item.string() != nameSpace)
            kept->add(item);
    }
    storeList(kept);
}

void MXPCache::addNameSpaceToAllCache(const std::string& nameSpace) {
    std::lock_guard lock(listMutex());
    auto list = allNameSpaces();
    for (const auto& item : *list) {
        if (item.string() && *item.string() == nameSpace)
            return;
    }
    list->add(nameSpace);
    storeList(list);
}
