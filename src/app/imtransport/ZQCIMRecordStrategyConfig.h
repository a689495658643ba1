#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>

// One value of the record strategy per network kind; only Wi-Fi (status 1)
// and "2g" (every other status) are consulted.
struct ZQCIMRecordStrategyDataItem {
    int32_t value2G = 0;
    int32_t value3G = 0;
    int32_t value4G = 0;
    int32_t valueWifi = 0;

    int32_t getValueByNet(int32_t netStatus) const { return netStatus == 1 ? valueWifi : value2G; }
};

// The synchronised "imNotifyRecordStrategy": the monitor's switch, the
// timed-upload delay, the upload threshold and the bucket width.
class ZQCIMRecordStrategyConfig {
public:
    enum Type { kUploadFileFrequency = 0, kUploadDataNum = 1, kMergeDataFrequency = 2 };

    ZQCIMRecordStrategyConfig();

    // Reads the strategy of the synchronised settings: "is_on" 1 switches on
    // and fills the three items (missing values take their defaults);
    // anything else switches off and keeps the items.
    void resetMonitorStatus();
    // The same from a strategy object.
    void resetMonitorStatus(const std::shared_ptr<base::Dictionary>& strategy);
    bool isMonitorOn() const { return isMonitorSwitchOn_; }

    const ZQCIMRecordStrategyDataItem& uploadFileFrequencyItem() const { return uploadFileFrequency_; }
    const ZQCIMRecordStrategyDataItem& uploadDataNumItem() const { return uploadDataNum_; }
    const ZQCIMRecordStrategyDataItem& mergeDataFrequencyItem() const { return mergeDataFrequency_; }

    static void setDefaultDataItemValue(ZQCIMRecordStrategyDataItem& item, Type type);
    static void setDataItemValue(const std::shared_ptr<base::Dictionary>& object, Type type,
                                 ZQCIMRecordStrategyDataItem& item);

private:
    bool isMonitorSwitchOn_ = false;
    ZQCIMRecordStrategyDataItem uploadFileFrequency_;
    ZQCIMRecordStrategyDataItem uploadDataNum_;
    ZQCIMRecordStrategyDataItem mergeDataFrequency_;
};
