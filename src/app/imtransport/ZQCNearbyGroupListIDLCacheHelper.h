#pragma once

#include "app/imtransport/ZQCNearbyGroupListIDLCache.h"
#include "app/items/ZQCNearbyGroupItems.h"

#include "platform/base/Object.h"

#include <memory>
#include <string>

class MXPCache;

// Keeps the pages of the last nearby-groups search (103009) in the file
// storage of its own cache namespace, one record per application version
// shared by every account on the device. Main thread.
class ZQCNearbyGroupListIDLCacheHelper : public base::Object {
public:
    static constexpr const char* kNameSpace = "ZQCNearbyGroupListIDLCacheHelper";
    // A record this old or older is searched again.
    static constexpr double kFreshSeconds = 3600;

    static const std::shared_ptr<ZQCNearbyGroupListIDLCacheHelper>& sharedInstance();
    // "nearbyGroupListIDL-" and the application's version.
    static std::string cacheKey();

    // A new search (isNew) starts the record with the time and position;
    // a further page joins the stored record, or starts one without a
    // position when none is stored. A missing answer adds nothing.
    void setIDLInCache(const std::shared_ptr<ZQCNearbyGroupListIDL>& answer, double lat, double lng, bool isNew);
    // The stored record, or none.
    std::shared_ptr<ZQCNearbyGroupListIDLCache> getIDLInCache();
    // Whether the screen shows `record` rather than searching again: a
    // record started less than an hour ago.
    static bool isFresh(const ZQCNearbyGroupListIDLCache& record);

    MXPCache& mxpCache();

    void resetForTesting();

    BASE_OBJECT(ZQCNearbyGroupListIDLCacheHelper, base::Object)

private:
    std::shared_ptr<MXPCache> mxpCache_;
};
