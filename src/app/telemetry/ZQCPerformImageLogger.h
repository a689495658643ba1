#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>

class ZQCPerformImageLogData;

// Running totals of picture downloads and decodes: events too frequent to be
// written one by one. Main thread only.
class ZQCPerformImageLogger : public MXPSingleton<ZQCPerformImageLogger> {
public:
    struct Totals {
        int32_t num = 0;
        int32_t failNum = 0;
        // Seconds and bytes, summed over successes.
        double timeCosts = 0;
        int64_t totalSize = 0;
        bool operator==(const Totals&) const = default;
    };

    void logLoadImageFromRemote(const ZQCPerformImageLogData& record);
    void logDecodeImage(const ZQCPerformImageLogData& record);

    const Totals& downloads() const { return downloads_; }
    const Totals& decodes() const { return decodes_; }
    void resetForTesting() {
        downloads_ = {};
        decodes_ = {};
    }

private:
    friend class MXPSingleton<ZQCPerformImageLogger>;
    ZQCPerformImageLogger() = default;

    Totals downloads_;
    Totals decodes_;
};
