/*
 * Holds the upload delay, upload threshold and bucket width per network kind, first from a table
 * of defaults and then from the synchronised settings. Type doubles as the row index of that
 * table, so its values and the row order must change together.
 */
#include "app/imtransport/ZQCIMRecordStrategyConfig.h"

#include "app/settings/ZQCSyncSettings.h"

#include "mxp/core/MXPExtensionKeyPath.h"

namespace {

// Defaults in the order "2g", "3g", "4g", "wifi".
constexpr int32_t kDefaults[3][4] = {{60, 40, 40, 10}, {10, 10, 10, 10}, {300, 60, 60, 5}};

int32_t valueOr(const std::shared_ptr<base::Dictionary>& object, const char* key, int32_t fallback) {
    auto number = MXPExtension::numberAtPath(object, key);
    return number ? static_cast<int32_t>(number->int64Value()) : fallback;
}

} // namespace

// Filled here so that the getters return usable values before a strategy has been read.
ZQCIMRecordStrategyConfig::ZQCIMRecordStrategyConfig() {
    setDefaultDataItemValue(uploadFileFrequency_, kUploadFileFrequency);
    setDefaultDataItemValue(uploadDataNum_, kUploadDataNum);
    setDefaultDataItemValue(mergeDataFrequency_, kMergeDataFrequency);
}

void ZQCIMRecordStrategyConfig::setDefaultDataItemValue(ZQCIMRecordStrategyDataItem& item, Type type) {
    const auto& values = kDefaults[type];
    item = {values[0], values[1], values[2], values[3]};
}

void ZQCIMRecordStrategyConfig::setDataItemValue(const std::shared_ptr<base::Dictionary>& object, Type type,
                                                 ZQCIMRecordStrategyDataItem& item) {
    // Gaps are filled from the defaults, not from the item's earlier values: {"wifi": 20} for
    // kUploadFileFrequency gives 60, 40, 40 and 20, whatever the item held before.
    const auto& values = kDefaults[type];
    if (!object) {
        setDefaultDataItemValue(item, type);
        return;
    }
    item = {valueOr(object, "2g", values[0]), valueOr(object, "3g", values[1]), valueOr(object, "4g", values[2]),
            valueOr(object, "wifi", values[3])};
}

void ZQCIMRecordStrategyConfig::resetMonitorStatus() {
    // Not getInstance(): that would drop a dismiss callback a sync reply is
    // still about to run.
    const auto& settings = ZQCSyncSettings::getInstanceAndOnDismiss(nullptr);
    resetMonitorStatus(settings->syncData ? settings->syncData->imNotifyRecordStrategy : nullptr);
}

void ZQCIMRecordStrategyConfig::resetMonitorStatus(const std::shared_ptr<base::Dictionary>& strategy) {
    const auto isOn = MXPExtension::numberAtPath(strategy, "is_on");
    // A missing "is_on" counts as off, and so does a number other than 1.
    isMonitorSwitchOn_ = isOn && isOn->int64Value() == 1;
    // Returning here also keeps the lookups below, which dereference strategy, from running while
    // the switch is off.
    if (!isMonitorSwitchOn_)
        return;
    auto objectAt = [&](const char* key) {
        return strategy->lookup(key).dictionary();
    };
    setDataItemValue(objectAt("upload_file_frequency"), kUploadFileFrequency, uploadFileFrequency_);
    setDataItemValue(objectAt("upload_data_num"), kUploadDataNum, uploadDataNum_);
    setDataItemValue(objectAt("merge_data_frequency"), kMergeDataFrequency, mergeDataFrequency_);
}
