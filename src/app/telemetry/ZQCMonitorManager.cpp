#include "app/telemetry/ZQCMonitorManager.h"

void ZQCMonitorManager::sendHttpNetLog(const HttpNetLog&) {}

void ZQCMonitorManager::sendNetLogWithItem(const std::shared_ptr<ZQCNetLogItem>&) {}
