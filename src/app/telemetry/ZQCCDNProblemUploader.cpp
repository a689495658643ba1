/*
 * Keeps running totals of slow and failed loads for addresses that pass the CDN check, with the
 * slow limit read from the settings item at each call.
 */
#include "app/telemetry/ZQCCDNProblemUploader.h"

#include "app/telemetry/ZQCDNImageHelper.h"

#include "platform/base/StringFormat.h"

void ZQCCDNProblemUploader::receiveImageCostTime(double seconds, std::string_view url) {
    if (!ZQCDNImageHelper::isCdnDomain(url))
        return;
    const double ms = seconds * 1000;
    // A load that takes exactly the threshold counts as slow.
    if (ms < getSlowTime())
        return;
    ++mSlowNum_;
    // The fraction is cut at each addition: 10 plus 4.7 is kept as 14.
    mSlowTime_ = static_cast<int32_t>(mSlowTime_ + ms);
}

void ZQCCDNProblemUploader::receiveCDNError(int32_t code, std::string_view url) {
    if (!ZQCDNImageHelper::isCdnDomain(url))
        return;
    ++mErrorNum_;
    if (!errorNumString_.empty())
        errorNumString_ += ',';
    errorNumString_ += base::format("%d", code);
}
