// The passes of the request queue: the write step, the read step, the status
// check and the reports. IM queue only.
#include "app/imtransport/ZQCIMManager.h"

#include "app/imtransport/ZQCIMTrafficCounters.h"

#include "app/database/NSStringUtilsDevice.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/utils/NSStringUtils.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Url.h"

#include <algorithm>
#include <cmath>

namespace {

// Passes the head may wait behind an unanswered online request.
constexpr int32_t kMaxOnlineHoldPasses = 61;
constexpr int32_t kIMErrorStatisticsType = 4;

// Wall-clock seconds. expireTime and requestTime are set and compared on this clock, while
// sendStartTime and the arrival time use absoluteTime, so values of the two kinds must not be
// subtracted from each other.
double imUnixNow() {
    return base::Clock::current().unixTime();
}

base::Error imQueueError(int64_t code, const std::string& userMessage, const std::string& errorMessage) {
    return base::Error(ZQCIMManager::kErrorDomain, code,
                       base::Dictionary::create({{"usermsg", userMessage}, {"errmsg", errorMessage}}));
}

// Matches by pointer, so two requests with the same content stay apart. A message that has already
// left the list is ignored, so callers need not check first.
void removeFromIMList(std::deque<std::shared_ptr<ZQCIMMessage>>& list, const std::shared_ptr<ZQCIMMessage>& message) {
    auto at = std::find(list.begin(), list.end(), message);
    if (at != list.end())
        list.erase(at);
}

std::optional<std::string> decodedText(const base::Dictionary& dictionary, std::string_view key) {
    if (const auto* text = dictionary.lookup(key).string())
        return *text;
    return std::nullopt;
}

} // namespace

// 0 marks a request as not yet numbered. A fresh counter returns 1 and leaves 2; the call that
// returns 4294967295 leaves 1.
uint32_t ZQCIMManager::takeSequence() {
    if (sequence_ == 0)
        sequence_ = 1;
    const uint32_t taken = sequence_;
    // Wraps within the 32 bits the header carries, never to 0.
    sequence_ = sequence_ == UINT32_MAX ? 1 : sequence_ + 1;
    return taken;
}

// Looks at the head alone, and each branch ends the step: the head is held, failed, moved to the
// retry queue or sent. A failed head stays in writeQueue_ until the main-thread part of report
// takes it out, which is why fail is told the list.
void ZQCIMManager::writeStep() {
    if (writeQueue_.empty())
        return;
    const auto head = writeQueue_.front();
    const int32_t cmd = head->item->messageType;
    // Priority 1 is the online request. This step writes nothing behind it, so it is enough to
    // look at the back. Once answered, it still holds the queue until report has run its observers
    // and removed it.
    if (!waitingQueue_.empty() && waitingQueue_.back()->messagePriority == 1) {
        // The old value is compared, so 0 to 60 hold the head for 61 passes and the 62nd fails it.
        // At one pass every kPumpInterval that is about half a minute.
        if (head->noConnectionRetry++ < kMaxOnlineHoldPasses)
            return;
        fail(head, List::Write, -1, "请求超时", "request timeout");
        return;
    }
    const auto links = this->links();
    // Pull and online requests may go out during a network problem because their answers clear the
    // flag in readPacket. Without that exemption, only answers to requests already written could
    // clear it there.
    if (links.netStatus() == 0 || (networkProblem() && cmd != kPullCommand && cmd != kOnlineCommand)) {
        fail(head, List::Write, -2, "网络错误", "network error");
        return;
    }
    if (!links.isOnline() && cmd != kOnlineCommand) {
        fail(head, List::Write, -4, "未上线", "user not online");
        return;
    }
    // A socket that is not open is no failure yet: the head waits in the retry queue, and
    // currentRetry is not raised, so no try is used up.
    if (!links.socket || links.socket->socketConnectState() != ZQCIMSocketLink::kOpen) {
        writeQueue_.pop_front();
        retryQueue_.push_back(head);
        links.startRetry();
        return;
    }
    // The offline request must pass here, since ZQCIMMessageManager sends it just as the
    // application resigns active.
    if (!links.isActive() && cmd != kOfflineCommand && cmd != kHeartbeatCommand) {
        fail(head, List::Write, -3, "未上线", "offline");
        return;
    }
    sendHead(head, links);
}

