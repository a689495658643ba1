/*
 * Queues outgoing IM messages and received packets and works through them on one serial queue.
 * Callers on other threads hop onto that queue, and run() schedules a pass() that writes, reads,
 * checks status and may release a held pull. A timer on the main queue repeats the pass while
 * messages or packets are outstanding. Pull requests are merged so that a new one joins a queued
 * pull or waits behind the one in flight. The installed links have their own mutex, so they can be
 * copied from any thread.
 */
#include "app/imtransport/ZQCIMManager.h"

#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/utils/NSStringUtils.h"

#include "app/database/NSStringUtilsDevice.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Timer.h"

#include <algorithm>

namespace {

// A pull cursor's group id as text, whether it came as text or number.
std::string pullCursorGroupId(const base::Value& entry) {
    // An entry that is not a dictionary gives an empty id. A number 12 and the text "12" give the
    // same id, so cursors of either form can replace each other.
    const auto* fields = entry.dictionaryView();
    if (!fields)
        return {};
    const base::Value& id = fields->lookup("groupId");
    if (const auto* text = id.string())
        return *text;
    return id.isNumber() ? std::to_string(id.int64Value()) : std::string();
}

std::optional<std::string> pullText(const base::Dictionary& dictionary, std::string_view key) {
    const base::Value& value = dictionary.lookup(key);
    // Empty text counts as missing, which keeps stray commas out of the joined push times.
    if (const auto* text = value.string(); text && !text->empty())
        return *text;
    return std::nullopt;
}

// The newer pull's cursors replace the older's for the same group; the
// older's other groups stay, ahead of the newer's.
void mergePullCursors(base::Dictionary& target, const base::Dictionary& newerRequest) {
    const auto newer = newerRequest.lookup("groupMids").array();
    if (!newer || newer->empty())
        return;
    std::vector<std::string> newerIds;
    for (const auto& entry : *newer)
        newerIds.push_back(pullCursorGroupId(entry));
    // Older cursors for groups 1 and 2 merged with newer ones for 2 and 3 give 1, 2, 3, with 2
    // taken from the newer request. A new array is built, so the older request's array is not
    // changed in place.
    auto merged = base::Array::create();
    if (const auto older = target.lookup("groupMids").array()) {
        for (const auto& entry : *older) {
            if (std::find(newerIds.begin(), newerIds.end(), pullCursorGroupId(entry)) == newerIds.end())
                merged->add(entry);
        }
    }
    for (const auto& entry : *newer)
        merged->add(entry);
    target.set("groupMids", merged);
}

// The asking object and the forum model stop hearing the answer.
void detachAsker(ZQCMessageData& item) {
    // Only the links to the listeners are cut. The message stays in its list and is processed
    // further.
    item.rsponderUI.reset();
    item.customeModel.reset();
}

bool hasPullCursors(const base::Dictionary& request) {
    const auto cursors = request.lookup("groupMids").array();
    return cursors && !cursors->empty();
}

std::string joinedPushTimes(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty())
            out += ',';
        out += part;
    }
    return out;
}

} // namespace

ZQCIMManager::ZQCIMManager()
    : queue_(base::DispatchQueue::createSerial(kQueueLabel)), observerOwner_(std::make_shared<int>(0)) {
    observe();
}

ZQCIMManager::~ZQCIMManager() {
    // The observers capture a bare this, so they have to be removed before the object is gone. The
    // owner token identifies all of them.
    base::NotificationCenter::defaultCenter().removeObserver(observerOwner_);
}

