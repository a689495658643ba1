/*
 * Routes requests onto the long connection and their answers back to whoever asked. Sending wraps
 * a request in an envelope and queues it with ZQCIMManager, or lets the request model load over
 * HTTP. Results return as notifications: a failed send falls back to HTTP, while a received answer
 * goes through a store handler first and reaches its responder either at once or when the
 * handler's finish notification arrives. The online session gets received answers after their
 * responder has run. Session links and the handler lookup are optional, so each use tests them
 * first.
 */
#include "app/imtransport/ZQCMessageCenter.h"

#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCTransportChoice.h"
#include "app/request/ZQCBaseModel.h"
#include "app/request/ZQCIMBaseModel.h"
#include "app/request/ZQCRequestTrail.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"

namespace {

// An answer with this error code makes messageReceHandle ask the session for a new online request,
// unless the answer itself belongs to kOnlineCommand.
constexpr int64_t kSessionExpired = 110004;
constexpr int32_t kOnlineCommand = 1001;
constexpr int32_t kPushCommand = 202006;

} // namespace

// The int behind observerOwner_ carries no data; the pointer only identifies these three
// registrations. Their lambdas capture this, so the destructor has to remove them before the
// object goes.
ZQCMessageCenter::ZQCMessageCenter() : observerOwner_(std::make_shared<int>(0)) {
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(observerOwner_, ZQCIMManager::kSendFailureNotification, nullptr,
                       [this](const base::Notification& note) { messageSendFailureHandle(note); });
    center.addObserver(observerOwner_, ZQCIMManager::kReceivedNotification, nullptr,
                       [this](const base::Notification& note) { messageReceHandle(note); });
    center.addObserver(observerOwner_, ZQCIMDBMsgHandlerInfo::kFinishNotification, nullptr,
                       [this](const base::Notification& note) { handleAfterIMDBMsgHandler(note); });
}

ZQCMessageCenter::~ZQCMessageCenter() {
    base::NotificationCenter::defaultCenter().removeObserver(observerOwner_);
}

void ZQCMessageCenter::install() {
    ZQCMessageChannel::install(sharedInstance());
    ZQCMsgCipher::install(ZQCAESModel::sharedInstance());
}

bool ZQCMessageCenter::sendMessage(int64_t cmd, const std::shared_ptr<ZQCBaseModel>& model, const base::Value& input,
                                   const base::Value& otherInfo) {
    // The choice is made before any envelope exists, so a request that goes over HTTP leaves no
    // "l-" entry in the trail from here. The choice also supplies the log dictionary and the
    // timeout for the socket road.
    const auto choice = ZQCTransportChoice::choose(static_cast<int32_t>(cmd), otherInfo);
    if (!choice.useSocket) {
        if (model)
            model->loadInnerWithShotConnection();
        return false;
    }
    auto message = envelope(cmd, 0, input, choice.logDict, model, choice.timeOut);
    if (!message)
        return false;
    // The model is its own asker, so the answer reaches it without a
    // responder model.
    if (model) {
        message->rsponderUI = std::weak_ptr<ZQCBaseModel>(model);
        message->rsponderUIHandle = [](const std::shared_ptr<void>& object, const std::shared_ptr<ZQCMessageData>& m) {
            static_cast<ZQCBaseModel*>(object.get())->handleMessage(m);
        };
    }
    if (queueEnvelope(message))
        return true;
    // With no socket installed the envelope is dropped and the model loads over HTTP, so the
    // caller must not send it again on false.
    if (model)
        model->loadInnerWithShotConnection();
    return false;
}

// Builds the envelope without queueing it. modelID counts only when model is null: a forum request
// travels with its model as customeModel, other commands with a responder model looked up by id.
std::shared_ptr<ZQCMessageData> ZQCMessageCenter::envelope(int64_t cmd, int64_t modelID, const base::Value& input,
                                                           const std::shared_ptr<base::Dictionary>& logDict,
                                                           const std::shared_ptr<ZQCBaseModel>& model,
                                                           int64_t timeOut) {
    if (!input.isArray() && !input.isDictionary())
        return nullptr;
    // Command 103009 is recorded as "l-103009". The entry is made before queueEnvelope runs, so it
    // appears even when the queue then refuses the envelope.
    ZQCRequestTrail::append(base::format("l-%d", static_cast<int32_t>(cmd)));
    auto message = std::make_shared<ZQCMessageData>();
    if (model)
        message->customeModel = model;
    else
        message->rsponderModel = ZQCIMModelFactory::createModel(static_cast<int32_t>(modelID));
    message->reqParm = input;
    message->messageType = static_cast<int32_t>(cmd);
    message->logDict = logDict;
    // Zero or a negative value leaves the timeout that ZQCMessageData starts with.
    if (timeOut > 0)
        message->timeOut = timeOut;
    message->queueStartTime = base::Clock::current().absoluteTime();
    return message;
}

bool ZQCMessageCenter::queueEnvelope(const std::shared_ptr<ZQCMessageData>& message) {
    // Until the socket service installs its socket there is no long
    // connection: the send is refused and the sender takes its own road.
    if (!ZQCIMManager::sharedInstance()->hasSocket())
        return false;
    ZQCIMManager::sharedInstance()->writeItem(message);
    return true;
}

