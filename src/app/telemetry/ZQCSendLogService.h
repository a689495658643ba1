#pragma once

#include "mxp/core/MXPSingleton.h"
#include "platform/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class ObserverToken;
class Timer;
} // namespace base

class ZQCPromotionItem;
class ZQCSendLogSender;

// The advert logs. Every display or tap of an advert that a page reports is
// kept twice: as a real-time record, sent in batches by the installed sender
// (taps at once, displays when the timer fires or the list outgrows the
// synchronised count), and as a statistics record, logged as the event
// "ad_distribute" (taps at once, a page's displays as one event when it
// disappears). It also remembers the ids of the adverts the last forum page
// and thread page placed, which their next request sends as "lastids".
// Lists live in memory only. Main thread only.
class ZQCSendLogService : public MXPSingleton<ZQCSendLogService> {
public:
    // Posted by the pages when they are about to disappear: log their
    // displays.
    static constexpr const char* kSaveShowLogNotification = "ZQCSaveShowLogNotification";
    // Posted when the user leaves a forum page with the back action.
    static constexpr const char* kRemoveFrsLastIdsNotification = "ZQCRemoveFrsLastIdsNotification";
    static constexpr const char* kStatEventKey = "ad_distribute";
    static constexpr int32_t kStatEventType = 100;
    // A list keeps at most this many records; later ones are dropped until it
    // has been sent or logged.
    static constexpr size_t kMaxListedRecords = 200;

    enum AdLogType : int32_t { kAdLogShow = 0, kAdLogAreaClick = 1, kAdLogButtonClick = 2 };
    using Record = std::shared_ptr<base::Dictionary>;

    // Source "FRS" or "PB"; the thread id is empty on the forum page.
    static void saveRealTimeLogWithAd(const ZQCPromotionItem& ad, int32_t adLogType, const std::string& adSource,
                                      const std::optional<std::string>& fid, const std::optional<std::string>& tid);
    // Source "frs" or "pb".
    static void saveStatisticLogWithAd(const ZQCPromotionItem& ad, int32_t adLogType, const std::string& adSource,
                                       const std::optional<std::string>& fid, const std::optional<std::string>& tid);

    void saveRealTimeLog(const Record& record, bool isNewAd);
    void saveStatisticLog(const Record& record, bool isNewAd);
    // The displays of the first record's page as one "ad_distribute" event;
    // nothing while any of its values is missing.
    void sendShowLog();

    // The ids of the adverts the latest forum (thread) page load placed.
    const std::vector<std::string>& frsLastIdsArray() const { return frsLastIdsArray_; }
    void setFrsLastIdsArray(std::vector<std::string> ids) { frsLastIdsArray_ = std::move(ids); }
    const std::vector<std::string>& pbLastIdsArray() const { return pbLastIdsArray_; }
    void setPbLastIdsArray(std::vector<std::string> ids) { pbLastIdsArray_ = std::move(ids); }
    // Those ids joined by ","; empty for none.
    const std::string& frsLastIds() const { return frsLastIds_; }
    const std::string& pbLastIds() const { return pbLastIds_; }
    void saveFrsLastIds();
    void savePbLastIds();
    // Forgets the joined text; the id list stays.
    void removeFrsLastIds() { frsLastIds_.clear(); }

    // The synchronised advert-log settings: the send interval in seconds and
    // the display count that sends at once (0: 60 s and 10).
    void setLogTogetherSettings(int64_t logDistance, int64_t logItemsNum);
    void setSendLogModel(std::shared_ptr<ZQCSendLogSender> sender) { sendLogModel_ = std::move(sender); }

    const std::vector<Record>& realTimeClickAdsArray() const { return realTimeClickAdsArray_; }
    const std::vector<Record>& realTimeShowAdsArray() const { return realTimeShowAdsArray_; }
    const std::vector<Record>& statisticShowAdsArray() const { return statisticShowAdsArray_; }
    bool isSendLogTimerRunning() const;

    // Empties the lists and ids, stops the timer, drops the sender and the
    // settings.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCSendLogService>;
    ZQCSendLogService();

    enum class Sent { Show, Click };

    void startSendLogTimer();
    void stopSendLogTimer();
    void sendRealTimeShowLog();
    void sendRealTimeClickLog();
    void sendLogWithAds(Sent which);
    void onLogSent(Sent which, size_t count, bool success);

    std::shared_ptr<base::Timer> sendLogTimer_;
    std::vector<Record> realTimeClickAdsArray_;
    std::vector<Record> realTimeShowAdsArray_;
    std::vector<Record> statisticShowAdsArray_;
    std::string frsLastIds_;
    std::string pbLastIds_;
    std::vector<std::string> frsLastIdsArray_;
    std::vector<std::string> pbLastIdsArray_;
    std::shared_ptr<ZQCSendLogSender> sendLogModel_;
    int64_t logDistance_ = 0;
    int64_t logItemsNum_ = 0;
    std::vector<std::shared_ptr<base::ObserverToken>> observers_;
};