void ZQCIMManager::sendHead(const std::shared_ptr<ZQCIMMessage>& head, const ZQCIMQueueLinks& links) {
    auto& item = *head->item;
    // The deadline is renewed on each write: written at 1000 with a limit of 45, it expires after
    // 1045. It is set before encoding, so a request that cannot be encoded still times out in
    // statusCheck.
    head->expireTime = imUnixNow() + head->timeoutSeconds;
    // A retried request keeps its number, so a late answer to an earlier write still matches once
    // the request is waiting again.
    if (head->sequence == 0)
        head->sequence = takeSequence();
    writeQueue_.pop_front();
    waitingQueue_.push_back(head);

    if (item.messageType == kOnlineCommand) {
        // The key is made as its request is written, on this queue, so the
        // packets that follow and the server share it.
        if (auto request = item.reqParm.dictionary()) {
            // The copy is stored back in the item because the body below is built from
            // item.reqParm; a key set on a detached copy would never be sent. A retry passes here
            // again and gets a new key.
            if (!request->isMutable()) {
                request = request->copy();
                item.reqParm = request;
            }
            request->set("secretKey", links.makeSessionKey());
        }
    }
    const std::string cuid =
        head->cuid.empty() ? NSStringUtils::md5(NSStringUtils::uniqueId()).value_or("") : head->cuid;
    auto body = base::Dictionary::create({{"cuid", cuid}, {"data", item.reqParm}});
    // Widening to 64 bits keeps large numbers positive in the text: 4294967295 is written as such
    // and not as -1.
    auto header = base::Dictionary::create(
        {{"cmd", base::format("%d", item.messageType)}, {"sequence", base::format("%lld", int64_t{head->sequence})}});
    auto packet = ZQCMsgDecodeAndEncode::encodeMsg(body, header);
    if (!packet) {
        MXP_WARNING(2, "[IMWARNING]Encode failure");
        return;
    }
    ZQCIMTrafficCounters::add(ZQCIMTrafficCounters::Counter::UploadBytes, static_cast<int64_t>(packet->size()));
    item.sendStartTime = base::Clock::current().absoluteTime();
    links.socket->sendContent(*packet);
    // Overwritten on each write, so the cost computed in answer covers the last try and not the
    // earlier ones.
    head->requestTime = imUnixNow();
}

void ZQCIMManager::readStep() {
    if (readQueue_.empty())
        return;
    // Taken by value because the erase below compares the queue's elements with it while moving
    // them; a reference to the front would change under the comparison.
    const base::Data packet = readQueue_.front();
    readPacket(packet);
    std::erase(readQueue_, packet);
}

// Sorts a packet by command: heartbeats match by type, pushes have no request, and the rest match
// by sequence number. Arrival and size are recorded before decoding, so a packet that cannot be
// decoded still counts as traffic.
void ZQCIMManager::readPacket(const base::Data& packet) {
    const double arrival = base::Clock::current().absoluteTime();
    ZQCIMTrafficCounters::add(ZQCIMTrafficCounters::Counter::DownloadBytes, static_cast<int64_t>(packet.size()));
    const auto decoded = ZQCMsgDecodeAndEncode::decodeMsg(packet);
    if (!decoded)
        return;
    const int32_t cmd = base::integerValue(decoded->get("cmd").stringOr());
    // An answered request stays in waitingQueue_ until the main thread has reported it. Skipping
    // it keeps a repeated answer from being reported twice.
    auto unanswered = [](const std::shared_ptr<ZQCIMMessage>& message) {
        return !message->isHandling;
    };

    if (cmd == kHeartbeatCommand) {
        auto beat = std::find_if(waitingQueue_.begin(), waitingQueue_.end(), [&](const auto& message) {
            return unanswered(message) && message->item->messageType == kHeartbeatCommand;
        });
        if (beat != waitingQueue_.end())
            answer(*beat, *decoded, packet, arrival);
        return;
    }
    if (cmd == kPushCommand) {
        const base::Value multiMsg = decoded->get("multiMsg");
        const auto items = multiMsg.array();
        const int64_t pushTime = decoded->get("pushTime").int64Value();
        for (const auto& value : items ? *items : base::Array()) {
            auto notice = value.objectAs<ZQCIMBaseMessageItem>();
            if (!notice)
                continue;
            // ZQCIMMessageManager::dataReturnWith tests this type before it pulls, so it has to be
            // set before the notice is posted.
            notice->messageType = kPushCommand;
            if (pushTime > 0)
                notice->pushTime = pushTime;
            base::DispatchQueue::main()->async(
                [notice] { base::NotificationCenter::defaultCenter().post(kReceivedNotification, notice); });
        }
        return;
    }
    // A pull answer posts the state even if there was no problem. Clearing the flag here makes the
    // exchange below find false, so it does not post again.
    if (cmd == kPullCommand) {
        networkProblem_.store(false);
        getGroupMsgTimeoutCount_ = 0;
        postNetworkProblem();
    } else if (cmd == kOnlineCommand) {
        updateClientInfoTimeoutCount_ = 0;
    }
    if (networkProblem_.exchange(false))
        postNetworkProblem();
    // Answers match on the 32 bits of the header, whatever their sign.
    const auto sequence = static_cast<uint32_t>(base::longLongValue(decoded->get("sequencdID").stringOr()));
    // Only the waiting queue is searched: an answer that arrives while its request sits in the
    // retry queue is dropped, and the request is written again.
    auto request = std::find_if(waitingQueue_.begin(), waitingQueue_.end(), [&](const auto& message) {
        return unanswered(message) && message->sequence == sequence;
    });
    if (request != waitingQueue_.end())
        answer(*request, *decoded, packet, arrival);
}

