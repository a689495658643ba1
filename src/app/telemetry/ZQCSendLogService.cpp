/*
 * Collects advert records and sends them along two paths. Real-time displays wait in a list until
 * it outgrows a limit or a repeating timer fires, while real-time taps are sent at once; both go
 * through the installed sender, whose answer reaches onLogSent and decides what leaves the lists.
 * Statistic displays wait until a notification makes sendShowLog join them into one event, and
 * statistic taps are logged directly. New records must be added at the back of a list, because a
 * finished send removes its records from the front by count.
 */
#include "app/telemetry/ZQCSendLogService.h"

#include "app/items/ZQCPromotionItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCSendLogRecords.h"
#include "app/telemetry/ZQCSendLogSender.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

#include <algorithm>
#include <utility>

namespace {

// Timer interval while no distance above 0 has been set.
constexpr double kSendLogDefaultDistance = 60;
// Limit of listed displays while the item setting is 0.
constexpr int64_t kSendLogDefaultItemsNum = 10;

// A tap's statistics event carries these keys of its record.
constexpr const char* kSendLogClickKeys[] = {
    "da_task",       "da_page",        "da_locate",   "da_type",   "da_obj_id", "fid",
    "tid",           "da_good_id",     "da_ext_info", "da_price",  "da_verify", "da_obj_name",
    "da_first_name", "da_second_name", "da_cpid",     "da_abtest", "da_idfa",
};
// A display batch takes these from its first record...
constexpr const char* kSendLogBatchFirstKeys[] = {
    "da_page", "da_type", "fid", "tid", "da_stime", "model", "phone_screen", "da_idfa",
};
// ...and these from every record of that page, joined by "|".
constexpr const char* kSendLogBatchJoinedKeys[] = {
    "da_locate",   "da_obj_id",     "da_good_id",     "da_ext_info", "da_price",  "da_verify",
    "da_obj_name", "da_first_name", "da_second_name", "da_cpid",     "da_abtest",
};

// Null both for a missing key and for a value that is not text. The result points into the record,
// so it must not outlive the value there.
const std::string* sendLogText(const ZQCSendLogService::Record& record, std::string_view key) {
    const base::Value* value = record->find(key);
    return value ? value->string() : nullptr;
}

// A record without a type is not a display and so takes the path of a tap.
bool sendLogIsShow(const ZQCSendLogService::Record& record) {
    const std::string* type = sendLogText(record, "da_type");
    return type && *type == "show";
}

// Whether `list` holds a display of the same advert; records without an
// advert id are never the same.
bool sendLogHoldsAdvert(const std::vector<ZQCSendLogService::Record>& list, const ZQCSendLogService::Record& record) {
    const std::string* id = sendLogText(record, "da_obj_id");
    if (!id)
        return false;
    return std::any_of(list.begin(), list.end(), [&](const auto& listed) {
        const std::string* other = sendLogText(listed, "da_obj_id");
        return other && *other == *id;
    });
}

// A full list turns the new record away and keeps the older ones. Dropping from the front instead
// would break onLogSent, which counts the sent records from there.
void sendLogAppend(std::vector<ZQCSendLogService::Record>& list, const ZQCSendLogService::Record& record) {
    if (list.size() < ZQCSendLogService::kMaxListedRecords)
        list.push_back(record);
}

// The ids "7", "8" and "9" give "7,8,9"; no ids give an empty text.
std::string sendLogJoined(const std::vector<std::string>& ids) {
    std::string text;
    for (const auto& id : ids) {
        if (!text.empty())
            text += ',';
        text += id;
    }
    return text;
}

} // namespace

// The observers are added here, so neither notification has an effect until the service has been
// constructed.
ZQCSendLogService::ZQCSendLogService() {
    auto& center = base::NotificationCenter::defaultCenter();
    // The service lives for the process, so the blocks may reach it directly.
    observers_.push_back(
        center.addObserver(kSaveShowLogNotification, nullptr, [this](const base::Notification&) { sendShowLog(); }));
    observers_.push_back(center.addObserver(kRemoveFrsLastIdsNotification, nullptr,
                                            [this](const base::Notification&) { removeFrsLastIds(); }));
}

// isNewAd travels beside the record instead of inside it, as it only steers the duplicate check
// and is not sent.
void ZQCSendLogService::saveRealTimeLogWithAd(const ZQCPromotionItem& ad, int32_t adLogType,
                                              const std::string& adSource, const std::optional<std::string>& fid,
                                              const std::optional<std::string>& tid) {
    sharedInstance()->saveRealTimeLog(ZQCSendLogRecords::realTimeRecord(ad, adLogType, adSource, fid, tid), ad.isNewAd);
}