void ZQCMessageCenter::cancelMessage(int32_t cmd) {
    ZQCIMManager::sharedInstance()->cancelByMsgType(cmd);
}

void ZQCMessageCenter::cancelMessages(const void* responder) {
    ZQCIMManager::sharedInstance()->cancelByHandler(responder);
}

bool ZQCMessageCenter::isExsitSendChatMessageWithObjID(const std::string& objID, const std::string& recordID,
                                                       int32_t cmd) {
    return ZQCIMManager::sharedInstance()->isExsitSendChatMessageWithObjID(objID, recordID, cmd);
}

void ZQCMessageCenter::callResponder(const std::shared_ptr<ZQCMessageData>& message) {
    if (auto model = message->rsponderModel.lock())
        model->handleMessage(message);
    else
        message->callAsker(message);
}

// A forum model that is still alive is loaded over HTTP, and its responder is called as well. Only
// codes -1 and -2 count against the command's socket use; a message without an error reads as 0
// and counts nothing.
void ZQCMessageCenter::messageSendFailureHandle(const base::Notification& notification) {
    auto message = notification.objectAs<ZQCMessageData>();
    if (!message)
        return;
    if (auto model = message->customeModel.lock()) {
        model->loadInnerWithShotConnection();
        const int64_t code = message->error ? message->error->code() : 0;
        if (code == -1 || code == -2)
            ZQCTransportChoice::countFailure(message->messageType);
    }
    callResponder(message);
}

void ZQCMessageCenter::messageReceHandle(const base::Notification& notification) {
    if (auto message = notification.objectAs<ZQCMessageData>()) {
        if (message->error) {
            // An expired session triggers a new online request, but not when the failed answer is
            // the online command's own, which would otherwise start another one each time it
            // fails. Without a rspItem the answer is treated as not online.
            const bool online = message->rspItem && message->rspItem->messageType == kOnlineCommand;
            if (message->error->code() == kSessionExpired && !online && session_.sendOnlineReq)
                session_.sendOnlineReq();
            // Answers with an error skip the store handler and are delivered straight away.
            respondMsgData(message);
            handOver(message);
            return;
        }
        // The info carries its own copies of the responder links, because the queue may clear
        // those on the message before the store has finished. handleAfterIMDBMsgHandler puts them
        // back.
        auto info = std::make_shared<ZQCIMDBMsgHandlerInfo>();
        info->msgData = message;
        info->rsponderUI = message->rsponderUI;
        info->rsponderUIHandle = message->rsponderUIHandle;
        info->rsponderModel = message->rsponderModel;
        info->customeModel = message->customeModel;
        auto handler = handlers_ ? handlers_(message->messageType) : nullptr;
        // True means the handler has taken the answer over, and delivery waits for its finish
        // notification. With no handler, or on false, the answer is delivered here, so it must not
        // be delivered on both paths.
        if (handler && handler->handleIMDBMessage(info))
            return;
        respondMsgData(message);
        handOver(message);
        return;
    }
    // Reached only when the notification's object is not a ZQCMessageData. Items with a message
    // type other than kPushCommand are ignored.
    if (auto item = notification.objectAs<ZQCIMBaseMessageItem>(); item && item->messageType == kPushCommand) {
        auto info = std::make_shared<ZQCIMDBMsgHandlerInfo>();
        info->pushItem = item;
        auto handler = handlers_ ? handlers_(kPushCommand) : nullptr;
        if (handler && handler->handleIMDBMessage(info))
            return;
        if (session_.pushReturned)
            session_.pushReturned(item);
    }
}

// Second half of messageReceHandle for answers and pushes a handler took over. An info with
// msgData is treated as an answer; pushItem is looked at only without one.
void ZQCMessageCenter::handleAfterIMDBMsgHandler(const base::Notification& notification) {
    auto info = notification.objectAs<ZQCIMDBMsgHandlerInfo>();
    if (!info)
        return;
    if (auto message = info->msgData) {
        // The queue has detached them meanwhile; the store kept them weakly.
        message->rsponderUI = info->rsponderUI;
        message->rsponderUIHandle = info->rsponderUIHandle;
        message->rsponderModel = info->rsponderModel;
        message->customeModel = info->customeModel;
        respondMsgData(message);
        // The links are needed only for the responder call, so they are cleared again before the
        // session receives the message.
        message->rsponderUI.reset();
        message->rsponderModel.reset();
        message->customeModel.reset();
        handOver(message);
        return;
    }
    if (info->pushItem && session_.pushReturned)
        session_.pushReturned(info->pushItem);
}

void ZQCMessageCenter::respondMsgData(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message)
        return;
    // Only envelopes whose forum model is still alive touch the failure count. An answer with an
    // error clears it too, since it also comes through here.
    if (!message->customeModel.expired())
        ZQCTransportChoice::resetFailures(message->messageType);
    callResponder(message);
}

void ZQCMessageCenter::handOver(const std::shared_ptr<ZQCMessageData>& message) {
    if (session_.answerReturned)
        session_.answerReturned(message);
}

void ZQCMessageCenter::resetForTesting() {
    session_ = {};
    handlers_ = nullptr;
}
