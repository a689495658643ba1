#pragma once

#include "app/telemetry/ZQCCdnLogSyncItem.h"

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Reports CDN picture problems under the thresholds the last settings sync
// handed out; counts the slow and failed loads of CDN pictures until then.
// Main thread only.
class ZQCCDNProblemUploader : public MXPSingleton<ZQCCDNProblemUploader> {
public:
    const std::shared_ptr<ZQCCdnLogSyncItem>& cdnItem() const { return cdnItem_; }
    void setCdnItem(std::shared_ptr<ZQCCdnLogSyncItem> item) { cdnItem_ = std::move(item); }

    // One picture load of `url` that took `seconds`, or that failed with
    // `code`; addresses off the CDN are not counted.
    void receiveImageCostTime(double seconds, std::string_view url);
    void receiveCDNError(int32_t code, std::string_view url);

    // The slow-load threshold in milliseconds: the settings' own, else 3.
    int32_t getSlowTime() const { return cdnItem_ ? cdnItem_->slowTime : 3; }
    int32_t slowNum() const { return mSlowNum_; }
    // Milliseconds, summed over the slow loads.
    int32_t slowTime() const { return mSlowTime_; }
    int32_t errorNum() const { return mErrorNum_; }
    // The error codes counted, in order, joined by ",".
    const std::string& errorNumString() const { return errorNumString_; }

    void resetForTesting() {
        cdnItem_.reset();
        mSlowNum_ = mSlowTime_ = mErrorNum_ = 0;
        errorNumString_.clear();
    }

private:
    friend class MXPSingleton<ZQCCDNProblemUploader>;
    ZQCCDNProblemUploader() = default;

    std::shared_ptr<ZQCCdnLogSyncItem> cdnItem_;
    int32_t mSlowNum_ = 0;
    int32_t mSlowTime_ = 0;
    int32_t mErrorNum_ = 0;
    std::string errorNumString_;
};
