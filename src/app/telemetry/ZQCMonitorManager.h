#pragma once

#include "app/telemetry/ZQCNetLogItem.h"

#include "mxp/core/MXPSingleton.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The monitor log: network and crash records for the statistics log.
class ZQCMonitorManager : public MXPSingleton<ZQCMonitorManager> {
public:
    struct HttpNetLog {
        std::optional<std::string> api;
        uint32_t downloadBytes = 0;
        uint32_t uploadBytes = 0;
        uint64_t logID = 0;
        std::optional<std::string> operationKey;
        double timeCost = 0;
        double dnsCost = 0;
        double conCost = 0;
        double rspCost = 0;
        int32_t result = 0;
        uint32_t retry = 0;
        std::optional<std::string> sid;
    };

    // Drops the record when the path, the operation key or the sid is missing.
    void sendHttpNetLog(const HttpNetLog& log);
    void sendNetLogWithItem(const std::shared_ptr<ZQCNetLogItem>& item);
    // Counts a crash whose report was sent; the digest itself is not kept.
    void sendCrashLog(const std::optional<std::string>& digest);
    // A picture view's report (`reportInfos` of ZQCImgPerformReportItem):
    // adds "module" and "net" to the caller's dictionary and sends it. An
    // immutable dictionary or none is ignored.
    void sendImageLogWithInfo(const std::shared_ptr<base::Dictionary>& info);
    // A push message the client handled (module "msg"). Nothing when the
    // message id, the stat or the link is missing.
    void sendApnsLog(const std::optional<std::string>& messageId, int64_t opType,
                     const std::optional<std::string>& stat, const std::optional<std::string>& link);

private:
    friend class MXPSingleton<ZQCMonitorManager>;
    ZQCMonitorManager() = default;
};
