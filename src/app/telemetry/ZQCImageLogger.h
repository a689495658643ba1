#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Statistics of the pictures downloaded from the network, per network type:
// downloads, failures and the summed time of the successful ones. Main
// thread only.
class ZQCImageLogger : public MXPSingleton<ZQCImageLogger> {
public:
    enum class Network { None, Wifi, Mobile };
    struct Counters {
        int64_t num = 0;
        int64_t failnum = 0;
        // Milliseconds, summed over successes.
        double time = 0;
        bool operator==(const Counters&) const = default;
    };

    // One download of `url` on the current network; `timeCost` in seconds.
    void loadFromRemote(std::string_view url, bool isSuccess, double timeCost, const std::string& reaseon,
                        const std::optional<std::string>& usedIp, int32_t downSize);

    const Counters& counters(Network network) const { return counters_[static_cast<int>(network)]; }
    void resetForTesting() {
        for (auto& counters : counters_)
            counters = {};
    }

private:
    friend class MXPSingleton<ZQCImageLogger>;
    ZQCImageLogger() = default;

    Counters counters_[3];
};
