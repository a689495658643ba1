#pragma once

#include "mxp/core/MXPSingleton.h"
#include "platform/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The statistics log: events and error records waiting to be uploaded. No
// uploader exists yet, so the queue is bounded and drops its oldest records
// first. Main thread only.
class ZQCNewStatisticLogService : public MXPSingleton<ZQCNewStatisticLogService> {
public:
    enum class Kind { Stat, Error, Performance };
    struct Record {
        Kind kind;
        int32_t type;
        // The event key, or the query string of an error or performance
        // record.
        std::string text;
        bool operator==(const Record&) const = default;
    };
    // An event with extra parameters (the screens use type 100).
    struct Event {
        std::string key;
        int32_t type;
        std::vector<std::pair<std::string, std::string>> extraParams;
        bool operator==(const Event&) const = default;
    };
    static constexpr size_t kMaxQueuedRecords = 500;

    // A statistics event of `statType` (the models use 2).
    void logStat(const std::string& key, int32_t statType);
    // An error record of `errorType` (4 for the network and crash records).
    void logError(int32_t errorType, const std::string& text);
    // A performance record (its query string); its type is 0.
    void logPerformance(const std::string& text);
    // A performance record of `performanceType` from its pairs: adds
    // "module"="pfmonitor" and "st"=`performanceString` to `item` and keeps
    // its query string. Nothing without an item or a word.
    void logPerformance(const std::shared_ptr<base::Dictionary>& item, int64_t performanceType,
                        const std::string& performanceString);
    // An event with its extra string parameters, in the order given.
    void logStatEvent(const std::string& key, int32_t statType,
                      std::vector<std::pair<std::string, std::string>> extraParams);

    // Oldest first.
    const std::deque<Record>& records() const { return records_; }
    const std::deque<Event>& events() const { return events_; }
    void resetForTesting() {
        records_.clear();
        events_.clear();
    }

private:
    friend class MXPSingleton<ZQCNewStatisticLogService>;
    ZQCNewStatisticLogService() = default;

    void append(Record record);

    std::deque<Record> records_;
    std::deque<Event> events_;
};
