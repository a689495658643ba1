/*
 * Stores the pages of a nearby-groups search as one record in a file-only cache and reads them
 * back. Adding a further page is a read, append and write of the whole record, so each read first
 * waits for the storage queue to finish earlier writes. The record's class and its item classes
 * are registered when the shared instance is first made, so reads should go through that instance.
 */
#include "app/imtransport/ZQCNearbyGroupListIDLCacheHelper.h"

#include "app/utils/ZQCAppVersion.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorageQueues.h"

#include "platform/base/ClassInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/StringNumbers.h"

#include <cstdio>

namespace {

constexpr int32_t kFilesOnly = kMXPCacheFileOnly;

// Six decimals, so 1700000000.25 becomes "1700000000.250000".
std::string sixDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The storage writes in the background: a read waits for the writes issued
// before it, so a page stored a moment ago is read back.
void awaitStoredWrites() {
    // The empty task does no work; returning from sync is what shows that the earlier tasks have
    // run.
    MXPStorageQueues::asyncQueue()->sync([] {});
}

} // namespace

const std::shared_ptr<ZQCNearbyGroupListIDLCacheHelper>& ZQCNearbyGroupListIDLCacheHelper::sharedInstance() {
    static const std::shared_ptr<ZQCNearbyGroupListIDLCacheHelper> instance = [] {
        // The stored record comes back by its class name.
        base::ClassRegistry::add<ZQCNearbyGroupListIDLCache, ZQCNearbyGroupListIDL, ZQCBusinessItem,
                                 ZQCNearbyGroupItem>();
        return std::make_shared<ZQCNearbyGroupListIDLCacheHelper>();
    }();
    return instance;
}

std::string ZQCNearbyGroupListIDLCacheHelper::cacheKey() {
    return std::string("nearbyGroupListIDL-") + kZQCAppVersion;
}

MXPCache& ZQCNearbyGroupListIDLCacheHelper::mxpCache() {
    if (!mxpCache_)
        mxpCache_ = std::make_shared<MXPCache>(kNameSpace, kFilesOnly);
    return *mxpCache_;
}

void ZQCNearbyGroupListIDLCacheHelper::setIDLInCache(const std::shared_ptr<ZQCNearbyGroupListIDL>& answer, double lat,
                                                     double lng, bool isNew) {
    const std::string now = sixDecimals(base::Clock::current().unixTime());
    std::shared_ptr<ZQCNearbyGroupListIDLCache> record;
    if (isNew) {
        record = std::make_shared<ZQCNearbyGroupListIDLCache>();
        record->time = now;
        record->currentLat = sixDecimals(lat);
        record->currentLng = sixDecimals(lng);
    } else {
        // lat and lng are ignored for a further page. After a first page, a second call with isNew
        // false leaves two answers in the array and keeps the first page's time and position.
        record = getIDLInCache();
        if (!record || !record->nearbyGroupArray || record->nearbyGroupArray->empty()) {
            record = std::make_shared<ZQCNearbyGroupListIDLCache>();
            record->time = now;
        }
    }
    if (answer)
        record->nearbyGroupArray->add(base::Value(answer));
    // The record is written even when answer is null, so a new search without an answer replaces
    // the old pages with an empty record.
    mxpCache().setObj(base::Value(record), cacheKey());
}

std::shared_ptr<ZQCNearbyGroupListIDLCache> ZQCNearbyGroupListIDLCacheHelper::getIDLInCache() {
    awaitStoredWrites();
    const base::Value stored = mxpCache().objectForKey(cacheKey());
    return stored.objectAs<ZQCNearbyGroupListIDLCache>();
}

bool ZQCNearbyGroupListIDLCacheHelper::isFresh(const ZQCNearbyGroupListIDLCache& record) {
    if (!record.time || record.time->empty())
        return false;
    // A record started at 1000 is fresh at 4599, with 3599 seconds gone, and stale at 4600.
    return base::Clock::current().unixTime() - base::doubleValue(*record.time) < kFreshSeconds;
}

void ZQCNearbyGroupListIDLCacheHelper::resetForTesting() {
    if (mxpCache_)
        mxpCache_->removeAll();
    // The removal must reach the storage before the cache object is dropped.
    awaitStoredWrites();
    mxpCache_.reset();
}
