/*
 * Builds the first-screen timing record of one picture and sends it to the statistics log as a
 * single query string. The two public methods differ only in the picture type they pass to
 * logFirstScreen, which asks the sampling switch before it builds anything.
 */
#include "app/telemetry/ZQCPerfResourceLogData.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerformanceHelper.h"

#include "mxp/core/MXPExtensionQuery.h"

#include "platform/base/StringFormat.h"

namespace {

// Null for any other number, the initial 0 included, so that the caller leaves "from" out of the
// record.
const char* resourceFromText(int32_t from) {
    switch (from) {
    case ZQCPerfResourceLogData::kFromMemory:
        return "memory";
    case ZQCPerfResourceLogData::kFromDisk:
        return "disk";
    case ZQCPerfResourceLogData::kFromNetwork:
        return "net";
    default:
        return nullptr;
    }
}

} // namespace

void ZQCPerfResourceLogData::logFirstScreenImage() const {
    logFirstScreen("img");
}

void ZQCPerfResourceLogData::logFirstScreenHeadImage() const {
    logFirstScreen("head");
}

void ZQCPerfResourceLogData::logFirstScreen(const char* type) const {
    if (!ZQCPerformanceHelper::sharedInstance()->shouldRecordLog())
        return;
    // A load of 0.12 seconds gets "ct" as "120.000000".
    auto pairs = base::Dictionary::create({
        {"action", "resource"},
        {"actype", type},
        {"issuccess", isScuess ? "1" : "0"},
        {"isfs", isFirstScreen ? "1" : "0"},
        // Milliseconds.
        {"ct", base::format("%lf", costTime * 1000)},
    });
    if (const char* from = resourceFromText(resurceFrom))
        pairs->set("from", from);
    ZQCNewStatisticLogService::sharedInstance()->logPerformance(MXPExtension::queryStringFromDictionary(pairs));
}
