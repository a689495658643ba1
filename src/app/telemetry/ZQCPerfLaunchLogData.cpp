/*
 * Turns the time stamps taken during start-up into one launch record and hands it to the
 * performance logger. Stages are written through member pointers into the shared instance, and
 * logLaunchTime later subtracts pairs of them, so the stamps it uses have to be taken before it
 * runs. Two flags split the outcome: one closes the door at the first attempt, the other is set
 * only once a record has been handed over.
 */
#include "app/telemetry/ZQCPerfLaunchLogData.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCPerfLogData.h"
#include "app/telemetry/ZQCPerformanceHelper.h"
#include "app/telemetry/ZQCPerformanceLogger.h"
#include "app/utils/ZQCAppVersion.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/Clock.h"
#include "platform/base/StringFormat.h"

namespace {

// The format prints six decimals, so 0.25 seconds becomes "250.000000".
std::string launchMilliseconds(double seconds) {
    return base::format("%lf", seconds * 1000);
}

} // namespace

// The pointer to member picks the field, so one function serves each stage; stamping a stage again
// overwrites its earlier time.
void ZQCPerfLaunchLogData::stamp(double ZQCPerfLaunchLogData::*stage) {
    (*sharedInstance()).*stage = base::Clock::current().absoluteTime();
}

bool ZQCPerfLaunchLogData::checkIsNewVersion() {
    const auto& config = ZQCSyncSettings::getInstance()->configInfo;
    return !config || config->isFristLaunch != kZQCAppVersion;
}

void ZQCPerfLaunchLogData::logLaunchTime() {
    if (attempted_)
        return;
    // Whatever happens now, the launch is not logged again in this process.
    attempted_ = true;
    if (!ZQCPerformanceHelper::sharedInstance()->shouldRecordLog() || !ZQCAccountSettings::checkLogin())
        return;
    const double now = base::Clock::current().absoluteTime();
    const auto memory = base::format("(%d/%d)", static_cast<int>(Hardware::availableMemory()),
                                     static_cast<int>(Hardware::usedMemory()));
    auto item = ZQCPerformanceLogger::getLogItem();
    item->set("logores", launchMilliseconds(logoResumeTime - zqcAppStartTime));
    // All four advert stamps must be set, because a stage not reached is 0 and subtracting it
    // would give decades instead of a cost. An advert that was created but not shown is therefore
    // logged as "hasad" 0 without either time.
    if (adCreateBeginTime > 0 && adCreateEndTime > 0 && adShowBeginTime > 0 && adShowEndTime > 0) {
        item->set("adc", launchMilliseconds(adCreateEndTime - adCreateBeginTime));
        item->set("adshow", launchMilliseconds(adShowEndTime - adShowBeginTime));
        item->set("hasad", "1");
    } else {
        item->set("hasad", "0");
    }
    item->set("tabc", launchMilliseconds(tabCreateEndTime - tabCreateBeginTime));
    item->set("costt", launchMilliseconds(now - zqcAppStartTime));
    item->set("newinst", base::format("%d", checkIsNewVersion() ? 1 : 0));
    item->set("memp", memory);
    ZQCPerformanceLogger::logItem(item, ZQCPerfLogData::kSubTypeLaunch, "startt");
    logged_ = true;
}

void ZQCPerfLaunchLogData::resetForTesting() {
    // The stages are listed by hand, so a new stage field has to be added here too.
    for (auto stage : {&ZQCPerfLaunchLogData::zqcAppStartTime, &ZQCPerfLaunchLogData::logoResumeTime,
                       &ZQCPerfLaunchLogData::tabCreateBeginTime, &ZQCPerfLaunchLogData::adCreateBeginTime,
                       &ZQCPerfLaunchLogData::adCreateEndTime, &ZQCPerfLaunchLogData::adShowBeginTime,
                       &ZQCPerfLaunchLogData::adShowEndTime, &ZQCPerfLaunchLogData::tabCreateEndTime})
        this->*stage = 0;
    logged_ = false;
    attempted_ = false;
}