void ZQCSendLogService::saveStatisticLogWithAd(const ZQCPromotionItem& ad, int32_t adLogType,
                                               const std::string& adSource, const std::optional<std::string>& fid,
                                               const std::optional<std::string>& tid) {
    sharedInstance()->saveStatisticLog(ZQCSendLogRecords::statisticRecord(ad, adLogType, adSource, fid, tid),
                                       ad.isNewAd);
}

void ZQCSendLogService::saveRealTimeLog(const Record& record, bool isNewAd) {
    if (!record)
        return;
    if (!sendLogIsShow(record)) {
        sendLogAppend(realTimeClickAdsArray_, record);
        // If the sender is missing or busy, the tap stays listed and goes with a later tap send.
        sendRealTimeClickLog();
        return;
    }
    // A display whose advert id is already waiting is not listed twice, unless the advert is
    // marked as new.
    if (isNewAd || !sendLogHoldsAdvert(realTimeShowAdsArray_, record))
        sendLogAppend(realTimeShowAdsArray_, record);
    startSendLogTimer();
    const int64_t limit = logItemsNum_ == 0 ? kSendLogDefaultItemsNum : logItemsNum_;
    // The comparison is strict: with the default of 10, the eleventh listed display starts a send.
    // The list shrinks only after a success, so until then each further display tries again.
    if (static_cast<int64_t>(realTimeShowAdsArray_.size()) > limit)
        sendRealTimeShowLog();
}

void ZQCSendLogService::saveStatisticLog(const Record& record, bool isNewAd) {
    if (!record)
        return;
    // Displays are only collected here and wait for sendShowLog; no timer or limit applies to
    // them.
    if (sendLogIsShow(record)) {
        if (isNewAd || !sendLogHoldsAdvert(statisticShowAdsArray_, record))
            sendLogAppend(statisticShowAdsArray_, record);
        return;
    }
    // A tap is logged at once, with the values its advert has.
    std::vector<std::pair<std::string, std::string>> params;
    // A key the record lacks is simply left out, whereas a display batch is not sent without its
    // keys.
    for (const char* key : kSendLogClickKeys)
        if (const std::string* value = sendLogText(record, key))
            params.emplace_back(key, *value);
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent(kStatEventKey, kStatEventType, std::move(params));
}

// Joins the waiting displays of one page, the page of the first record, into a single event. The
// event goes out only when the first record has each of its required keys and each joined key has
// a value in at least one record of that page; otherwise the method returns and leaves the list as
// it was.
void ZQCSendLogService::sendShowLog() {
    if (statisticShowAdsArray_.empty())
        return;
    // Refers into the list, so the list must not change while this is in use.
    const Record& first = statisticShowAdsArray_.front();
    std::vector<std::pair<std::string, std::string>> params = {{"da_task", "zqda"}};
    for (const char* key : kSendLogBatchFirstKeys) {
        const std::string* value = sendLogText(first, key);
        if (!value)
            return;
        params.emplace_back(key, *value);
    }
    // The loop above has already returned if the first record had no page, so the pointer is not
    // null here.
    const std::string page = *sendLogText(first, "da_page");
    for (const char* key : kSendLogBatchJoinedKeys) {
        // Being optional, it tells "no value yet" from a first value that is an empty text, which
        // still needs a separator after it.
        std::optional<std::string> joined;
        for (const auto& record : statisticShowAdsArray_) {
            const std::string* recordPage = sendLogText(record, "da_page");
            const std::string* value = sendLogText(record, key);
            if (!recordPage || *recordPage != page || !value)
                continue;
            joined = joined ? *joined + "|" + *value : *value;
        }
        if (!joined)
            return;
        params.emplace_back(key, std::move(*joined));
    }
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent(kStatEventKey, kStatEventType, std::move(params));
    // Cleared only after the event was handed over, and after the last use of the reference to its
    // first record.
    statisticShowAdsArray_.clear();
}

// The text is a snapshot: later changes to the array do not show in it until this is called again.
void ZQCSendLogService::saveFrsLastIds() {
    frsLastIds_ = sendLogJoined(frsLastIdsArray_);
}

void ZQCSendLogService::savePbLastIds() {
    pbLastIds_ = sendLogJoined(pbLastIdsArray_);
}

