/*
 * Runs the IM session on top of the request queue: it signs on, reacts to answers and pushes,
 * signs off and uploads traffic counts. install has to run first, as it connects the queue, the
 * message centre and the notifications to the handlers here. A new connection or an activated
 * application sends the online request; its answer reaches handleMessage, which marks the session
 * online and starts the first pull. Later pushes start further pulls only while that mark is set.
 * Returned answers and pushes also arm a single delayed upload of the counters.
 */
#include "app/imtransport/ZQCIMMessageManager.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/NSStringUtilsDevice.h"
#include "app/imtransport/ZQCIMCommonModel.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCIMOnlineIDL.h"
#include "app/request/ZQCMessageData.h"
#include "app/request/ZQCRequestFacts.h"
#include "app/telemetry/ZQCSmallFlowStrategy.h"
#include "app/utils/NSStringUtils.h"

#include "mxp/ui/Resolutions.h"

#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Timer.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"

namespace {

std::string sessionBadgeNumber() {
    return base::format("%ld", ui::Application::shared().applicationIconBadgeNumber());
}

} // namespace

// The observers capture a plain this, so they must be gone before the object is.
ZQCIMMessageManager::~ZQCIMMessageManager() {
    if (observerOwner_)
        base::NotificationCenter::defaultCenter().removeObserver(observerOwner_);
}

// May be called again: the queue links and session links are then replaced, while the notification
// observers are added only the first time.
void ZQCIMMessageManager::install() {
    ZQCIMOnlineModel::registerModel();
    ZQCHeartbeatModel::registerModel();
    ZQCIMCommonModel::registerModel();
    ZQCIMQueueLinks links;
    links.socket = ZQCSocketService::sharedInstance();
    ZQCIMManager::sharedInstance()->install(std::move(links));

    // The message centre keeps these callbacks, so they hold a weak pointer: they neither keep
    // this object alive nor call it after it is gone.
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

    // A second set of observers would send two online requests for each connection.
    if (observerOwner_)
        return;
    // A bare token: its value is unused, and only its identity matters when the observers are
    // removed.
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

// Reads the ticket anew on each call, so after an account change the next online request carries
// the current one. Without a ticket the request still goes out, but without nxuss.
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
    // The badge number and the sizes go along only with a ticket; a request without one carries
    // just the key, the device text and perhaps pub_env.
    if (!ticket.empty()) {
        param->set("nxuss", ticket);
        param->set("unread_msg", sessionBadgeNumber());
        param->set("width", "140");
        param->set("height", "140");
    }
    param->set("secretKey", info->get("secretKey"));
    if (ZQCSmallFlowStrategy::sharedInstance()->isGoSmallFlowStrategy())
        param->set("pub_env", "3");
    auto device = base::Dictionary::create();
    addOnlineCommonParam(*device);
    // The device facts travel as one JSON string inside the parameters, not as a nested
    // dictionary. If they cannot be written as JSON, the field is left out.
    if (auto json = base::Json::write(base::Value(device)))
        param->set("device", *json);
    // Offline from here until handleMessage sees a good answer, also when the session was online
    // before. A request that times out therefore needs no reset of its own.
    setOnline(false);
    // The request gets this object only as a weak responder, so a waiting request does not keep it
    // alive.
    ZQCMessageCenter::sharedInstance()->sendMessage(ZQCIMManager::kOnlineCommand, kOnlineModelID, base::Value(param),
                                                    std::weak_ptr<ZQCIMMessageManager>(sharedInstance()));
}

// Describes the device for the online request. Facts that are unknown are left out instead of
// being sent as empty text.
void ZQCIMMessageManager::addOnlineCommonParam(base::Dictionary& param) const {
    const ZQCRequestFacts facts = ZQCRequestFacts::gather();
    auto setIfPresent = [&param](const char* key, const std::optional<std::string>& value) {
        if (value)
            param.set(key, *value);
    };
    param.set("_client_type", "1");
    param.set("_client_version", "6.8.0.1");
    setIfPresent("_os_version", facts.osVersion);
    setIfPresent("brand", facts.brand);
    setIfPresent("brand_type", facts.brandType);
    setIfPresent("from", facts.channelId);
    setIfPresent("net_type", facts.netType);
    // The MD5 of the device identifier, not the identifier itself; sendHead in the queue falls
    // back to the same value for cuid.
    setIfPresent("_phone_imei", NSStringUtils::md5(NSStringUtils::uniqueId()));
    param.set("pversion", "1.0.3");
    const ui::Size screen = Resolutions::resolutionIphoneOnly();
    // Fractions are cut off, so a size of 1024 by 768 is sent as "1024,768".
    param.set("_phone_screen", base::format("%d,%d", static_cast<int>(screen.width), static_cast<int>(screen.height)));
    if (links_.apnsToken)
        setIfPresent("ios_token", links_.apnsToken());
    auto& monitor = *ZQCIMReliabilityMonitorManager::sharedInstance();
    if (monitor.isMonitorOn())
        param.set("net", monitor.getNetType());
    param.set("subapp_type", "ipad");
}