void ZQCIMManager::answer(const std::shared_ptr<ZQCIMMessage>& request, const base::Dictionary& decoded,
                          const base::Data& packet, double arrival) {
    auto& item = *request->item;
    item.reqCost = imUnixNow() - request->requestTime;
    item.downloadSize = packet.size();
    item.dataDecompressTime = decodedText(decoded, "decompressTime");
    item.dataParseTime = decodedText(decoded, "parserTime");
    item.dataArrivalTime = arrival;
    const base::Value data = decoded.get("data");
    const base::Value errorValue = decoded.get("error");
    item.rspItem = data.objectAs<ZQCIMBaseMessageItem>();

    auto error = errorValue.objectAs<ZQCIMErrorItem>();
    // A packet of exactly kHeaderLength is an accepted empty answer. A longer one that yields
    // neither an item nor an error had an unusable body and gets error 2.
    if (!error && !item.rspItem && packet.size() != ZQCMsgDecodeAndEncode::kHeaderLength) {
        error = std::make_shared<ZQCIMErrorItem>();
        error->errorNum = "2";
        error->errorMsg = "protobuf data is error";
    }
    // A missing number counts as 0, and 0 or less is success, so an error item with "0" leaves
    // item.error untouched.
    const int64_t number = error && error->errorNum ? base::longLongValue(*error->errorNum) : 0;
    if (number > 0) {
        const std::string message = error->errorMsg.value_or("");
        auto info = base::Dictionary::create();
        if (!message.empty()) {
            info->set("usermsg", message);
            info->set("errmsg", message);
        }
        item.error = base::Error(kErrorDomain, number, info);
        MXP_WARNING(static_cast<int>(number), "[IMWARNING]Response with error %@ (%@)", message, message);
        // The fields are joined with &, so free text is percent-encoded. The cost is turned from
        // seconds into whole milliseconds: 0.25 becomes 250.
        const std::string record =
            base::format("module=op&st=im&sid=%@&f=%@&cost=%lld&result=%@&es=%@&t=%.0f",
                         ZQCNewStatisticLogService::getOMPSeqID(std::to_string(request->sequence),
                                                                NSStringUtils::uniqueId().value_or("")),
                         base::Url::percentEncode(base::format("cmd:%d", item.messageType)),
                         static_cast<long long>(std::llround(item.reqCost * 1000)), *error->errorNum,
                         base::Url::percentEncode(message), imUnixNow() * 1000);
        ZQCNewStatisticLogService::sharedInstance()->logError(kIMErrorStatisticsType, record);
    }
    // Server errors are reported as answered too; receivers tell them from success by item.error.
    report(request, List::Waiting, Report::Answered);
}

