/*
 * Checks how displays of adverts and taps on them are collected, sent and logged. Each display
 * goes into two lists: a real-time one, sent in batches when it outgrows a count or a timer fires,
 * and a statistic one, turned into a single event when a notification is posted. Taps are sent and
 * logged at once, and a failed tap joins the real-time displays. A recording sender holds each
 * batch open until the test answers it, which lets a test act while a send is under way. Time is
 * virtual, so the timer moves only when a test advances it.
 */
#include "app/items/ZQCPromotionGoodsItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/support/AppTestHome.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCSendLogSender.h"
#include "app/telemetry/ZQCSendLogService.h"

#include "platform/base/NotificationCenter.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps each batch and its answer; a batch while one is open is skipped, as
// the request model does.
class RecordingAdSender final : public ZQCSendLogSender {
public:
    bool sendLogWithAds(const std::shared_ptr<base::Array>& ads, std::function<void(bool)> done) override {
        // A stored callback means that a batch is still open. Returning false tells the service
        // that nothing was taken.
        if (done_)
            return false;
        batches.push_back(ads);
        done_ = std::move(done);
        return true;
    }
    void answer(bool success) {
        // The callback is moved out and the member cleared before the call, so that a send started
        // from inside the callback is accepted. A batch must be open: calling an empty
        // std::function throws.
        auto done = std::move(done_);
        done_ = nullptr;
        done(success);
    }
    bool isSending() const { return static_cast<bool>(done_); }
    // The advert ids of a batch, joined by ",".
    std::string idsOf(size_t batch) const {
        // A record without an id shows as "-", so it cannot go unnoticed in a comparison.
        std::string ids;
        for (const auto& record : *batches.at(batch)) {
            if (!ids.empty())
                ids += ',';
            ids += record.dictionary()->get("da_obj_id").stringOr("-");
        }
        return ids;
    }

    std::vector<std::shared_ptr<base::Array>> batches;

private:
    std::function<void(bool)> done_;
};

class SendLogServiceTest : public testing::Test {
protected:
    // The service is shared, so each test gives it a sender of its own. The member is initialised
    // before this body runs.
    SendLogServiceTest() { service().setSendLogModel(sender_); }

    static ZQCSendLogService& service() { return *ZQCSendLogService::sharedInstance(); }
    static ZQCNewStatisticLogService& log() { return *ZQCNewStatisticLogService::sharedInstance(); }

    static std::shared_ptr<ZQCPromotionItem> advert(const std::string& id, bool withGoods = true) {
        auto ad = std::make_shared<ZQCPromotionItem>();
        ad->adId = id;
        ad->position = "3";
        ad->adName = "name " + id;
        ad->adFirstName = "first";
        ad->adSecondName = "second";
        ad->cpId = "cp";
        ad->adTest = "ab";
        ad->adPrice = "12";
        ad->planId = "plan";
        ad->advertiserId = "owner";
        ad->adVerify = "v" + id;
        ad->extInfo = "ext&" + id;
        // Goods are optional because an advert without them has no goods id, which changes what is
        // logged for it.
        if (withGoods) {
            auto goods = std::make_shared<ZQCPromotionGoodsItem>();
            goods->goodsId = "g" + id;
            ad->goodsInfo = base::Array::create({base::Value(goods)});
        }
        // Marks the advert as not yet shown since the page was loaded, so its next display counts.
        ad->isNewAd = true;
        return ad;
    }
    // What a forum page's cell does when it shows an advert.
    static void show(ZQCPromotionItem& ad, const char* page = "frs") {
        // The two calls feed the two lists and spell the page differently, "frs" here and "FRS"
        // below.
        ZQCSendLogService::saveStatisticLogWithAd(ad, ZQCSendLogService::kAdLogShow, page, "77", "");
        ZQCSendLogService::saveRealTimeLogWithAd(ad, ZQCSendLogService::kAdLogShow,
                                                 std::string(page) == "frs" ? "FRS" : "PB", "77", "");
        // Cleared only after both saves. If it were cleared between them, the second list would
        // miss the display of an advert that is shown again after a reload.
        ad.isNewAd = false;
    }
    static std::map<std::string, std::string> paramsOf(const ZQCNewStatisticLogService::Event& event) {
        return {event.extraParams.begin(), event.extraParams.end()};
    }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
    std::shared_ptr<RecordingAdSender> sender_ = std::make_shared<RecordingAdSender>();
};

