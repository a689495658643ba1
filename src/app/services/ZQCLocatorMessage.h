#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/services/Location.h"

#include <cstdint>
#include <optional>
#include <string>

// What the locator announces after every fix, failure or refusal.
class ZQCLocatorMessage : public base::Object {
public:
    enum EventType : int32_t {
        kLocated = 0,
        // A fix whose accuracy is unknown (negative): unusable.
        kInaccurateFix = 1,
        // Location services off, or access denied.
        kRefused = 2,
        kNetworkError = 3,
        kFailed = 4,
    };

    int32_t eventType = kLocated;
    // Only with kLocated; the position is zero and the text nothing otherwise.
    bool locationAvailable = false;
    services::LocationCoordinate location;
    std::optional<std::string> locationString;

    BASE_OBJECT(ZQCLocatorMessage, base::Object, eventType, locationAvailable, locationString)
};
