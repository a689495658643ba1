#pragma once

#include "platform/base/Singleton.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The measures of the last forum-API reply, shared by every client in the
// process: the next request carries them to the server once (the "m_"
// parameters) and JSON replies also send them to the monitor log. Main
// thread only, like every call. resetForTesting() starts a fresh record.
class ZQCServerAPINetworkProfiler : public base::Singleton<ZQCServerAPINetworkProfiler> {
public:
    // The path of the last answered call without its leading "/"; nothing
    // once reported.
    std::optional<std::string> api;
    // "logid" of the last JSON reply; 0 once reported.
    uint64_t logid = 0;
    // Outcome code of the last reply, the server's error number included.
    int32_t result = 0;
    // Milliseconds.
    double cost = 0;
    // Byte estimates of the last call whose HTTP request succeeded.
    uint32_t uploadBytes = 0;
    uint32_t downloadBytes = 0;
    // Milliseconds; only ever overwritten.
    double dnsCost = 0;
    double conCost = 0;
    double rspCost = 0;

private:
    friend class base::Singleton<ZQCServerAPINetworkProfiler>;
    ZQCServerAPINetworkProfiler() = default;
};