TEST_F(SendLogServiceTest, RealTimeRecordOfADisplay) {
    auto ad = advert("11");
    // The real-time record has no da_cpid key, so a missing cpId must not stop it.
    ad->cpId.reset();
    ZQCSendLogService::saveRealTimeLogWithAd(*ad, ZQCSendLogService::kAdLogShow, "FRS", "77", "");
    ASSERT_EQ(service().realTimeShowAdsArray().size(), 1u);
    const auto& record = *service().realTimeShowAdsArray()[0];
    const std::vector<std::string> keys = {"da_task",     "da_page",     "da_locate",  "da_obj_id",  "da_fid",
                                           "da_threadid", "da_good_id",  "da_plan_id", "da_user_id", "da_price",
                                           "da_verify",   "da_ext_info", "ext",        "da_type"};
    // Compares the order of the keys as well as their names.
    EXPECT_EQ(record.keys(), keys);
    EXPECT_EQ(record.get("da_task").stringOr(), "zqda");
    EXPECT_EQ(record.get("da_good_id").stringOr(), "g11");
    // The fallback "-" tells an empty value from a missing one; the empty thread id must be there.
    EXPECT_EQ(record.get("da_threadid").stringOr("-"), "");
    EXPECT_EQ(record.get("da_type").stringOr(), "show");
    // The first display starts the timer but sends nothing by itself.
    EXPECT_TRUE(service().isSendLogTimerRunning());
    EXPECT_TRUE(sender_->batches.empty());
}

TEST_F(SendLogServiceTest, DisplaysAreCountedOncePerLoad) {
    auto ad = advert("11");
    show(*ad);
    // Scrolled off and on again.
    show(*ad);
    // The advert's id is already listed and it is no longer new, so the second display adds
    // nothing to either list.
    EXPECT_EQ(service().realTimeShowAdsArray().size(), 1u);
    EXPECT_EQ(service().statisticShowAdsArray().size(), 1u);
    // The page loaded again marks its adverts new.
    ad->isNewAd = true;
    show(*ad);
    EXPECT_EQ(service().realTimeShowAdsArray().size(), 2u);
    EXPECT_EQ(service().statisticShowAdsArray().size(), 2u);
    // Records without an id are never the same advert.
    auto anonymous = advert("x");
    anonymous->adId.reset();
    show(*anonymous);
    anonymous->isNewAd = false;
    show(*anonymous);
    // The two displays without an id are both added to the two already there, even though the
    // second is not marked new.
    EXPECT_EQ(service().realTimeShowAdsArray().size(), 4u);
}

TEST_F(SendLogServiceTest, DisplaysGoOutByCountOrTimer) {
    for (int i = 0; i < 10; ++i)
        show(*advert(std::to_string(i)));
    // Ten displays only reach the limit; the count has to be exceeded before a batch goes out.
    EXPECT_TRUE(sender_->batches.empty());
    // The eleventh display outgrows the default count of ten.
    show(*advert("10"));
    ASSERT_EQ(sender_->batches.size(), 1u);
    // The batch holds the whole list, including the display that set it off.
    EXPECT_EQ(sender_->batches[0]->count(), 11u);
    // One shown while the batch is under way is not in it and stays.
    show(*advert("12"));
    sender_->answer(true);
    // A successful answer removes just the records that were in the batch, so the advert shown
    // meanwhile is left.
    ASSERT_EQ(service().realTimeShowAdsArray().size(), 1u);

    // The timer (60 s by default) sends the rest, then stops on an empty list.
    time_.advance(59);
    // Still one batch at 59 s; the next second completes the interval.
    EXPECT_EQ(sender_->batches.size(), 1u);
    time_.advance(1);
    ASSERT_EQ(sender_->batches.size(), 2u);
    EXPECT_EQ(sender_->idsOf(1), "12");
    sender_->answer(true);
    time_.advance(60);
    // The tick at 120 s finds an empty list, sends nothing and stops the timer.
    EXPECT_FALSE(service().isSendLogTimerRunning());
    EXPECT_EQ(sender_->batches.size(), 2u);
}

