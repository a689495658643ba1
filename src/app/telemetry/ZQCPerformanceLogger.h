#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

// The common path of every performance record: a fresh item of pairs, the
// network type, and the hand-over to the statistics log.
class ZQCPerformanceLogger {
public:
    // An empty record of text pairs.
    static std::shared_ptr<base::Dictionary> getLogItem();
    // "NO", "WIFI", "2G", "3G", "4G" or "OTHER".
    static std::string getNetType();
    // Hands `item` to the statistics log as a performance record of
    // `subType`, named by `subTypeString`.
    static void logItem(const std::shared_ptr<base::Dictionary>& item, int64_t subType,
                        const std::string& subTypeString);

protected:
    ZQCPerformanceLogger() = default;
};
