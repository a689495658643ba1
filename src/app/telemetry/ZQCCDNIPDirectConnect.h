#pragma once

#include "app/telemetry/ZQCCdnTimeData.h"

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // The measured CDN server addresses, fastest first, as the speed test
    // hands them over.
    void setAvailableIps(std::vector<std::string> ips) { availableIps_ = std::move(ips); }
    // The server address to connect to instead of the address's host: the
    // fastest measured one, for addresses that may use one; else nothing.
    std::optional<std::string> getAvailableIpWithPos(int32_t pos, std::string_view url) const;
    // One picture load's outcome: a server address that failed goes to the
    // back of the ranking.
    void result(std::string_view url, const std::optional<std::string>& usedIp, bool isSuccess, double cost);

    void resetForTesting() {
        availableIps_.clear();
        protraitCdnSwitch_ = false;
        ipDisableTime_ = 0;
        cdnImageTimeData_.reset();
    }

private:
    friend class MXPSingleton<ZQCCDNIPDirectConnect>;
    ZQCCDNIPDirectConnect() = default;

    std::vector<std::string> availableIps_;
    bool protraitCdnSwitch_ = false;
    int32_t ipDisableTime_ = 0;
    std::shared_ptr<ZQCCdnTimeData> cdnImageTimeData_;
};
