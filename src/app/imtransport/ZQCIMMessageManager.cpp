#include "app/imtransport/ZQCIMMessageManager.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/NSStringUtilsDevice.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/imtransport/ZQCSocketRetryService.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCIMOnlineIDL.h"
#include "app/request/ZQCMessageData.h"
#include "app/utils/NSStringUtils.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Timer.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"

namespace {

std::string sessionBadgeNumber() {
    return base::format("%ld", ui::Application::shared().applicationIconBadgeNumber());
}

} // namespace

ZQCIMMessageManager::~ZQCIMMessageManager() {
    if (observerOwner_)
        base::NotificationCenter::defaultCenter().removeObserver(observerOwner_);
}

void ZQCIMMessageManager::install() {
    ZQCIMQueueLinks links;
    links.socket = ZQCSocketService::sharedInstance();
    // Requests held back while the socket is not open start a retry.
    links.startRetry = [] {
        ZQCSocketRetryService::sharedInstance()->start();
    };
    ZQCIMManager::sharedInstance()->install(std::move(links));

    std::weak_ptr<ZQCIMMessageManager> weak = sharedInstance();
    ZQCMessageCenter::SessionLinks session;
    session.answerReturned = [weak](const std::shared_ptr<ZQCMessageData>& message) {
        if (auto self = weak.lock())
            self->dataReturnWith(message);
    };
    session.pushReturned = [weak](const std::shared_ptr<ZQCIMBaseMessageItem>& item) {
        if (auto self = weak.lock())
            self->dataReturnWith(item);
    };
    session.sendOnlineReq = [weak] {
        if (auto self = weak.lock())
            self->sendOnlineReq();
    };
    ZQCMessageCenter::sharedInstance()->installSessionLinks(std::move(session));

    if (observerOwner_)
        return;
    observerOwner_ = std::make_shared<int>(0);
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(observerOwner_, ZQCIMManager::kConnectionSuccessNotification, nullptr,
                       [this](const base::Notification&) { sendOnlineReq(); });
    center.addObserver(observerOwner_, ui::kApplicationDidBecomeActiveNotification, nullptr,
                       [this](const base::Notification&) { sendOnlineReq(); });
    center.addObserver(observerOwner_, ui::kApplicationWillResignActiveNotification, nullptr,
                       [this](const base::Notification&) { resignActiveHandle(); });
    center.addObserver(observerOwner_, ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr,
                       [this](const base::Notification&) { accountChangeHandle(); });
}

void ZQCIMMessageManager::sendOnlineReq() {
    auto ticket = ZQCAccountSettings::sharedSettings()->getUserNXUSS();
    auto info = base::Dictionary::create();
    if (ticket && !ticket->empty())
        info->set("nxuss", *ticket);
    // The queue makes the session key and puts its wrapped form here as it
    // writes the request, so the key the server learns is the one in use.
    info->set("secretKey", base::Data());
    sendOnlineReqWithInfo(info);
}

void ZQCIMMessageManager::sendOnlineReqWithInfo(const std::shared_ptr<base::Dictionary>& info) {
    if (!info)
        return;
    auto param = base::Dictionary::create();
    const std::string ticket = info->get("nxuss").stringOr();
    if (!ticket.empty()) {
        param->set("nxuss", ticket);
        param->set("unread_msg", sessionBadgeNumber());
        param->set("width", "140");
        param->set("height", "140");
    }
    param->set("secretKey", info->get("secretKey"));
    auto device = base::Dictionary::create();
    addOnlineCommonParam(*device);
    if (auto json = base::Json::write(base::Value(device)))
        param->set("device", *json);
    setOnline(false);
    ZQCMessageCenter::sharedInstance()->sendMessage(ZQCIMManager::kOnlineCommand, kOnlineModelID, base::Value(param),
                                                    std::weak_ptr<ZQCIMMessageManager>(sharedInstance()));
}

void ZQCIMMessageManager::addOnlineCommonParam(base::Dictionary& param) {
    param.set("_client_type", "1");
    param.set("_client_version", "6.8.0.1");
    if (auto imei = NSStringUtils::md5(NSStringUtils::uniqueId()))
        param.set("_phone_imei", *imei);
    param.set("pversion", "1.0.3");
    param.set("subapp_type", "ipad");
}

