#pragma once

#include "app/imtransport/ZQCIMNotifyNumStatManager.h"
#include "app/imtransport/ZQCIMRecordStrategyConfig.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The earliest and latest event time of the notices counted since the last
// pull.
class ZQCIMNotifyTimeInfo {
public:
    void setNotifyTime(const std::string& et);
    // An event time as text: numbers in decimal; empty for other kinds.
    static std::string textOf(const base::Value& et);
    void clearNotifyTime();
    std::string minTime() const;
    std::string maxTime() const;

private:
    mutable std::mutex mutex_;
    std::string min_time_;
    std::string max_time_;
};

// How the server's push notices (202006) reach the client: counted by
// network and event-time bucket while the session is online and uploaded
// with 202005, and the notices' time span added to every pull. Off until
// the synchronised "imNotifyRecordStrategy" switches it on.
class ZQCIMReliabilityMonitorManager : public MXPSingleton<ZQCIMReliabilityMonitorManager> {
public:
    // Re-reads the record strategy: on, counting starts again for the present
    // network; off, the counts and the time span are dropped.
    void resetMonitorStatus();
    // The same with the strategy object given.
    void resetMonitorStatus(const std::shared_ptr<base::Dictionary>& strategy);
    bool isMonitorOn() const { return recordStrategyConfig_.isMonitorOn(); }
    // A push notice's event time (text or number).
    void addMsgNotifyStat(const base::Value& et);
    // The pull's monitor fields for pull type `type`; nothing when the type
    // is 0 or the monitor is off.
    std::shared_ptr<base::Dictionary> getNotifyTimeDict(int32_t type) const;
    // "1" on Wi-Fi, else "2", for the counting in force.
    std::string getNetType() const;
    ZQCIMNotifyTimeInfo& notifyTimeInfo() { return notifyTimeInfo_; }
    ZQCIMNotifyNumStatManager& notifyNumStatManager() { return *notifyNumStatManager_; }
    // A reachability change to network status `status`.
    void internetAccessChanged(int32_t status);
    ZQCIMNotifyStatConfigItem getCurrentNotifyStatConfigItem(int32_t netStatus) const;

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCIMReliabilityMonitorManager>;
    ZQCIMReliabilityMonitorManager();

    void applyStrategy();
    void dropEverything();

    ZQCIMRecordStrategyConfig recordStrategyConfig_;
    std::shared_ptr<ZQCIMNotifyNumStatManager> notifyNumStatManager_;
    ZQCIMNotifyTimeInfo notifyTimeInfo_;
    std::shared_ptr<void> reachabilityToken_;
};
