#pragma once

#include "app/telemetry/ZQCCdnLogSyncItem.h"

#include "mxp/core/MXPSingleton.h"

#include <memory>

// Reports CDN picture problems under the thresholds the last settings sync
// handed out. Main thread only.
class ZQCCDNProblemUploader : public MXPSingleton<ZQCCDNProblemUploader> {
public:
    const std::shared_ptr<ZQCCdnLogSyncItem>& cdnItem() const { return cdnItem_; }
    void setCdnItem(std::shared_ptr<ZQCCdnLogSyncItem> item) { cdnItem_ = std::move(item); }

    void resetForTesting() { cdnItem_.reset(); }

private:
    friend class MXPSingleton<ZQCCDNProblemUploader>;
    ZQCCDNProblemUploader() = default;

    std::shared_ptr<ZQCCdnLogSyncItem> cdnItem_;
};
