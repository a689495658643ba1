#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>

// The process-wide view of the network: status 0 none, 1 Wi-Fi, 2 mobile,
// and the detailed type 0 none, 1 Wi-Fi, 2 other, 3 2G, 4 3G, 5 4G.
class ZQCReachabilityService : public MXPSingleton<ZQCReachabilityService> {
public:
    int32_t netStatus() const { return netStatus_; }
    int32_t lastNetStatus() const { return lastNetStatus_; }
    int32_t detailNetType() const { return detailNetType_; }
    bool isReachable() const { return netStatus_ != 0; }

private:
    friend class MXPSingleton<ZQCReachabilityService>;
    ZQCReachabilityService() = default;

    int32_t netStatus_ = 2;
    int32_t lastNetStatus_ = 2;
    int32_t detailNetType_ = 2;
};