void ZQCIMManager::statusCheck() {
    if (waitingQueue_.empty())
        return;
    const double now = imUnixNow();
    Queue retrying;
    // Walks a copy and collects the retried requests, so waitingQueue_ is not changed during the
    // loop.
    for (const auto& request : Queue(waitingQueue_)) {
        if (request->isHandling || request->expireTime >= now)
            continue;
        const int32_t cmd = request->item->messageType;
        // With maxRetry 3, the first two time-outs give 1 and 2 and lead to another write; the
        // third gives 3 and is final.
        if (++request->currentRetry < request->maxRetry) {
            // A heartbeat with tries left is not queued again: it leaves the waiting queue below
            // without a report, and only startRetry is called.
            if (cmd != kHeartbeatCommand)
                retryQueue_.push_back(request);
            retrying.push_back(request);
            links().startRetry();
            continue;
        }
        // Counts final time-outs since the last pull answer. The old value is tested, so the
        // eleventh raises the problem, and so does each one after it.
        if (cmd == kPullCommand && getGroupMsgTimeoutCount_++ >= 10)
            raiseNetworkProblem();
        if (cmd == kOnlineCommand) {
            updateClientInfoTimeoutCount_ += 1.0f;
            // Tested after the increment, so the sixth final time-out since the last online answer
            // raises the problem.
            if (updateClientInfoTimeoutCount_ > 5.0f)
                raiseNetworkProblem();
        }
        request->item->error = imQueueError(-1, "请求超时", "request timeout");
        MXP_WARNING(-1, "[IMWARNING]Response with error %@ (%@)", "请求超时", "request timeout");
        report(request, List::Waiting, Report::TimedOut);
    }
    for (const auto& request : retrying)
        removeFromIMList(waitingQueue_, request);
}

void ZQCIMManager::failAll(List list, const std::string& userMessage, const std::string& errorMessage) {
    for (const auto& message : Queue(queue(list))) {
        // A message already on its way to the main thread is left out; failing it again would
        // replace its result and report it twice.
        if (!message->isHandling)
            fail(message, list, -1, userMessage, errorMessage);
    }
}

void ZQCIMManager::fail(const std::shared_ptr<ZQCIMMessage>& message, List list, int64_t code,
                        const std::string& userMessage, const std::string& errorMessage) {
    message->item->error = imQueueError(code, userMessage, errorMessage);
    MXP_WARNING(-1, "[IMWARNING]Response with error %@ (%@)", userMessage, errorMessage);
    report(message, list, Report::Failed);
}

// Marks the message at once, posts on the main thread, then returns to the IM queue to release it.
// The list must be the one holding the message, or it would stay queued.
void ZQCIMManager::report(const std::shared_ptr<ZQCIMMessage>& message, List list, Report kind) {
    message->isHandling = true;
    // The main thread waits for the IM queue in the sync below, so code on the IM queue must never
    // wait for the main thread, or both would block.
    base::DispatchQueue::main()->async([this, message, list, kind] {
        auto& center = base::NotificationCenter::defaultCenter();
        const auto& envelope = message->item;
        center.post(kind == Report::Answered ? kReceivedNotification : kSendFailureNotification, envelope);
        if (kind == Report::TimedOut)
            center.post(kSendTimeoutNotification, envelope);
        // Observers have run with the responders still set; now they go.
        queue_->sync([this, message, list] {
            message->item->rsponderUI.reset();
            message->item->rsponderModel.reset();
            message->item->customeModel.reset();
            removeFromIMList(queue(list), message);
            noteHeld();
            // The finished pull has to be out of its list before the pull kept behind it is
            // released.
            if (releaseKeptPull())
                run();
        });
    });
}

void ZQCIMManager::raiseNetworkProblem() {
    // The flag is set before the socket closes, so whatever reacts to the close already finds the
    // problem marked.
    markNetworkProblem();
    if (auto socket = links().socket)
        socket->closeConnect();
}

void ZQCIMManager::markNetworkProblem() {
    networkProblem_.store(true);
    postNetworkProblem();
}

// The flag is read when the main thread runs the block, so two quick changes can post the same
// final value twice.
void ZQCIMManager::postNetworkProblem() {
    base::DispatchQueue::main()->async([this] {
        base::NotificationCenter::defaultCenter().post(kNetworkProblemNotification,
                                                       std::make_shared<bool>(networkProblem()));
    });
}