TEST_F(SendLogServiceTest, SynchronisedSettingsSetCountAndInterval) {
    // The first value is the interval in seconds and the second the count: with 5 and 2, the third
    // display sends the batch.
    service().setLogTogetherSettings(5, 2);
    show(*advert("1"));
    show(*advert("2"));
    EXPECT_TRUE(sender_->batches.empty());
    show(*advert("3"));
    ASSERT_EQ(sender_->batches.size(), 1u);
    // A failed send keeps the list for the next tick.
    sender_->answer(false);
    time_.advance(5);
    ASSERT_EQ(sender_->batches.size(), 2u);
    // The same three records go out again, in the same order, though no new display was added.
    EXPECT_EQ(sender_->idsOf(1), "1,2,3");
}

TEST_F(SendLogServiceTest, ATapIsSentAndLoggedAtOnce) {
    auto ad = advert("11");
    ZQCSendLogService::saveStatisticLogWithAd(*ad, ZQCSendLogService::kAdLogButtonClick, "frs", "77", "");
    ZQCSendLogService::saveRealTimeLogWithAd(*ad, ZQCSendLogService::kAdLogButtonClick, "FRS", "77", "");
    // One tap is enough for a batch; neither count nor timer plays a part.
    ASSERT_EQ(sender_->batches.size(), 1u);
    // The real-time record says only "click", while the event below keeps the exact kind,
    // "btn_click".
    EXPECT_EQ((*sender_->batches[0])[0].dictionary()->get("da_type").stringOr(), "click");
    ASSERT_EQ(log().events().size(), 1u);
    const auto& event = log().events()[0];
    EXPECT_EQ(event.key, "ad_distribute");
    EXPECT_EQ(event.type, 100);
    // Here the forum and thread ids are called fid and tid, not da_fid and da_threadid as in the
    // real-time record.
    const std::map<std::string, std::string> expected = {
        {"da_task", "zqda"},
        {"da_page", "frs"},
        {"da_locate", "3"},
        {"da_type", "btn_click"},
        {"da_obj_id", "11"},
        {"fid", "77"},
        {"tid", ""},
        {"da_good_id", "g11"},
        {"da_ext_info", "ext&11"},
        {"da_price", "12"},
        {"da_verify", "v11"},
        {"da_obj_name", "name 11"},
        {"da_first_name", "first"},
        {"da_second_name", "second"},
        {"da_cpid", "cp"},
        {"da_abtest", "ab"},
        {"da_idfa", "00000000-0000-0000-0000-000000000000"},
    };
    EXPECT_EQ(paramsOf(event), expected);
    sender_->answer(true);
    // The click list is emptied by the successful answer. The statistic display list was never
    // touched, because a tap is logged directly as an event.
    EXPECT_TRUE(service().realTimeClickAdsArray().empty());
    EXPECT_TRUE(service().statisticShowAdsArray().empty());
}

TEST_F(SendLogServiceTest, FailedTapsRideWithTheNextDisplays) {
    // Puts advert 11 in the display list, so that the failed tap on it finds a record with the
    // same id.
    show(*advert("11"));
    ZQCSendLogService::saveRealTimeLogWithAd(*advert("11"), ZQCSendLogService::kAdLogAreaClick, "FRS", "77", "");
    ZQCSendLogService::saveRealTimeLogWithAd(*advert("12"), ZQCSendLogService::kAdLogAreaClick, "FRS", "77", "");
    // The second tap came while the first was under way, so both are in the
    // list when the first send fails.
    ASSERT_EQ(sender_->batches.size(), 1u);
    sender_->answer(false);
    // After a failure the taps leave their own list, so they are not sent a second time from
    // there.
    EXPECT_TRUE(service().realTimeClickAdsArray().empty());
    // The tap on 11 is already there as a display; the tap on 12 joins.
    ASSERT_EQ(service().realTimeShowAdsArray().size(), 2u);
    // The tick of the display timer, started by the display of 11, carries both records.
    time_.advance(60);
    ASSERT_EQ(sender_->batches.size(), 2u);
    EXPECT_EQ(sender_->idsOf(1), "11,12");
}

