#pragma once

#include "app/telemetry/ZQCCdnTimeData.h"

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <memory>

// Loading images straight from CDN addresses; portraits use it when the
// server switch allows.
class ZQCCDNIPDirectConnect : public MXPSingleton<ZQCCDNIPDirectConnect> {
public:
    void setProtraitCdnSwitch(bool on) { protraitCdnSwitch_ = on; }
    bool protraitCdnSwitch() const { return protraitCdnSwitch_; }
    // How long an address that failed stays unused, as the sync hands it out.
    void setIpDisableTime(int32_t time) { ipDisableTime_ = time; }
    int32_t ipDisableTime() const { return ipDisableTime_; }
    // The slow and log thresholds of CDN picture loads.
    void setCdnImageTimeData(std::shared_ptr<ZQCCdnTimeData> data) { cdnImageTimeData_ = std::move(data); }
    const std::shared_ptr<ZQCCdnTimeData>& cdnImageTimeData() const { return cdnImageTimeData_; }

    void resetForTesting() {
        protraitCdnSwitch_ = false;
        ipDisableTime_ = 0;
        cdnImageTimeData_.reset();
    }

private:
    friend class MXPSingleton<ZQCCDNIPDirectConnect>;
    ZQCCDNIPDirectConnect() = default;

    bool protraitCdnSwitch_ = false;
    int32_t ipDisableTime_ = 0;
    std::shared_ptr<ZQCCdnTimeData> cdnImageTimeData_;
};
