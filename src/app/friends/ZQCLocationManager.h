#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/services/LocationManagerDelegate.h"

#include <functional>
#include <memory>
#include <optional>

// The device's position for the group discovery screens, through one stored
// completion: the latitude, the longitude and an error of kErrorDomain (both
// coordinates 0 then). Every start replaces the completion; it stays after it
// was called until the next start, so a screen that goes away starts again
// with an empty one. It asks for no permission itself. Main thread only.
class ZQCLocationManager final : public MXPSingleton<ZQCLocationManager>,
                                 public services::LocationManagerDelegate,
                                 public base::SharedRoot {
public:
    using Completion = std::function<void(double latitude, double longitude, const std::optional<base::Error>&)>;

    static constexpr const char* kErrorDomain = "LocationServiceErrorDomain";
    static constexpr const char* kMessageKey = "msg";
    // Location services off, or access refused.
    static constexpr int64_t kRefusedCode = 1;
    static constexpr double kDistanceFilterMetres = 100;

    static bool locationEnabled();

    void startLocationServiceCompletionHandle(Completion completion);
    // Calls the stored completion, when there is one.
    void locationServiceCallBackLat(double latitude, double longitude, const std::optional<base::Error>& error);

    bool isUpdating() const;
    // The platform manager, made by the first start with services on.
    const std::shared_ptr<services::LocationManager>& locManager() const { return locManager_; }

    // No completion, no manager.
    void resetForTesting();

    void didUpdateLocations(services::LocationManager& manager,
                            const std::vector<services::Location>& locations) override;
    void didFailWithError(services::LocationManager& manager, const base::Error& error) override;

private:
    friend class MXPSingleton<ZQCLocationManager>;
    ZQCLocationManager() = default;

    static base::Error makeError(int64_t code, const char* text);

    std::shared_ptr<services::LocationManager> locManager_;
    Completion locationServiceFinishedCallBack_;
};