void ZQCIMManager::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(observerOwner_, kConnectionCloseNotification, nullptr,
                       [this](const base::Notification&) { cancelWriteQueue(); });
    center.addObserver(observerOwner_, kReceiveMessageNotification, nullptr, [this](const base::Notification& note) {
        if (auto packet = note.objectAs<base::Data>())
            dataReceived(*packet);
    });
    center.addObserver(observerOwner_, kRetryFailureNotification, nullptr,
                       [this](const base::Notification&) { cancelRetryQueue(); });
    center.addObserver(observerOwner_, kRetrySuccessNotification, nullptr,
                       [this](const base::Notification&) { rewriteRetryQueue(); });
    center.addObserver(observerOwner_, kConnectionSuccessNotification, nullptr,
                       [this](const base::Notification& note) { onConnectionSuccess(note); });
}

void ZQCIMManager::onConnectionSuccess(const base::Notification& notification) {
    auto socket = notification.objectAs<ZQCIMSocketLink>();
    if (!socket)
        return;
    // The handshake names the first number of this connection; the counter
    // keeps the low 32 bits the packet header can carry.
    const auto first = static_cast<uint32_t>(base::longLongValue(socket->seqId()));
    // Set on the queue, where the counter is otherwise read and written. A seqId of 4294967297
    // becomes 1 after the narrowing.
    queue_->async([this, first] { sequence_ = first; });
}

void ZQCIMManager::install(ZQCIMQueueLinks links) {
    std::lock_guard lock(linksMutex_);
    links_ = std::move(links);
}

bool ZQCIMManager::hasSocket() {
    std::lock_guard lock(linksMutex_);
    return links_.socket != nullptr;
}

// Copies the links under the lock and fills the gaps in the copy afterwards. Callers can then
// invoke the functions without holding linksMutex_, and the installed set keeps its empty entries.
ZQCIMQueueLinks ZQCIMManager::links() {
    ZQCIMQueueLinks links;
    {
        std::lock_guard lock(linksMutex_);
        links = links_;
    }
    if (!links.isOnline)
        links.isOnline = [] {
            return ZQCIMMessageManager::sharedInstance()->isOnline();
        };
    if (!links.netStatus)
        links.netStatus = [] {
            return ZQCReachabilityService::sharedInstance()->netStatus();
        };
    // Without an installed answer the app counts as active.
    if (!links.isActive)
        links.isActive = [] {
            return true;
        };
    if (!links.startRetry)
        links.startRetry = [] {
        };
    if (!links.makeSessionKey)
        links.makeSessionKey = [] {
            return ZQCRandomChainGenerate::sharedInstance()->getRSAEncryAESChainData();
        };
    return links;
}

// Wraps an item with its timeout, retry limit and priority. The command's settings are applied
// after the item's own timeout and win over it: a pull with timeOut 5 ends with 60 seconds but
// keeps the single retry, while an online request gets 30 seconds and three retries.
void ZQCIMManager::writeItem(const std::shared_ptr<ZQCMessageData>& item) {
    if (!item)
        return;
    auto message = std::make_shared<ZQCIMMessage>();
    message->item = item;
    if (item->timeOut != 0) {
        message->timeoutSeconds = static_cast<int32_t>(item->timeOut);
        message->maxRetry = 1;
    }
    switch (item->messageType) {
    case kOnlineCommand:
        // insert() puts lower numbers first, so this one goes ahead of any message with a higher
        // number.
        message->messagePriority = 1;
        message->maxRetry = 3;
        message->timeoutSeconds = 30;
        break;
    case kHeartbeatCommand:
        message->timeoutSeconds = 30;
        break;
    case kPullCommand:
        message->timeoutSeconds = 60;
        break;
    default:
        break;
    }
    message->cuid = NSStringUtils::md5(NSStringUtils::uniqueId()).value_or("");
    writeMessage(message);
}

void ZQCIMManager::writeMessage(const std::shared_ptr<ZQCIMMessage>& message) {
    // Insertion and run() share one queue block. If a pass is already scheduled, it comes later on
    // this serial queue and finds the new message.
    queue_->async([this, message] {
        insert(message);
        noteHeld();
        run();
    });
}

void ZQCIMManager::dataReceived(base::Data packet) {
    queue_->async([this, packet = std::move(packet)]() mutable {
        readQueue_.push_back(std::move(packet));
        run();
    });
}

