/*
 * Collects memory, CPU and frame rate samples during scrolling and hands the whole set to the view
 * logger once the sample count is reached.
 */
#include "app/telemetry/ZQCPerfFluencyLogData.h"

#include "app/telemetry/ZQCPerformanceHelper.h"
#include "app/telemetry/ZQCPerformanceViewLogger.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/StringFormat.h"

void ZQCPerfFluencyLogData::sampleWithFPS(const std::optional<std::string>& fps) {
    if (sampleEnded() || !ZQCPerformanceHelper::sharedInstance()->shouldRecordLog())
        return;
    ++samplenNum;
    memoryArray.push_back(
        base::format("%d/%d", static_cast<int>(Hardware::availableMemory()), static_cast<int>(Hardware::usedMemory())));
    cpuArray.push_back(base::format("%d", Hardware::cpuUsage()));
    // Without a rate nothing is added, so this list can be shorter than the others and its indexes
    // may not match theirs.
    if (fps)
        fpsArray.push_back(*fps);
    if (samplenNum == kSampleCount)
        logFlouency();
}

void ZQCPerfFluencyLogData::logFlouency() const {
    ZQCPerformanceViewLogger::viewScrollFluencyLog(*this);
}
