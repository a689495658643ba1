/*
 * Plain values describing one request, which the monitor manager turns into a "net_perform"
 * record; absent texts are reported as empty.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The network log of one request.
class ZQCNetLogItem {
public:
    bool isHttp = false;
    int32_t result = 0;
    int32_t cmd = 0;
    std::optional<std::string> interface;
    std::optional<std::string> errMsg;
    int32_t downSize = 0;
    double httpCost = 0;
    double socketCost = 0;
    std::optional<std::string> operationKey;
};