void ZQCIMManager::run() {
    // The flag is set from scheduling until the end of pass(), so many calls in that time lead to
    // a single pass.
    if (lock_.exchange(true))
        return;
    queue_->async([this] { pass(); });
}

void ZQCIMManager::pass() {
    writeStep();
    readStep();
    statusCheck();
    // The pull in flight may have been answered, failed or timed out here;
    // the kept one is then written at once, as a new insertion would be.
    const bool released = releaseKeptPull();
    rearmPump();
    noteHeld();
    // The flag must be cleared before run() below, which would otherwise see it set and return
    // without scheduling the pass for the released pull.
    lock_.store(false);
    if (released)
        run();
}

void ZQCIMManager::rearmPump() {
    // Worked out here on the queue, where the lists live, while the timer is handled on the main
    // queue. Messages that only wait in retryQueue_ do not keep the timer going.
    const bool needed = !writeQueue_.empty() || !readQueue_.empty() || !waitingQueue_.empty();
    base::DispatchQueue::main()->async([this, needed] {
        if (timer_)
            timer_->invalidate();
        timer_.reset();
        if (needed)
            timer_ = base::Timer::scheduled(kPumpInterval, true, [this](base::Timer&) { run(); });
    });
}

void ZQCIMManager::insert(const std::shared_ptr<ZQCIMMessage>& message) {
    const auto& item = message->item;
    // A message without an item or a request is dropped here, and nobody is told.
    if (!item || !item->reqParm.hasValue())
        return;
    if (item->messageType == kPullCommand && coalescePull(message))
        return;
    if (item->messageType == kOnlineCommand) {
        // One online request at a time: a newer one replaces any still
        // queued or held, so the key the server keeps is the one last made.
        auto older = [](const std::shared_ptr<ZQCIMMessage>& queued) {
            // A message marked as being handled is left alone, so this removes only requests that
            // are not in the middle of a step.
            return !queued->isHandling && queued->item->messageType == kOnlineCommand;
        };
        std::erase_if(writeQueue_, older);
        std::erase_if(retryQueue_, older);
    }
    // Finds the first message with a strictly higher number, so equal priorities keep their order
    // of arrival. Inserting a 1 into 1, 5, 5 gives 1, 1, 5, 5 with the new one second.
    auto at = std::find_if(writeQueue_.begin(), writeQueue_.end(),
                           [&](const auto& queued) { return queued->messagePriority > message->messagePriority; });
    writeQueue_.insert(at, message);
}

// Returns true when the pull has been absorbed and must not be queued itself. It merges into a
// queued pull if there is one, and otherwise is held back behind a pull awaiting its answer. If
// neither exists it returns false, after adding any saved push times, and insert() goes on to
// queue it.
bool ZQCIMManager::coalescePull(const std::shared_ptr<ZQCIMMessage>& message) {
    auto request = message->item->reqParm.dictionary();
    if (!request)
        return false;
    auto isPull = [](const std::shared_ptr<ZQCIMMessage>& queued) {
        return !queued->isHandling && queued->item->messageType == kPullCommand;
    };
    auto queued = std::find_if(writeQueue_.begin(), writeQueue_.end(), isPull);
    if (queued != writeQueue_.end()) {
        auto target = (*queued)->item->reqParm.dictionary();
        // An immutable request cannot take the merged cursors, so the queued item is given a copy.
        if (target && !target->isMutable()) {
            target = target->copy();
            (*queued)->item->reqParm = target;
        }
        if (!target)
            return false;
        mergePullCursors(*target, *request);
        const auto olderTimes = pullText(*target, "pushTimes");
        const auto newerTimes = pullText(*request, "pushTimes");
        // Older times "a" and newer times "b" are sent as "a,b", so neither request's times are
        // lost.
        if (olderTimes && newerTimes)
            target->set("pushTimes", *olderTimes + "," + *newerTimes);
        else if (newerTimes)
            target->set("pushTimes", *newerTimes);
        return true;
    }
    // The pull in flight can no longer take on more cursors. The push times are saved in
    // pushTimes_ and the cursors in the kept pull until it is finished.
    if (std::any_of(waitingQueue_.begin(), waitingQueue_.end(), isPull)) {
        if (auto times = pullText(*request, "pushTimes"))
            pushTimes_.push_back(*times);
        keepPull(message, *request);
        return true;
    }
    if (!pushTimes_.empty()) {
        if (!request->isMutable()) {
            request = request->copy();
            message->item->reqParm = request;
        }
        const auto own = pullText(*request, "pushTimes");
        // The request's own times come first: own "5" with saved "3" and "4" gives "5,3,4". The
        // saved ones are then cleared so that a later pull does not repeat them.
        request->set("pushTimes", own ? *own + "," + joinedPushTimes(pushTimes_) : joinedPushTimes(pushTimes_));
        pushTimes_.clear();
    }
    return false;
}

