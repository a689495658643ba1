#pragma once

#include "app/imtransport/ZQCIMRecordStrategyConfig.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace base {
class Timer;
}
struct ZQCMessageData;

// The strategy values in force for one network status (0 none, 1 Wi-Fi,
// 2 mobile).
struct ZQCIMNotifyStatConfigItem {
    int32_t uploadFileFrequency = -1;
    int32_t uploadDataNum = -1;
    int32_t mergeDataFrequency = 0;
    int32_t netWorkStatus = 0;
};

// The push counts: per network text ("1" Wi-Fi, "2" any other), buckets
// keyed by the event time of their first notice, in the order they were
// made.
class ZQCIMNotifyNumStatDataSource {
public:
    void setMergeDataFrequence(const ZQCIMRecordStrategyDataItem& item) { mergeDataFrequencyItem_ = item; }
    // Counts a notice with event time `et` on the item's network.
    void saveNotifyTime(const std::string& et, int32_t netStatus);
    // The bucket `et` falls in: the first key k with 0 <= et - k <= width.
    std::string getStatDictKey(const std::string& et, int32_t netStatus) const;
    // Bucket key and count, in order, for network text `net`.
    std::vector<std::pair<std::string, std::string>> getStatDict(const std::string& net) const;
    size_t getStatTotalCount() const;
    // One 202005 log entry per bucket ("et", "pushcnt", "net", "process_type").
    std::vector<base::Value> getStatLogData() const;
    static std::string getNetTypeString(int32_t netStatus) { return netStatus == 1 ? "1" : "2"; }
    void clearAllStatDatas() { statDict_.clear(); }
    // A decimal text's value; 0 when it holds none.
    static int64_t integerOf(const std::string& text);

private:
    ZQCIMRecordStrategyDataItem mergeDataFrequencyItem_;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> statDict_;
};

// Counts the notices and uploads the buckets with 202005: at once when the
// buckets and unsent entries reach the upload number, else after the upload
// delay from the first counted notice. A failed upload keeps its entries for
// the next. Counting and its reset share one lock, so no update is lost.
class ZQCIMNotifyNumStatManager : public base::SharedRoot {
public:
    static constexpr int64_t kUploadCommand = 202005;
    // With both values negative, more than this many entries are dropped.
    static constexpr size_t kMaxHeldEntries = 100;

    explicit ZQCIMNotifyNumStatManager(const ZQCIMRecordStrategyConfig& config) : config_(config) {}
    ~ZQCIMNotifyNumStatManager();

    void setMergeFrequency(const ZQCIMRecordStrategyDataItem& item);
    void startStat(const ZQCIMNotifyStatConfigItem& item);
    void endStat();
    // A notice's event time as decimal text; empty text is ignored.
    void addMsgNotifyStat(const std::string& et);
    void sendStatLog();
    void clearAllStatDatas();
    size_t getStatTotalCount() const;
    std::string getNetTypeString() const;
    // The answer of an upload, as the message centre hands it to its asker.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& answer);
    void handleMessage(const ZQCMessageData& answer);

    const ZQCIMNotifyStatConfigItem& statConfigItem() const { return statConfigItem_; }
    bool isInSending() const { return isInSending_; }
    bool isTimerRunning() const { return static_cast<bool>(statTimer_); }
    size_t sendingCount() const;
    // A copy of the counts.
    ZQCIMNotifyNumStatDataSource statDataSource() const;

private:
    void checkTimer();
    size_t totalLocked() const;
    void endStatLocked();

    const ZQCIMRecordStrategyConfig& config_;
    ZQCIMNotifyStatConfigItem statConfigItem_;
    std::shared_ptr<base::Timer> statTimer_;
    bool isInSending_ = false;
    double lastTimerStartTime_ = 0;
    ZQCIMNotifyNumStatDataSource statDataSource_;
    std::vector<base::Value> sendingArray_;
    mutable std::recursive_mutex mutex_;
};
