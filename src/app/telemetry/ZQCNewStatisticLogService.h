#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

// The statistics log: events and error records waiting to be uploaded. No
// uploader exists yet, so the queue is bounded and drops its oldest records
// first. Main thread only.
class ZQCNewStatisticLogService : public MXPSingleton<ZQCNewStatisticLogService> {
public:
    enum class Kind { Stat, Error };
    struct Record {
        Kind kind;
        int32_t type;
        // The event key, or the query string of an error record.
        std::string text;
        bool operator==(const Record&) const = default;
    };
    static constexpr size_t kMaxQueuedRecords = 500;

    // A statistics event of `statType` (the models use 2).
    void logStat(const std::string& key, int32_t statType);
    // An error record of `errorType` (4 for the network and crash records).
    void logError(int32_t errorType, const std::string& text);

    // Oldest first.
    const std::deque<Record>& records() const { return records_; }
    void resetForTesting() { records_.clear(); }

private:
    friend class MXPSingleton<ZQCNewStatisticLogService>;
    ZQCNewStatisticLogService() = default;

    void append(Record record);

    std::deque<Record> records_;
};
