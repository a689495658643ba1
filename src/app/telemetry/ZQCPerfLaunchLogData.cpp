#include "app/telemetry/ZQCPerfLaunchLogData.h"

#include "platform/base/Clock.h"

void ZQCPerfLaunchLogData::stamp(double ZQCPerfLaunchLogData::*stage) {
    (*sharedInstance()).*stage = base::Clock::current().absoluteTime();
}

void ZQCPerfLaunchLogData::resetForTesting() {
    for (auto stage : {&ZQCPerfLaunchLogData::zqcAppStartTime, &ZQCPerfLaunchLogData::logoResumeTime,
                       &ZQCPerfLaunchLogData::tabCreateBeginTime, &ZQCPerfLaunchLogData::adCreateBeginTime,
                       &ZQCPerfLaunchLogData::adCreateEndTime, &ZQCPerfLaunchLogData::adShowBeginTime,
                       &ZQCPerfLaunchLogData::adShowEndTime})
        this->*stage = 0;
}