void ZQCIMManager::keepPull(const std::shared_ptr<ZQCIMMessage>& message, const base::Dictionary& request) {
    // A pull without cursors is not kept. Its push times have already been saved and go out with
    // the next pull that is queued.
    if (!hasPullCursors(request))
        return;
    if (!keptPull_) {
        // Its push times already wait in pushTimes_ and go with the release.
        auto kept = request.copy();
        // If they stayed in the request they would go out twice, because coalescePull() adds
        // pushTimes_ to the request's own times on release.
        kept->remove("pushTimes");
        message->item->reqParm = kept;
        keptPull_ = message;
        return;
    }
    // The kept request is the copy made above, so merging into it leaves the callers' dictionaries
    // alone.
    if (auto target = keptPull_->item->reqParm.dictionary())
        mergePullCursors(*target, request);
}

// Puts the kept pull back once no unhandled pull is waiting for an answer. The result tells pass()
// to schedule another round, since the write step of this one is already over.
bool ZQCIMManager::releaseKeptPull() {
    if (!keptPull_)
        return false;
    const bool inFlight = std::any_of(waitingQueue_.begin(), waitingQueue_.end(), [](const auto& waiting) {
        return !waiting->isHandling && waiting->item->messageType == kPullCommand;
    });
    if (inFlight)
        return false;
    auto kept = std::move(keptPull_);
    keptPull_.reset();
    // This goes through coalescePull() again, so the kept pull either merges into one already
    // queued or picks up the saved push times and is queued itself.
    insert(kept);
    noteHeld();
    return true;
}

void ZQCIMManager::cancelWriteQueue() {
    queue_->async([this] {
        // Each close adds a half. Counting from zero, ten closes reach 5.0 and only the eleventh,
        // at 5.5, passes the test.
        updateClientInfoTimeoutCount_ += 0.5f;
        // Counted on a close (or a goodbye): the connection is gone already,
        // and closing "it" again would cut the attempt that follows.
        if (updateClientInfoTimeoutCount_ > 5.0f)
            markNetworkProblem();
        // The kept pull is in none of these lists, so it is not failed here and can still be
        // released by a later pass.
        for (List list : {List::Write, List::Waiting, List::Retry})
            failAll(list, "网络错误", "request timeout");
    });
}

void ZQCIMManager::cancelRetryQueue() {
    queue_->async([this] { failAll(List::Retry, "网络错误", "request timeout"); });
}

void ZQCIMManager::rewriteRetryQueue() {
    queue_->async([this] {
        Queue retrying;
        // Swapping first leaves retryQueue_ empty, so messages being handled can be put back
        // during the loop without disturbing the iteration. The others go through writeMessage(),
        // which inserts them in later blocks in their old order.
        retrying.swap(retryQueue_);
        for (const auto& message : retrying) {
            if (message->isHandling) {
                retryQueue_.push_back(message);
                continue;
            }
            writeMessage(message);
        }
    });
}

