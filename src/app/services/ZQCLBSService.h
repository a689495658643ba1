#pragma once

#include "app/items/ZQCQueryGroupPlaceItem.h"
#include "app/request/ZQCMessageData.h"
#include "app/services/ZQCLBSServiceDelegate.h"

#include "platform/base/Notification.h"
#include "platform/base/SharedRoot.h"
#include "platform/services/Location.h"

#include <cstdint>
#include <memory>

class ZQCLocator;

// Finds out where the user is and which place and business zones lie there,
// for a new group: a position from the locator, then the place query over
// the long connection. Its progress is a small state machine reported to the
// delegate. Main thread only.
class ZQCLBSService final : public base::SharedRoot {
public:
    enum State : int32_t {
        kNotStarted = 0,
        kLocating = 1,
        // Location services off or access denied.
        kLocationRefused = 2,
        kLocationFailed = 3,
        kQueryingPlace = 4,
        kPlaceReady = 5,
        kPlaceQueryFailed = 6,
    };
    static constexpr int64_t kQueryPlaceCommand = 103010;
    // A state a "retry" can leave: the location or the place query failed.
    static constexpr bool canRetry(int32_t state) {
        return state == kPlaceQueryFailed || state == kLocationFailed || state == kLocationRefused;
    }

    // The locator is not kept alive by the service.
    static std::shared_ptr<ZQCLBSService> create(const std::shared_ptr<ZQCLocator>& locator);
    static std::shared_ptr<ZQCLBSService> create();
    ~ZQCLBSService();
    ZQCLBSService(const ZQCLBSService&) = delete;
    ZQCLBSService& operator=(const ZQCLBSService&) = delete;

    // Starts again from locating.
    void queryCurrentPlaceInfo();
    // After a failed place query repeats only the query with the kept
    // position; after a failed location starts again; otherwise nothing.
    void retryPlaceInfoQuery();

    // The answer of the place query.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    int32_t state() const { return state_; }
    bool placeInfoReady() const { return placeInfoReady_; }
    // The position the place was asked for.
    services::LocationCoordinate location() const { return location_; }
    const std::shared_ptr<ZQCQueryGroupPlaceItem>& placeInfo() const { return placeInfo_; }
    // Held weakly.
    std::shared_ptr<ZQCLBSServiceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCLBSServiceDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    explicit ZQCLBSService(std::weak_ptr<ZQCLocator> locator) : locator_(std::move(locator)) {}

    void beginLocating();
    void locatorEventHandler(const base::Notification& notification);
    void handleLocatingSuccess();
    void beginQueryingPlaceInfo();
    void setState(int32_t state);

    int32_t state_ = kNotStarted;
    bool placeInfoReady_ = false;
    services::LocationCoordinate location_;
    std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo_;
    std::weak_ptr<ZQCLBSServiceDelegate> delegate_;
    std::weak_ptr<ZQCLocator> locator_;
};
