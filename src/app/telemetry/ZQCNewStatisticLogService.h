#pragma once

#include "mxp/core/MXPSingleton.h"
#include "platform/base/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZQCStatisticSwitchSource;

// The statistics log: events and error records waiting to be uploaded. No
// uploader exists yet, so the queue is bounded and drops its oldest records
// first. Main thread only.
class ZQCNewStatisticLogService : public MXPSingleton<ZQCNewStatisticLogService> {
public:
    // Where the applied switches are kept: a new client version starts from
    // the defaults.
    static constexpr const char* kSwitchNameSpace = "newStatisticSync_6.8.0.1";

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
    // The record id of an IM error record: the last 16 hex digits of the
    // MD5 of the MD5 of the device identifier followed by `text` (the caller
    // passes the identifier: this area sits below the device identity).
    static std::string getOMPSeqID(const std::string& text, const std::string& deviceId);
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

    // Fetches the server's switches once per call through the installed
    // source and applies the items that fit this client version; nothing
    // without a source. A kind the server turned off keeps no records.
    void syncSwitchFromServer();
    const std::shared_ptr<ZQCStatisticSwitchSource>& switchSource() const { return switchSource_; }
    void setSwitchSource(std::shared_ptr<ZQCStatisticSwitchSource> source) { switchSource_ = std::move(source); }
    // The switch reply ("data" with the "debug", "stat", "error" and
    // "performance" lists) applied and stored.
    void applySwitchReply(const base::Dictionary& reply);
    // Whether records of `kind` are written: the stored switch, or the
    // default (every kind on).
    bool isKindOpen(Kind kind) const;

    // Oldest first.
    const std::deque<Record>& records() const { return records_; }
    const std::deque<Event>& events() const { return events_; }
    // Empty queues and the switches read again; the installed source stays.
    void resetForTesting() {
        records_.clear();
        events_.clear();
        openKinds_.reset();
    }

private:
    friend class MXPSingleton<ZQCNewStatisticLogService>;
    ZQCNewStatisticLogService() = default;

    void append(Record record);

    std::shared_ptr<ZQCStatisticSwitchSource> switchSource_;
    // By Kind, read from the stored switches on first use.
    mutable std::optional<std::array<bool, 3>> openKinds_;
    std::deque<Record> records_;
    std::deque<Event> events_;
};