void ZQCIMMessageManager::sendOfflineReq() {
    auto param = base::Dictionary::create({{"unread_msg", sessionBadgeNumber()}});
    ZQCMessageCenter::sharedInstance()->sendMessage(ZQCIMManager::kOfflineCommand, 0, base::Value(param),
                                                    std::weak_ptr<ZQCIMMessageManager>(sharedInstance()));
}

// Handles the answers to the session's own requests. Good online answers come first and return;
// then whatever ends the session; then the online info. Other messages change nothing.
void ZQCIMMessageManager::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message)
        return;
    // Judged by the answer's type and not the request's, so an online request that failed without
    // an answer item does not count as an online answer.
    const bool onlineAnswer = message->rspItem && message->rspItem->messageType == ZQCIMManager::kOnlineCommand;
    if (!message->error && onlineAnswer) {
        // Set before the notification and the pull, so that observers and the requests that follow
        // already find the session online.
        setOnline(true);
        base::NotificationCenter::defaultCenter().post(kOnlineNotificationName, message);
        pull(message->rspItem, ZQCSocketConnectionService::kPullAfterOnline);
        ZQCIMCommonModel::sharedInstance()->getContactsMsg(nullptr);
        // Decided now: two online answers within the delay ask twice.
        if (!hasOnlineInfo_ && ZQCAccountSettings::checkLogin())
            scheduleGetOnlineInfo();
        return;
    }
    // Two cases end the session: an online answer that carries an error, and an offline request
    // that succeeded. A failed offline request leaves the state as it was.
    if ((message->error && onlineAnswer) ||
        (!message->error && message->messageType == ZQCIMManager::kOfflineCommand)) {
        setOnline(false);
        return;
    }
    // The flag is set only on success, so after a failed request the next online answer asks
    // again.
    if (!message->error && message->messageType == kGetOnlineInfoCommand) {
        hasOnlineInfo_ = true;
        onlineInfoReturned(message->rspItem);
    }
}

// An installed pullMsgData link takes the place of the connection service; both receive the same
// item and reason.
void ZQCIMMessageManager::pull(const std::shared_ptr<ZQCIMBaseMessageItem>& item, int32_t type) {
    if (links_.pullMsgData)
        links_.pullMsgData(item, type);
    else
        ZQCSocketConnectionService::sharedInstance()->pullMsgData(item, type);
}

void ZQCIMMessageManager::scheduleGetOnlineInfo() {
    std::weak_ptr<ZQCIMMessageManager> weak = sharedInstance();
    auto timer = base::RunLoop::main().performAfter(kGetOnlineInfoDelay, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Read when the timer fires, so the timestamp is that of the request and not of the online
        // answer that scheduled it.
        const auto now = static_cast<long>(base::Clock::current().unixTime());
        auto param = base::Dictionary::create({{"timestamp", base::format("%ld", now)}});
        ZQCMessageCenter::sharedInstance()->sendMessage(kGetOnlineInfoCommand, 0, base::Value(param), weak);
    });
    // The timers are kept so that resetForTesting can cancel them. Dropping the spent ones before
    // each addition stops the list from growing.
    std::erase_if(onlineInfoTimers_, [](const std::shared_ptr<base::Timer>& t) { return !t->isValid(); });
    onlineInfoTimers_.push_back(std::move(timer));
}

void ZQCIMMessageManager::onlineInfoReturned(const std::shared_ptr<ZQCIMBaseMessageItem>& item) {
    auto info = std::dynamic_pointer_cast<ZQCGetOnlineInfoItem>(item);
    if (!info)
        return;
    // Each link is optional and tested before its call. The update message needs a version, a link
    // that finds it outdated and a link to send it.
    if (info->giftVersion && links_.isNeedUpdateGift && links_.isNeedUpdateGift(*info->giftVersion) &&
        links_.sendUpdateGiftMessage)
        links_.sendUpdateGiftMessage();
    const std::string has = info->hasGameCenter.value_or("");
    // Only the number 1 switches the game centre on; a missing or empty text, or a number such as
    // 0 or 2, switches it off. The link is told either way.
    const bool gameCenterOn = !has.empty() && base::longLongValue(has) == 1;
    if (links_.updateGameCenter)
        links_.updateGameCenter(gameCenterOn);
    const std::string launched = info->gameLastLaunchtime.value_or("");
    // A game launched since the badge was seen shows the badge again.
    if (gameCenterOn && !launched.empty() && links_.updateGameBadgeTimeStame &&
        links_.updateGameBadgeTimeStame(launched) && links_.updateShowGameBadgeWichClick)
        links_.updateShowGameBadgeWichClick(false);
}

