/*
 * Decides when push notices are counted and keeps the time span they cover. A notice's event time
 * goes both to the counting manager and to the span, which getNotifyTimeDict reads when a pull is
 * built. Strategy resets and reachability changes restart or end the counting, with settings
 * picked for the network status at hand. Once the strategy switches the monitor off, counts and
 * span are dropped together.
 */
#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"

#include "app/network/ZQCReachabilityService.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"

#include <cstdlib>

std::string ZQCIMNotifyTimeInfo::textOf(const base::Value& et) {
    // Text passes through unchanged. A double is cut to whole seconds or units first, since
    // std::to_string on a double would add six decimals: 1700000000.9 becomes "1700000000".
    if (auto text = et.string())
        return *text;
    if (et.isInt())
        return std::to_string(et.int64Value());
    if (et.isDouble())
        return std::to_string(static_cast<int64_t>(et.doubleValue()));
    return {};
}

void ZQCIMNotifyTimeInfo::setNotifyTime(const std::string& text) {
    if (text.empty())
        return;
    std::lock_guard lock(mutex_);
    // Both ends compare as integers because text order would place "9" after "10". The first time
    // fills both ends; 120, 100 and 130 in turn leave 100 and 130.
    if (min_time_.empty() ||
        ZQCIMNotifyNumStatDataSource::integerOf(text) < ZQCIMNotifyNumStatDataSource::integerOf(min_time_))
        min_time_ = text;
    if (max_time_.empty() ||
        ZQCIMNotifyNumStatDataSource::integerOf(text) > ZQCIMNotifyNumStatDataSource::integerOf(max_time_))
        max_time_ = text;
}

void ZQCIMNotifyTimeInfo::clearNotifyTime() {
    std::lock_guard lock(mutex_);
    min_time_.clear();
    max_time_.clear();
}

std::string ZQCIMNotifyTimeInfo::minTime() const {
    std::lock_guard lock(mutex_);
    return min_time_;
}

std::string ZQCIMNotifyTimeInfo::maxTime() const {
    std::lock_guard lock(mutex_);
    return max_time_;
}

// The counting manager is built from recordStrategyConfig_, so that member must stay declared
// before notifyNumStatManager_ in the class.
ZQCIMReliabilityMonitorManager::ZQCIMReliabilityMonitorManager()
    : notifyNumStatManager_(std::make_shared<ZQCIMNotifyNumStatManager>(recordStrategyConfig_)) {
    reachabilityToken_ = base::NotificationCenter::defaultCenter().addObserver(
        net::kReachabilityChangedNotification, nullptr, [this](const base::Notification& notification) {
            // A notification whose object is not a Reachability leaves the counting as it was.
            if (auto watcher = notification.objectAs<net::Reachability>())
                internetAccessChanged(static_cast<int32_t>(watcher->currentStatus()));
        });
}

ZQCIMNotifyStatConfigItem ZQCIMReliabilityMonitorManager::getCurrentNotifyStatConfigItem(int32_t netStatus) const {
    const auto& config = recordStrategyConfig_;
    // The item is filled by position: upload frequency, upload number, merge frequency, then the
    // status they were chosen for.
    return {config.uploadFileFrequencyItem().getValueByNet(netStatus),
            config.uploadDataNumItem().getValueByNet(netStatus),
            config.mergeDataFrequencyItem().getValueByNet(netStatus), netStatus};
}

void ZQCIMReliabilityMonitorManager::resetMonitorStatus() {
    recordStrategyConfig_.resetMonitorStatus();
    applyStrategy();
}

void ZQCIMReliabilityMonitorManager::resetMonitorStatus(const std::shared_ptr<base::Dictionary>& strategy) {
    recordStrategyConfig_.resetMonitorStatus(strategy);
    applyStrategy();
}

void ZQCIMReliabilityMonitorManager::applyStrategy() {
    if (!isMonitorOn())
        return dropEverything();
    // The merge frequencies for all networks are handed over before startStat, so counting begins
    // under the new strategy.
    notifyNumStatManager_->setMergeFrequency(recordStrategyConfig_.mergeDataFrequencyItem());
    notifyNumStatManager_->startStat(
        getCurrentNotifyStatConfigItem(ZQCReachabilityService::sharedInstance()->netStatus()));
}

void ZQCIMReliabilityMonitorManager::dropEverything() {
    notifyNumStatManager_->clearAllStatDatas();
    notifyNumStatManager_->endStat();
    notifyTimeInfo_.clearNotifyTime();
}

void ZQCIMReliabilityMonitorManager::internetAccessChanged(int32_t status) {
    // Moving from one network to another starts the counting again with the new network's
    // settings. Status 0 with the monitor on only ends it: the counts and the span are not cleared
    // here.
    if (status != 0 && isMonitorOn())
        return notifyNumStatManager_->startStat(getCurrentNotifyStatConfigItem(status));
    notifyNumStatManager_->endStat();
    if (!isMonitorOn()) {
        notifyNumStatManager_->clearAllStatDatas();
        notifyTimeInfo_.clearNotifyTime();
    }
}

void ZQCIMReliabilityMonitorManager::addMsgNotifyStat(const base::Value& et) {
    if (!isMonitorOn())
        return dropEverything();
    const std::string text = ZQCIMNotifyTimeInfo::textOf(et);
    // A value that is neither text nor number gives empty text, which still reaches the counting
    // manager but leaves the span alone.
    notifyNumStatManager_->addMsgNotifyStat(text);
    notifyTimeInfo_.setNotifyTime(text);
}

std::shared_ptr<base::Dictionary> ZQCIMReliabilityMonitorManager::getNotifyTimeDict(int32_t type) const {
    if (type == 0 || !isMonitorOn())
        return nullptr;
    // Reading does not clear the span. Times 100 and 130 with type 3 give min_time "100", max_time
    // "130" and gettype "3"; before the first notice both times are "0".
    const std::string min = notifyTimeInfo_.minTime();
    const std::string max = notifyTimeInfo_.maxTime();
    return base::Dictionary::create({{"min_time", min.empty() ? "0" : min},
                                     {"max_time", max.empty() ? "0" : max},
                                     {"process_type", "1"},
                                     {"gettype", std::to_string(type)},
                                     {"net", getNetType()}});
}

std::string ZQCIMReliabilityMonitorManager::getNetType() const {
    return notifyNumStatManager_->getNetTypeString();
}

void ZQCIMReliabilityMonitorManager::resetForTesting() {
    recordStrategyConfig_ = ZQCIMRecordStrategyConfig();
    // The old manager is ended before its pointer is replaced, and the new one is built from the
    // config already set back above.
    notifyNumStatManager_->endStat();
    notifyNumStatManager_ = std::make_shared<ZQCIMNotifyNumStatManager>(recordStrategyConfig_);
    notifyTimeInfo_.clearNotifyTime();
}
