/*
 * Groups push notices into time buckets per network and uploads the buckets as log entries, at a
 * count threshold or after a delay. A notice enters through addMsgNotifyStat, which stores it and
 * either sends at once or leaves checkTimer to arm the timer. sendStatLog moves the buckets into
 * sendingArray_, where they stay until handleMessage sees a successful answer. The mutex is
 * recursive because these methods call each other while holding it. startStat has to come first,
 * as the default configuration ignores notices.
 */
#include "app/imtransport/ZQCIMNotifyNumStatManager.h"

#include "app/imtransport/ZQCMessageCenter.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

#include <cstdlib>

int64_t ZQCIMNotifyNumStatDataSource::integerOf(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

namespace {

double now() {
    return base::Clock::current().unixTime();
}

} // namespace

void ZQCIMNotifyNumStatDataSource::saveNotifyTime(const std::string& et, int32_t netStatus) {
    const std::string net = getNetTypeString(netStatus);
    // This may create an empty list; getStatDictKey then finds no bucket and returns et itself,
    // which is appended below with count 1.
    auto& buckets = statDict_[net];
    const std::string key = getStatDictKey(et, netStatus);
    for (auto& [bucket, count] : buckets) {
        if (bucket == key) {
            count = std::to_string(static_cast<int32_t>(integerOf(count)) + 1);
            return;
        }
    }
    buckets.emplace_back(key, "1");
}

std::string ZQCIMNotifyNumStatDataSource::getStatDictKey(const std::string& et, int32_t netStatus) const {
    auto found = statDict_.find(getNetTypeString(netStatus));
    if (found == statDict_.end())
        return et;
    const int64_t time = integerOf(et);
    const int64_t width = mergeDataFrequencyItem_.getValueByNet(netStatus);
    // With width 10 and a bucket "100", a notice at 108 is 8 away and joins it, while 111 is 11
    // away and 95 is -5 away, so each opens its own bucket. Where several buckets fit, the oldest
    // made wins.
    for (const auto& [bucket, count] : found->second) {
        const int64_t distance = time - integerOf(bucket);
        if (distance >= 0 && distance <= width)
            return bucket;
    }
    return et;
}

std::vector<std::pair<std::string, std::string>>
ZQCIMNotifyNumStatDataSource::getStatDict(const std::string& net) const {
    auto found = statDict_.find(net);
    return found == statDict_.end() ? std::vector<std::pair<std::string, std::string>>{} : found->second;
}

// Counts buckets, not notices: three notices merged into one bucket add 1 towards the upload
// threshold.
size_t ZQCIMNotifyNumStatDataSource::getStatTotalCount() const {
    size_t total = 0;
    for (const auto& [net, buckets] : statDict_)
        total += buckets.size();
    return total;
}

std::vector<base::Value> ZQCIMNotifyNumStatDataSource::getStatLogData() const {
    std::vector<base::Value> entries;
    for (const auto& [net, buckets] : statDict_) {
        for (const auto& [et, count] : buckets) {
            if (count.empty())
                continue;
            entries.emplace_back(base::Dictionary::create(
                {{"et", et}, {"pushcnt", integerOf(count)}, {"net", net}, {"process_type", 1}}));
        }
    }
    return entries;
}

ZQCIMNotifyNumStatManager::~ZQCIMNotifyNumStatManager() {
    if (statTimer_)
        statTimer_->invalidate();
}

void ZQCIMNotifyNumStatManager::setMergeFrequency(const ZQCIMRecordStrategyDataItem& item) {
    std::lock_guard lock(mutex_);
    statDataSource_.setMergeDataFrequence(item);
}

void ZQCIMNotifyNumStatManager::startStat(const ZQCIMNotifyStatConfigItem& item) {
    std::lock_guard lock(mutex_);
    statConfigItem_ = item;
    checkTimer();
}

// Stops the timer only; counts and unsent entries stay for a later upload.
void ZQCIMNotifyNumStatManager::endStat() {
    std::lock_guard lock(mutex_);
    endStatLocked();
}

void ZQCIMNotifyNumStatManager::endStatLocked() {
    if (statTimer_)
        statTimer_->invalidate();
    statTimer_.reset();
    lastTimerStartTime_ = 0;
}

size_t ZQCIMNotifyNumStatManager::totalLocked() const {
    return sendingArray_.size() + statDataSource_.getStatTotalCount();
}

size_t ZQCIMNotifyNumStatManager::getStatTotalCount() const {
    std::lock_guard lock(mutex_);
    return totalLocked();
}

ZQCIMNotifyNumStatDataSource ZQCIMNotifyNumStatManager::statDataSource() const {
    std::lock_guard lock(mutex_);
    return statDataSource_;
}

size_t ZQCIMNotifyNumStatManager::sendingCount() const {
    std::lock_guard lock(mutex_);
    return sendingArray_.size();
}

std::string ZQCIMNotifyNumStatManager::getNetTypeString() const {
    std::lock_guard lock(mutex_);
    return ZQCIMNotifyNumStatDataSource::getNetTypeString(statConfigItem_.netWorkStatus);
}

void ZQCIMNotifyNumStatManager::addMsgNotifyStat(const std::string& text) {
    if (text.empty())
        return;
    std::lock_guard lock(mutex_);
    if (statConfigItem_.uploadDataNum < 0)
        return;
    statDataSource_.saveNotifyTime(text, statConfigItem_.netWorkStatus);
    // Entries left from a failed upload count too: with a threshold of 10, 7 buckets and 3 unsent
    // entries trigger a send. While an upload is out, the new notice only makes sure a timer runs.
    if (totalLocked() < static_cast<size_t>(statConfigItem_.uploadDataNum) || isInSending_)
        return checkTimer();
    sendStatLog();
    endStatLocked();
}

void ZQCIMNotifyNumStatManager::checkTimer() {
    const auto& item = statConfigItem_;
    const size_t total = totalLocked();
    if (item.uploadFileFrequency < 0) {
        if (item.uploadDataNum < 0 && total >= kMaxHeldEntries) {
            endStatLocked();
            clearAllStatDatas();
        }
        return;
    }
    if (total < 1)
        return;
    // Covers a timer that is due but has not fired: with a delay of 60 armed at 1000, a call at
    // 1060 sends now and cancels it. Otherwise a running timer is left alone, so later notices do
    // not push the upload back.
    if (!isInSending_ && lastTimerStartTime_ > 0 && now() - lastTimerStartTime_ >= item.uploadFileFrequency) {
        sendStatLog();
        endStatLocked();
        return;
    }
    if (statTimer_)
        return;
    lastTimerStartTime_ = now();
    // The weak reference keeps a pending timer from prolonging the manager's life.
    statTimer_ = base::RunLoop::main().performAfter(item.uploadFileFrequency, [weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        std::lock_guard lock(self->mutex_);
        self->statTimer_.reset();
        self->lastTimerStartTime_ = 0;
        self->sendStatLog();
    });
}

void ZQCIMNotifyNumStatManager::sendStatLog() {
    std::lock_guard lock(mutex_);
    // Nothing is added to sendingArray_ while an upload is out, so handleMessage can clear the
    // whole array on success without losing entries that were not sent. New notices wait in the
    // data source meanwhile.
    if (isInSending_)
        return;
    for (auto& entry : statDataSource_.getStatLogData())
        sendingArray_.push_back(std::move(entry));
    statDataSource_.clearAllStatDatas();
    if (sendingArray_.empty())
        return;
    auto logs = base::Array::create();
    for (const auto& entry : sendingArray_)
        logs->add(entry);
    // Set before the call, so that an answer handled during it is not overwritten by a late true.
    isInSending_ = true;
    const base::Value input(base::Dictionary::create({{"client_log", base::Value(logs)}}));
    // Not sent at all: the entries wait for the next upload.
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kUploadCommand, 0, input, base::weakFrom(*this)))
        isInSending_ = false;
}

void ZQCIMNotifyNumStatManager::handleMessage(const ZQCMessageData& answer) {
    std::lock_guard lock(mutex_);
    // Cleared on failure as well, or no further upload could start.
    isInSending_ = false;
    if (!answer.error && answer.messageType == kUploadCommand)
        sendingArray_.clear();
}

void ZQCIMNotifyNumStatManager::clearAllStatDatas() {
    std::lock_guard lock(mutex_);
    statDataSource_.clearAllStatDatas();
    sendingArray_.clear();
}