TEST_F(SendLogServiceTest, LeavingAPageLogsItsDisplaysAsOneEvent) {
    show(*advert("11"));
    show(*advert("12"));
    // The third advert has no goods, but the others on the page have, so the event can still be
    // built.
    show(*advert("13", false));
    show(*advert("21"), "pb");
    base::NotificationCenter::defaultCenter().post(ZQCSendLogService::kSaveShowLogNotification);
    ASSERT_EQ(log().events().size(), 1u);
    auto params = paramsOf(log().events()[0]);
    // A tap's event has seventeen parameters; da_stime, model and phone_screen are among those
    // found only here.
    EXPECT_EQ(params.size(), 20u);
    // Only the displays on the forum page go into the event; advert 21 was shown on "pb" and its
    // id is missing below.
    EXPECT_EQ(params["da_page"], "frs");
    EXPECT_EQ(params["da_type"], "show");
    // Values of several adverts are joined with "|" in the order of display.
    EXPECT_EQ(params["da_obj_id"], "11|12|13");
    // An advert without goods adds nothing, not even a separator.
    EXPECT_EQ(params["da_good_id"], "g11|g12");
    EXPECT_EQ(params["da_ext_info"], "ext&11|ext&12|ext&13");
    // Whole seconds, cut off and not rounded. The virtual clock stands still, so the comparison is
    // exact.
    EXPECT_EQ(params["da_stime"], std::to_string(static_cast<long long>(time_.clock().unixTime())));
    EXPECT_FALSE(params["model"].empty());
    EXPECT_EQ(params["phone_screen"], "1536,2048");
    // The thread page's display went with the list.
    EXPECT_TRUE(service().statisticShowAdsArray().empty());
}

TEST_F(SendLogServiceTest, ADisplayBatchWithAMissingValueWaits) {
    show(*advert("11", false));
    show(*advert("12", false));
    base::NotificationCenter::defaultCenter().post(ZQCSendLogService::kSaveShowLogNotification);
    // Neither advert has goods, so the joined goods id is empty and no event is written. One
    // advert with goods would have been enough, as the previous test shows.
    EXPECT_TRUE(log().events().empty());
    // Both records stay listed, so their displays are not lost by the failed attempt.
    EXPECT_EQ(service().statisticShowAdsArray().size(), 2u);
    // The list is bounded while it waits.
    for (size_t i = 0; i < ZQCSendLogService::kMaxListedRecords; ++i)
        show(*advert("n" + std::to_string(i), false));
    // Two more than the limit were shown in all, and the list stops at the limit.
    EXPECT_EQ(service().statisticShowAdsArray().size(), ZQCSendLogService::kMaxListedRecords);
}

TEST_F(SendLogServiceTest, LastIdsAreJoinedSavedAndForgotten) {
    // Saving with no ids set must give an empty text.
    service().saveFrsLastIds();
    EXPECT_EQ(service().frsLastIds(), "");
    service().setFrsLastIdsArray({"11", "12", "13"});
    // Setting the array does not touch the joined text; only the save builds it.
    EXPECT_EQ(service().frsLastIds(), "");
    service().saveFrsLastIds();
    EXPECT_EQ(service().frsLastIds(), "11,12,13");
    service().setPbLastIdsArray({"5"});
    service().savePbLastIds();
    base::NotificationCenter::defaultCenter().post(ZQCSendLogService::kRemoveFrsLastIdsNotification);
    // The notification clears the joined forum text alone. The array behind it and the thread
    // page's ids stay, so another save could build the text again.
    EXPECT_EQ(service().frsLastIds(), "");
    EXPECT_EQ(service().frsLastIdsArray().size(), 3u);
    EXPECT_EQ(service().pbLastIds(), "5");
    // An empty array replaces the three ids, so the save that follows finds nothing to join.
    service().setFrsLastIdsArray({});
    service().saveFrsLastIds();
    EXPECT_EQ(service().frsLastIds(), "");
}

} // namespace