void ZQCIMManager::cancelByMsgType(int32_t cmd) {
    // With nothing held there is no need to block the caller on the queue.
    if (held_.load() == 0)
        return;
    // Runs synchronously, so the listeners are already detached when the caller gets control back.
    queue_->sync([this, cmd] {
        for (List list : {List::Waiting, List::Write, List::Retry}) {
            for (const auto& message : queue(list)) {
                if (message->item->messageType == cmd)
                    detachAsker(*message->item);
            }
        }
        // The kept pull is outside the three lists and has to be checked separately.
        if (keptPull_ && cmd == kPullCommand)
            detachAsker(*keptPull_->item);
    });
}

void ZQCIMManager::cancelByHandler(const void* handler) {
    // The null check matters: an asker that has gone locks to null, so a null handler would match
    // every such message.
    if (!handler || held_.load() == 0)
        return;
    queue_->sync([this, handler] {
        for (List list : {List::Waiting, List::Write, List::Retry}) {
            for (const auto& message : queue(list)) {
                if (message->item->rsponderUI.lock().get() == handler)
                    detachAsker(*message->item);
            }
        }
        if (keptPull_ && keptPull_->item->rsponderUI.lock().get() == handler)
            detachAsker(*keptPull_->item);
    });
}

// Tells whether a chat message with this record id and receiver is still in one of the lists. Only
// two commands are known: 205001 is matched by toUid and 202001 by groupId, and any other gives
// false.
bool ZQCIMManager::isExsitSendChatMessageWithObjID(const std::string& objID, const std::string& recordID, int32_t cmd) {
    const char* chatKey = cmd == 205001 ? "toUid" : cmd == 202001 ? "groupId" : nullptr;
    if (!chatKey || held_.load() == 0)
        return false;
    bool found = false;
    queue_->sync([&] {
        for (List list : {List::Waiting, List::Write, List::Retry}) {
            for (const auto& message : queue(list)) {
                const auto* request = message->item->reqParm.dictionaryView();
                if (message->item->messageType != cmd || !request)
                    continue;
                auto text = [&](std::string_view key) {
                    const base::Value& value = request->lookup(key);
                    if (const auto* s = value.string())
                        return *s;
                    // Ids may be stored as numbers, so 42 is compared as "42". A missing field
                    // reads as empty text.
                    return value.isNumber() ? std::to_string(value.int64Value()) : std::string();
                };
                if (text("recordId") == recordID && text(chatKey) == objID)
                    found = true;
            }
        }
    });
    return found;
}

uint32_t ZQCIMManager::sequence() {
    uint32_t value = 0;
    // The synchronous hop reads the number in order with the queue's other work and fills the
    // local before returning.
    queue_->sync([&] { value = sequence_; });
    return value;
}

void ZQCIMManager::setSequence(uint32_t sequence) {
    queue_->sync([&] { sequence_ = sequence; });
}

ZQCIMManager::Queue& ZQCIMManager::queue(List list) {
    switch (list) {
    case List::Write:
        return writeQueue_;
    case List::Waiting:
        return waitingQueue_;
    case List::Retry:
        break;
    }
    return retryQueue_;
}

void ZQCIMManager::resetForTesting() {
    // The lists and counters are cleared on the queue they belong to. The flag is released
    // afterwards, so that the next run() can schedule a pass.
    queue_->sync([this] {
        writeQueue_.clear();
        readQueue_.clear();
        waitingQueue_.clear();
        retryQueue_.clear();
        pushTimes_.clear();
        keptPull_.reset();
        sequence_ = 0;
        getGroupMsgTimeoutCount_ = 0;
        updateClientInfoTimeoutCount_ = 0;
        noteHeld();
    });
    lock_.store(false);
    networkProblem_.store(false);
    install({});
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}
