#include "app/imtransport/ZQCSocketConnectionService.h"

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/request/ZQCMessageData.h"

ZQCSocketConnectionService::~ZQCSocketConnectionService() = default;

void ZQCSocketConnectionService::install(ZQCSocketConnectionLinks links) {
    links_ = std::move(links);
}

void ZQCSocketConnectionService::usersActiveConnection() {}

void ZQCSocketConnectionService::pullMsgData(const std::shared_ptr<ZQCIMBaseMessageItem>&, int32_t) {}

void ZQCSocketConnectionService::startRetry() {}

int32_t ZQCSocketConnectionService::socketState() const {
    return links_.socketState ? links_.socketState() : 0;
}

void ZQCSocketConnectionService::sendHeartbeatProbe() {}

void ZQCSocketConnectionService::handleMessage(const std::shared_ptr<ZQCMessageData>&) {}

void ZQCSocketConnectionService::handleIMDBResult(const base::Value&, const std::shared_ptr<base::Dictionary>&) {}

void ZQCSocketConnectionService::ZQCSocketDidOpen(const std::shared_ptr<ZQCSocket>&) {}

void ZQCSocketConnectionService::ZQCSocketDidFailWithError(const std::shared_ptr<ZQCSocket>&, const base::Error&) {}

void ZQCSocketConnectionService::ZQCSocketDidClose(const std::shared_ptr<ZQCSocket>&, int64_t, const std::string&,
                                                   bool) {}

void ZQCSocketConnectionService::connection() {}

void ZQCSocketConnectionService::closeConnection() {}

double ZQCSocketConnectionService::pullInterval() {
    return kDefaultPullInterval;
}

void ZQCSocketConnectionService::resetForTesting() {}

void ZQCSocketConnectionService::reconnection() {}
void ZQCSocketConnectionService::hbFinished() {}
void ZQCSocketConnectionService::startHB() {}
void ZQCSocketConnectionService::watchdogTick() {}
void ZQCSocketConnectionService::reachabilityChanged(const base::Notification&) {}
void ZQCSocketConnectionService::startHeartbeatTimer() {}
void ZQCSocketConnectionService::startPullTimer() {}
void ZQCSocketConnectionService::destroyTimers() {}