// Passes an answer's item on to observers. A message without an item posts nothing but still arms
// the upload timer.
void ZQCIMMessageManager::dataReturnWith(const std::shared_ptr<ZQCMessageData>& message) {
    if (message && message->rspItem)
        base::NotificationCenter::defaultCenter().post(kPushMessageNotificationName, message->rspItem);
    armUploadTimer();
}

// Splits pushed items: new-message notices are handled here, and items of other types are posted
// to observers. A notice whose type is not kPushCommand is neither handled nor posted.
void ZQCIMMessageManager::dataReturnWith(const std::shared_ptr<ZQCIMBaseMessageItem>& item) {
    if (auto notice = std::dynamic_pointer_cast<ZQCIMNewMessageNoticeIDL>(item)) {
        if (notice->messageType == ZQCIMManager::kPushCommand) {
            // No pull is needed while offline, because the next good online answer starts one
            // itself. The push is counted below in both cases.
            if (isOnline()) {
                ZQCIMReliabilityMonitorManager::sharedInstance()->addMsgNotifyStat(notice->et ? base::Value(*notice->et)
                                                                                              : base::Value());
                pull(notice, ZQCSocketConnectionService::kPullAfterPush);
            }
            ZQCIMTrafficCounters::add(ZQCIMTrafficCounters::Counter::PushTimes, 1);
            if (notice->type && base::longLongValue(*notice->type) == 3 && links_.syncSettings)
                links_.syncSettings();
        }
    } else if (item) {
        base::NotificationCenter::defaultCenter().post(kPushMessageNotificationName, item);
    }
    armUploadTimer();
}

// A running timer is left alone, so steady traffic cannot keep putting the upload off: whatever
// arrives within kUploadDelay goes into the same upload.
void ZQCIMMessageManager::armUploadTimer() {
    if (uploadTimer_)
        return;
    uploadTimer_ = base::RunLoop::main().performAfter(kUploadDelay, [weak = std::weak_ptr(sharedInstance())] {
        if (auto self = weak.lock())
            self->uploadPushTimes();
    });
}

void ZQCIMMessageManager::uploadPushTimes() {
    // Cleared before the early returns, so that the next answer or push can arm the timer again
    // even if nothing is sent now.
    uploadTimer_.reset();
    // Leaves before take, so the counts gathered while offline stay for a later upload.
    if (!isOnline())
        return;
    // This first read only decides whether there is anything to send; the numbers sent come from
    // take, which may already include later packets.
    const auto counted = ZQCIMTrafficCounters::read();
    if (counted.pushTimes <= 0 && counted.uploadBytes <= 0 && counted.downloadBytes <= 0)
        return;
    // Counted again from now, in the same step as the read, so a packet
    // counted meanwhile goes with this upload or the next; the answer is not
    // awaited.
    const auto counts = ZQCIMTrafficCounters::take();
    auto param = base::Dictionary::create(
        {{"pusherCount", base::format("%lld", static_cast<long long>(counts.pushTimes))},
         {"upFlowSize", base::format("%lld", static_cast<long long>(counts.uploadBytes))},
         {"downFlowSize", base::format("%lld", static_cast<long long>(counts.downloadBytes))}});
    ZQCMessageCenter::sharedInstance()->sendMessage(kPusherCountCommand, 0, base::Value(param),
                                                    std::weak_ptr<ZQCIMMessageManager>(sharedInstance()));
}

// The order matters: cancelling after sendOfflineReq could drop the offline request along with the
// other unwritten ones.
void ZQCIMMessageManager::resignActiveHandle() {
    ZQCIMManager::sharedInstance()->cancelWriteQueue();
    sendOfflineReq();
}

// Cancels what was queued under the former account before the connection is touched. The session
// then counts as offline until an online request succeeds.
void ZQCIMMessageManager::accountChangeHandle() {
    ZQCIMManager::sharedInstance()->cancelWriteQueue();
    ZQCSocketConnectionService::sharedInstance()->usersActiveConnection();
    setOnline(false);
}

// Invalidates the timers before dropping them, as the run loop could otherwise still fire them.
// With observerOwner_ empty, a later install adds the observers again.
void ZQCIMMessageManager::resetForTesting() {
    if (observerOwner_)
        base::NotificationCenter::defaultCenter().removeObserver(observerOwner_);
    observerOwner_.reset();
    if (uploadTimer_)
        uploadTimer_->invalidate();
    uploadTimer_.reset();
    for (const auto& timer : onlineInfoTimers_)
        timer->invalidate();
    onlineInfoTimers_.clear();
    links_ = {};
    hasOnlineInfo_ = false;
    setOnline(false);
}
