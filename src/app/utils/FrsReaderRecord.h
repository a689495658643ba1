#pragma once

#include "mxp/core/MXPSingleton.h"

#include <optional>
#include <string>
#include <unordered_set>

// The threads opened from forum lists in this run, so lists can show their
// titles as read. Memory only: every thread is unread again after a launch.
class FrsReaderRecord : public MXPSingleton<FrsReaderRecord> {
public:
    static const std::shared_ptr<FrsReaderRecord>& sharedFrsReaderRecord() { return sharedInstance(); }

    // Nothing is ignored.
    void addToHasRead(const std::optional<std::string>& threadID);
    bool hasRead(const std::string& threadID) const { return hasRead_.contains(threadID); }

    void resetForTesting() { hasRead_.clear(); }

private:
    friend class MXPSingleton<FrsReaderRecord>;
    FrsReaderRecord() = default;

    std::unordered_set<std::string> hasRead_;
};