// The item limit is read at each display and so applies from the next one. The distance is read
// only when a timer is created, so a running timer keeps its old interval.
void ZQCSendLogService::setLogTogetherSettings(int64_t logDistance, int64_t logItemsNum) {
    logDistance_ = logDistance;
    logItemsNum_ = logItemsNum;
}

// Holding a timer is not enough, since an invalidated one no longer fires.
bool ZQCSendLogService::isSendLogTimerRunning() const {
    return sendLogTimer_ && sendLogTimer_->isValid();
}

// The ad-show setting reads as on for every value the sync hands in, so a
// display always starts the timer.
void ZQCSendLogService::startSendLogTimer() {
    // Later displays do not restart a running timer; otherwise a steady flow of them could put off
    // the send again and again.
    if (isSendLogTimerRunning())
        return;
    const double interval = logDistance_ > 0 ? static_cast<double>(logDistance_) : kSendLogDefaultDistance;
    // The timer repeats until it finds nothing to do. With 60 seconds, a display is sent at the
    // first tick; if that succeeds and no other display follows, the second tick finds the list
    // empty and stops the timer. The next display starts a new one.
    sendLogTimer_ = base::Timer::create(interval, true, [this](base::Timer&) {
        if (realTimeShowAdsArray_.empty())
            stopSendLogTimer();
        else
            sendRealTimeShowLog();
    });
    base::RunLoop::main().schedule(sendLogTimer_);
}

// Invalidating comes before letting go, because the run loop can hold the timer too, and dropping
// only this reference would not stop it.
void ZQCSendLogService::stopSendLogTimer() {
    if (sendLogTimer_)
        sendLogTimer_->invalidate();
    sendLogTimer_.reset();
}

void ZQCSendLogService::sendRealTimeShowLog() {
    sendLogWithAds(Sent::Show);
}

void ZQCSendLogService::sendRealTimeClickLog() {
    sendLogWithAds(Sent::Click);
}

// Sends the whole list but removes nothing from it. Records leave only when onLogSent hears the
// result, so a send the sender skips because another is under way loses nothing, and its answer
// need not be checked here.
void ZQCSendLogService::sendLogWithAds(Sent which) {
    const auto& list = which == Sent::Show ? realTimeShowAdsArray_ : realTimeClickAdsArray_;
    // Without a sender the records wait in their list.
    if (list.empty() || !sendLogModel_)
        return;
    auto ads = base::Array::create();
    for (const auto& record : list)
        ads->add(base::Value(record));
    // The count is fixed now because the list can grow before the answer comes: with 4 records
    // sent and 2 added meanwhile, a success removes the first 4 and keeps the 2.
    sendLogModel_->sendLogWithAds(ads, [which, count = list.size()](bool success) {
        ZQCSendLogService::sharedInstance()->onLogSent(which, count, success);
    });
}

void ZQCSendLogService::onLogSent(Sent which, size_t count, bool success) {
    auto& list = which == Sent::Show ? realTimeShowAdsArray_ : realTimeClickAdsArray_;
    // Records added while the send was under way were not in it and stay.
    count = std::min(count, list.size());
    // A failed display send changes nothing, so the same records go again at the next tick or the
    // next display over the limit.
    if (which == Sent::Show) {
        if (success)
            list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
        return;
    }
    // Each success shortens the list before sending again, so the chain ends when no tap is left
    // and sendLogWithAds returns at once.
    if (success) {
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
        // Taps made while the send was under way go now.
        sendRealTimeClickLog();
        return;
    }
    // Taps that did not go out ride with a later display send.
    for (const auto& record : list)
        if (!sendLogHoldsAdvert(realTimeShowAdsArray_, record))
            sendLogAppend(realTimeShowAdsArray_, record);
    // The loop above went through the whole list, not just the records that were sent, so taps
    // made during the failed send are cleared here too.
    list.clear();
}

// The observers stay, as only the constructor adds them. A send still under way can report back
// after this, and onLogSent then caps its count at the size of the emptied list.
void ZQCSendLogService::resetForTesting() {
    stopSendLogTimer();
    realTimeClickAdsArray_.clear();
    realTimeShowAdsArray_.clear();
    statisticShowAdsArray_.clear();
    frsLastIds_.clear();
    pbLastIds_.clear();
    frsLastIdsArray_.clear();
    pbLastIdsArray_.clear();
    sendLogModel_.reset();
    logDistance_ = 0;
    logItemsNum_ = 0;
}