void ZQCIMMessageManager::sendOfflineReq() {
    auto param = base::Dictionary::create({{"unread_msg", sessionBadgeNumber()}});
    ZQCMessageCenter::sharedInstance()->sendMessage(ZQCIMManager::kOfflineCommand, 0, base::Value(param),
                                                    std::weak_ptr<ZQCIMMessageManager>(sharedInstance()));
}

void ZQCIMMessageManager::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message)
        return;
    const bool onlineAnswer = message->rspItem && message->rspItem->messageType == ZQCIMManager::kOnlineCommand;
    if (!message->error && onlineAnswer) {
        setOnline(true);
        base::NotificationCenter::defaultCenter().post(kOnlineNotificationName, message);
        ZQCSocketConnectionService::sharedInstance()->pullMsgData(message->rspItem,
                                                                  ZQCSocketConnectionService::kPullAfterOnline);
        return;
    }
    if ((message->error && onlineAnswer) || (!message->error && message->messageType == ZQCIMManager::kOfflineCommand))
        setOnline(false);
}

void ZQCIMMessageManager::dataReturnWith(const std::shared_ptr<ZQCMessageData>& message) {
    if (message && message->rspItem)
        base::NotificationCenter::defaultCenter().post(kPushMessageNotificationName, message->rspItem);
    armUploadTimer();
}

void ZQCIMMessageManager::dataReturnWith(const std::shared_ptr<ZQCIMBaseMessageItem>& item) {
    if (auto notice = std::dynamic_pointer_cast<ZQCIMNewMessageNoticeIDL>(item)) {
        // The notice's pull belongs to the connection keeper.
        if (notice->messageType == ZQCIMManager::kPushCommand) {
            if (isOnline())
                ZQCSocketConnectionService::sharedInstance()->pullMsgData(notice,
                                                                          ZQCSocketConnectionService::kPullAfterPush);
            auto& defaults = base::UserDefaults::standard();
            (void)defaults.setObject(kPushTimesKey, base::Value(defaults.integer(kPushTimesKey) + 1));
        }
    } else if (item) {
        base::NotificationCenter::defaultCenter().post(kPushMessageNotificationName, item);
    }
    armUploadTimer();
}

void ZQCIMMessageManager::armUploadTimer() {
    if (uploadTimer_)
        return;
    uploadTimer_ = base::RunLoop::main().performAfter(kUploadDelay, [weak = std::weak_ptr(sharedInstance())] {
        if (auto self = weak.lock())
            self->uploadPushTimes();
    });
}

void ZQCIMMessageManager::uploadPushTimes() {
    uploadTimer_.reset();
    if (!isOnline())
        return;
    auto& defaults = base::UserDefaults::standard();
    const int64_t pushes = defaults.integer(kPushTimesKey);
    const int64_t up = defaults.integer(ZQCIMManager::kUploadBytesKey);
    const int64_t down = defaults.integer(ZQCIMManager::kDownloadBytesKey);
    if (pushes <= 0 && up <= 0 && down <= 0)
        return;
    auto param = base::Dictionary::create({{"pusherCount", base::format("%lld", static_cast<long long>(pushes))},
                                           {"upFlowSize", base::format("%lld", static_cast<long long>(up))},
                                           {"downFlowSize", base::format("%lld", static_cast<long long>(down))}});
    // Counted again from now; the answer is not awaited.
    for (const char* key : {kPushTimesKey, ZQCIMManager::kUploadBytesKey, ZQCIMManager::kDownloadBytesKey})
        (void)defaults.setObject(key, base::Value(int64_t{0}));
    ZQCMessageCenter::sharedInstance()->sendMessage(kPusherCountCommand, 0, base::Value(param),
                                                    std::weak_ptr<ZQCIMMessageManager>(sharedInstance()));
}

void ZQCIMMessageManager::resignActiveHandle() {
    ZQCIMManager::sharedInstance()->cancelWriteQueue();
    sendOfflineReq();
}

void ZQCIMMessageManager::accountChangeHandle() {
    ZQCIMManager::sharedInstance()->cancelWriteQueue();
    ZQCSocketConnectionService::sharedInstance()->usersActiveConnection();
    setOnline(false);
}

void ZQCIMMessageManager::resetForTesting() {
    if (observerOwner_)
        base::NotificationCenter::defaultCenter().removeObserver(observerOwner_);
    observerOwner_.reset();
    if (uploadTimer_)
        uploadTimer_->invalidate();
    uploadTimer_.reset();
    setOnline(false);
}
