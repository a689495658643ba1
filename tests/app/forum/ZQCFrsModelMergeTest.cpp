/*
 * Checks how the forum page's model turns answers into its lists and its next requests. Answers
 * are written as short tokens (t a thread, T a pin, M a member pin, L a live thread, then the id),
 * passed to handleDataCore(), and the lists are read back in the same notation. A page answer
 * leaves waiting ids, a request for more takes some of them, and its answer extends the list. The
 * log service, sync settings and user defaults are shared objects, so tests set what they depend
 * on first.
 */
#include "app/forum/ForumModelTestSupport.h"

#include "app/database/UserAccountData.h"
#include "app/items/ZQCFrsFeedForumItem.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"

#include "app/support/AppTestHome.h"
#include "app/telemetry/ZQCSendLogService.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/view/Screen.h"

#include "mxp/ui/Hardware.h"

#include <gtest/gtest.h>

namespace {

using forumtest::advert;
using forumtest::moreAnswer;
using forumtest::pageAnswer;
using forumtest::rowTokens;

class ZQCFrsModelMergeTest : public testing::Test {
protected:
    // A thread-list answer as the model receives it: the ids it asked for
    // first taken from the waiting ones.
    void takeMoreThreads(const std::string& tokens) {
        // The request has to be built first, as it fixes which ids the answer then drops. A failed
        // assertion leaves this helper but not the calling test.
        ASSERT_TRUE(model_->getRequestParamsWithtids(std::nullopt));
        model_->handleDataCore(moreAnswer(tokens), false);
    }

    // Declared before `model_`, so it exists when the model is created and outlives it; keep that
    // order. Table tests that need empty lists replace `model_` in each case.
    zqtest::AppTestHome home_;
    std::shared_ptr<ZQCFrsModel> model_ = ZQCFrsModel::create();
};

// Each step: before (what earlier steps left), the answer, after.
TEST_F(ZQCFrsModelMergeTest, AnswersMergeIntoTheTopAndThreadLists) {
    enum class Kind { Page, More, Cache };
    struct Step {
        Kind kind;
        const char* threads;
        const char* ids;
        int page;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* top;
        const char* frs;
        const char* waiting;
        int currentPage;
    };
    // In the third case 32 ids wait, 30 are asked for and one thread comes back; all 30 are
    // dropped, answered or not. In the fourth, ids 2 and 4 come back as live threads: they stay
    // out of the list but are no longer waiting either.
    const Case kCases[] = {
        {"member pins lead the pins; the rest keep their order",
         {{Kind::Page, "t1 T2 M3 t4 T5 M6", "7 8", 1}},
         "M3 M6 T2 T5",
         "t1 t4",
         "7 8",
         1},
        {"a thread-list answer extends and drops the ids it asked for",
         {{Kind::Page, "T1 t2", "3 4", 1}, {Kind::More, "t3 t4", nullptr, 0}},
         "T1",
         "t2 t3 t4",
         "",
         1},
        {"only the first 30 waiting ids are asked for and dropped",
         {{Kind::Page, "t1",
           "a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 a11 a12 a13 a14 a15 a16 a17 a18 a19 a20 a21 a22 a23 a24 a25 a26 a27 a28 a29 "
           "a30 a31 a32",
           1},
          {Kind::More, "ta1", nullptr, 0}},
         "",
         "t1 ta1",
         "a31 a32",
         1},
        {"live threads of an appended answer are left out",
         {{Kind::Page, "t1", "2 3 4", 1}, {Kind::More, "L2 t3 L4", nullptr, 0}},
         "",
         "t1 t3",
         "",
         1},
        {"live threads of the first answer stay", {{Kind::Page, "L1 t2", "", 1}}, "", "L1 t2", "", 1},
        {"the next page extends the list",
         {{Kind::Page, "T1 t2", "", 1}, {Kind::Page, "t3", "9", 2}},
         "T1",
         "t2 t3",
         "9",
         2},
        {"the first answer after the cache replaces it without a refresh",
         {{Kind::Cache, "t1 t2", "", 1}, {Kind::Page, "t3", "", 1}},
         "",
         "t3",
         "",
         1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        model_ = ZQCFrsModel::create();
        for (const auto& step : c.steps) {
            switch (step.kind) {
            case Kind::More:
                takeMoreThreads(step.threads);
                break;
            case Kind::Cache:
                // The flag true marks the answer as cached, which makes the next page answer
                // replace its rows instead of extending them.
                model_->handleDataCore(pageAnswer(step.threads, step.ids, step.page), true);
                break;
            case Kind::Page:
                model_->handleDataCore(pageAnswer(step.threads, step.ids, step.page), false);
                break;
            }
        }
        EXPECT_EQ(rowTokens(model_->topList()), c.top);
        EXPECT_EQ(rowTokens(model_->frsList()), c.frs);
        EXPECT_EQ(forumtest::joinedIds(model_->frsIdList()), c.waiting);
        EXPECT_TRUE(model_->curReqIdList().empty());
        EXPECT_EQ(model_->current_page(), c.currentPage);
        EXPECT_FALSE(model_->needRefresh());
    }
}

// frsData() is still the object handed in first, with its forum, bubble and paging; the
// thread-list answer changes none of these. Page 1 of 3 therefore still has a next page and no
// previous one.
TEST_F(ZQCFrsModelMergeTest, AThreadListAnswerKeepsThePagesForumPagingBubbleAndSpeedUp) {
    auto first = pageAnswer("t1", "2", 1, "天气");
    first->bubbleUrl = "https://img.example.com/bubble.png";
    first->bubbleFormat = "1,2,3";
    first->barInfo->canUseAccelerate = "1";
    first->barInfo->accelerateContent = "加速";
    model_->handleDataCore(first, false);
    takeMoreThreads("t2");

    const auto& page = model_->frsData();
    EXPECT_EQ(page, first);
    EXPECT_EQ(page->barInfo->barName, "天气");
    EXPECT_EQ(page->bubbleUrl, "https://img.example.com/bubble.png");
    EXPECT_EQ(page->bubbleFormat, "1,2,3");
    EXPECT_EQ(page->barInfo->canUseAccelerate, "1");
    EXPECT_EQ(page->barInfo->accelerateContent, "加速");
    EXPECT_EQ(model_->current_page(), 1);
    EXPECT_EQ(model_->totalPage(), 3);
    EXPECT_TRUE(model_->has_more());
    EXPECT_FALSE(model_->has_prev());
}

// The result is a mix and not the fresh object itself: the forum name 缓存 comes from the cached
// answer, the bubble address and thread t2 from the fresh one.
TEST_F(ZQCFrsModelMergeTest, APageAnswerAfterTheCacheKeepsTheForum) {
    model_->handleDataCore(pageAnswer("t1", "", 1, "缓存"), true);
    EXPECT_TRUE(model_->isShowingCache());
    auto fresh = pageAnswer("t2", "", 1, "天气");
    fresh->bubbleUrl = "https://img.example.com/new.png";
    model_->handleDataCore(fresh, false);
    EXPECT_FALSE(model_->isShowingCache());
    EXPECT_NE(model_->frsData(), fresh);
    EXPECT_EQ(model_->frsData()->barInfo->barName, "缓存");
    EXPECT_EQ(model_->frsData()->bubbleUrl, "https://img.example.com/new.png") << "a page answer brings its bubble";
    EXPECT_EQ(rowTokens(model_->frsData()->threadList), "t2");
}

// Adverts go in by ascending position, which counts rows from 1 and includes adverts already
// placed: a at 1 gives a t1 t2 t3 t4, then c at 4 gives a t1 t2 c t3 t4. One whose row is already
// an advert is left out, as b at 1 is. The game advert is chosen apart from that: the first usable
// one in position order, even at position 0.
TEST_F(ZQCFrsModelMergeTest, AdvertsArePlacedByPositionOnTheFirstPageOnly) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ZQCPromotionItem>> adverts;
        int page;
        const char* frs;
        const char* gameAdvert;
        const char* lastIds;
    };
    auto noAddress = advert("x", "2");
    noAddress->url = "";
    auto storeAdvert = advert("s", "2");
    storeAdvert->urlType = "2";
    storeAdvert->iosUrl = "itms://example.com/app";
    auto otherType = advert("o", "2");
    otherType->urlType = "3";
    const Case kCases[] = {
        {"sorted by position; of equal positions the first is placed",
         {advert("c", "4"), advert("a", "1"), advert("b", "1")},
         1,
         "ad:a t1 t2 ad:c t3 t4",
         "a",
         "a c"},
        {"a row that already is an advert is not doubled",
         {advert("a", "3"), advert("b", "3")},
         1,
         "t1 t2 ad:a t3 t4",
         "a",
         "a"},
        {"position 0, beyond the list, or without goods: not placed, but the first usable is the game advert",
         {advert("z", "0"), advert("far", "9"), advert("ng", "2", false)},
         1,
         "t1 t2 t3 t4",
         "z",
         ""},
        {"missing address or unknown type: unusable",
         {noAddress, otherType, storeAdvert},
         1,
         "t1 ad:s t2 t3 t4",
         "s",
         "s"},
        {"not on page 2", {advert("a", "1")}, 2, "t1 t2 t3 t4", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The log service outlives the model, so the ids of the previous case are cleared; a case
        // that places nothing must end with none.
        ZQCSendLogService::sharedInstance()->setFrsLastIdsArray({});
        model_ = ZQCFrsModel::create();
        auto answer = pageAnswer("t1 t2 t3 t4", "", c.page);
        answer->barInfo->appList = base::Array::create();
        for (const auto& ad : c.adverts) {
            ad->isNewAd = false;
            answer->barInfo->appList->add(base::Value(ad));
        }
        model_->handleDataCore(answer, false);
        EXPECT_EQ(rowTokens(model_->frsList()), c.frs);
        EXPECT_EQ(model_->gamePromotionItem() ? model_->gamePromotionItem()->adId.value_or("") : "", c.gameAdvert);
        EXPECT_EQ(forumtest::joinedIds(ZQCSendLogService::sharedInstance()->frsLastIdsArray()), c.lastIds);
    }
}

// The ids pass through three stages: handling the answer places the adverts, saveFrsLastIds()
// releases their ids, and the next request joins them with commas as `lastids`. With none saved
// the key is left out, not sent empty.
TEST_F(ZQCFrsModelMergeTest, TheNextPageRequestSendsTheAdvertsTheLogSaved) {
    auto log = ZQCSendLogService::sharedInstance();
    model_ = ZQCFrsModel::create();
    auto answer = pageAnswer("t1 t2 t3 t4", "", 1);
    answer->barInfo->appList = base::Array::create({base::Value(advert("a", "1")), base::Value(advert("b", "3"))});
    model_->handleDataCore(answer, false);
    // Placed, but not shown yet.
    EXPECT_FALSE(model_->getRequestParamsWithPage(1, std::nullopt)->contains("lastids"));
    log->saveFrsLastIds();
    EXPECT_EQ(model_->getRequestParamsWithPage(1, std::nullopt)->get("lastids").stringOr(), "a,b");
    // Leaving the forum page forgets them.
    base::NotificationCenter::defaultCenter().post(ZQCSendLogService::kRemoveFrsLastIdsNotification);
    EXPECT_FALSE(model_->getRequestParamsWithPage(1, std::nullopt)->contains("lastids"));
}

// The whole list is compared as key=value strings, so order, encoding and presence are checked at
// once. A parameter added to the request has to be added here too, at its place.
TEST_F(ZQCFrsModelMergeTest, ThePageRequestCarriesTheServicesParametersInOrder) {
    auto& settings = *ZQCSyncSettings::getInstance();
    // The settings object is shared, so the old notice settings are kept aside and put back once
    // the request has been compared.
    const auto notice = settings.noticeConfig;
    settings.noticeConfig = std::make_shared<NoticeConfig>();
    settings.noticeConfig->abstractOnStatus = 1; // titles only: pages of 60
    settings.setFrsRspTime(std::string("1523"));
    model_->setBaName(std::string("摄影 吧"));
    // The good area's class, without waiting for its page.
    model_->getGoodWithCid(std::string("4"), std::string("精品"));
    // Ends the request that getGoodWithCid() started, while the class it set stays: is_good=1 and
    // cid=4 below come from it.
    model_->cancel();
    model_->setStType_SideBar(std::string("sidebar"));
    model_->setStParam(std::string("7"));
    auto params = model_->getRequestParamsWithPage(2, std::nullopt);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *params)
        keys.push_back(key + "=" + value.stringOr());
    // In the order the page builds them; the screen class of an iPad of
    // scale 2, full picture quality, and the advertising identifier of a
    // system of 6.0 or later.
    EXPECT_EQ(keys, (std::vector<std::string>{"pn=2", "is_good=1", "cid=4", "kw=%E6%91%84%E5%BD%B1%20%E5%90%A7",
                                              "rn=60", "rn_need=30", "ctime=1523", "st_type=sidebar", "st_param=7",
                                              "scr_w=640", "scr_h=960", "q_type=100", "with_group=1",
                                              "da_idfa=00000000-0000-0000-0000-000000000000", "_os_version=9.3.5",
                                              "platform=" + Hardware::zqcPlatform()}));
    settings.setFrsRspTime(std::nullopt);
    settings.noticeConfig = notice;

    // A system below 6.0 has no advertising identifier to send.
    auto profile = ui::Screen::main().profile();
    profile.systemVersion = "5.1.1";
    ui::Screen::setMainProfile(profile);
    params = model_->getRequestParamsWithPage(1, std::nullopt);
    // The changed profile is needed for one request. It is reset before the checks, so later code
    // sees the usual screen again whatever they find.
    ui::Screen::resetForTesting();
    EXPECT_FALSE(params->contains("da_idfa"));
    EXPECT_EQ(params->get("_os_version").stringOr(), "5.1.1");
}

// The block goes in at index 6, counted from 0: with seven threads t7 comes behind it, with
// exactly six it is the last row. An empty list takes it as its one row.
TEST_F(ZQCFrsModelMergeTest, TheRecommendedForumsBlockGoesAtRowSixOnce) {
    struct Case {
        const char* threads;
        const char* frs;
    };
    const Case kCases[] = {
        {"t1 t2 t3 t4 t5 t6", "t1 t2 t3 t4 t5 t6 feed"},
        {"t1 t2 t3 t4 t5 t6 t7", "t1 t2 t3 t4 t5 t6 feed t7"},
        {"", "feed"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.threads);
        model_ = ZQCFrsModel::create();
        auto answer = pageAnswer(c.threads);
        answer->barInfo->frsFeed = std::make_shared<ZQCFrsFeedInfo>();
        answer->barInfo->frsFeed->forums = base::Array::create({base::Value(std::make_shared<ZQCFrsFeedForumItem>())});
        model_->handleDataCore(answer, false);
        EXPECT_EQ(rowTokens(model_->frsList()), c.frs);
    }
    // `model_` is still that of the last case, whose list holds nothing but the block.
    model_->handleDataCore(pageAnswer("t8", "", 2), false);
    EXPECT_EQ(rowTokens(model_->frsList()), "feed t8") << "the block is not placed a second time";
}

// By default the limit is 390 rows and the stable point 90. 420 rows are 30 over, but 25 go at
// most; 400 are 10 over and lose 10; 390 lose none. A stable point of 500 lies beyond the list, so
// nothing goes, and "0" falls back to 90.
TEST_F(ZQCFrsModelMergeTest, LongListsLoseAtMost25RowsFromTheStablePoint) {
    struct Case {
        int rows;
        const char* stablePN;
        int removed;
        double height;
    };
    // Thread i is i points tall: rows 90..114 sum to 2550, 90..99 to 945.
    const Case kCases[] = {
        {420, nullptr, 25, 2550}, {400, nullptr, 10, 945}, {390, nullptr, 0, -1},
        {420, "500", 0, -1},      {420, "0", 25, 2550},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rows);
        auto sync = std::make_shared<SyncData>();
        if (c.stablePN)
            sync->frsStablePN = c.stablePN;
        ZQCSyncSettings::getInstance()->syncData = sync;
        model_ = ZQCFrsModel::create();
        // A sum of these row heights cannot be -1, so finding it afterwards shows that the height
        // was not touched when nothing was removed.
        model_->setRemovedItemsHeight(-1);
        auto answer = pageAnswer("");
        for (int i = 0; i < c.rows; ++i) {
            auto item = forumtest::thread("t" + std::to_string(i));
            item->frsItemHeight = i;
            answer->threadList->add(base::Value(item));
        }
        model_->handleDataCore(answer, false);
        ASSERT_EQ(model_->frsList()->count(), static_cast<size_t>(c.rows - c.removed));
        EXPECT_DOUBLE_EQ(model_->removedItemsHeight(), c.height);
        if (c.removed > 0) {
            // Row 89, just above the stable point, stays. Row 90 is now the first one behind the
            // removed stretch: thread 115 when 25 went, thread 100 when 10 went.
            EXPECT_EQ((*model_->frsList())[89].objectAs<ZQCFrsDataItem>()->tID, "89");
            EXPECT_EQ((*model_->frsList())[90].objectAs<ZQCFrsDataItem>()->tID, std::to_string(90 + c.removed));
        }
    }
}

// The settings arrive as strings. Unset, zero and negative ones give 390 and 90, while "500" and
// "40" are taken as they are.
TEST_F(ZQCFrsModelMergeTest, SyncedThresholdsBelowOneFallBackToTheDefaults) {
    struct Case {
        const char* maxCache;
        const char* stablePN;
        int64_t max;
        int64_t pn;
    };
    const Case kCases[] = {{nullptr, nullptr, 390, 90}, {"0", "-3", 390, 90}, {"500", "40", 500, 40}};
    for (const auto& c : kCases) {
        auto sync = std::make_shared<SyncData>();
        if (c.maxCache)
            sync->frsMaxCache = c.maxCache;
        if (c.stablePN)
            sync->frsStablePN = c.stablePN;
        ZQCSyncSettings::getInstance()->syncData = sync;
        auto model = ZQCFrsModel::create();
        EXPECT_EQ(model->maxThreshold(), c.max);
        EXPECT_EQ(model->pnThreshold(), c.pn);
    }
}

// Both cases leave ids 2 and 3 waiting, so there would be something to ask for; still no request
// starts and no ids are taken. hasMore "0" stops the first although the total is 3, and the total
// of 1 stops the second although hasMore is "1".
TEST_F(ZQCFrsModelMergeTest, PagingAsksForNothingOutsideThePages) {
    struct Case {
        const char* name;
        const char* hasMore;
        const char* totalPage;
        int page;
    };
    const Case kCases[] = {
        {"no more pages", "0", "3", 1},
        {"past the last page", "1", "1", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        model_ = ZQCFrsModel::create();
        auto answer = pageAnswer("t1", "2 3", c.page);
        answer->page->hasMore = c.hasMore;
        answer->page->totalPage = c.totalPage;
        model_->handleDataCore(answer, false);
        model_->mergeNextPage();
        EXPECT_FALSE(model_->isProcessData());
        EXPECT_TRUE(model_->curReqIdList().empty());
    }
    model_ = ZQCFrsModel::create();
    model_->handleDataCore(pageAnswer("t1", "", 1), false);
    model_->gotoPrevPage();
    EXPECT_FALSE(model_->isProcessData()) << "no page 0";
}

// T1 sits in the top list, so row 0 of the thread list is t2. The removal has to reach the threads
// that the rebuild reads from, or t2 would return with refreshDataAfterManager() or with the next
// page.
TEST_F(ZQCFrsModelMergeTest, ADeletedThreadDoesNotComeBackOnTheRebuild) {
    model_->handleDataCore(pageAnswer("T1 t2 t3"), false);
    auto deleted = (*model_->frsList())[0].objectAs<ZQCFrsDataItem>();
    model_->removeThread(deleted);
    model_->refreshDataAfterManager();
    EXPECT_EQ(rowTokens(model_->topList()), "T1");
    EXPECT_EQ(rowTokens(model_->frsList()), "t3");
    model_->handleDataCore(pageAnswer("t4", "", 2), false);
    EXPECT_EQ(rowTokens(model_->frsList()), "t3 t4");
}

TEST_F(ZQCFrsModelMergeTest, ManagerStateAndColourEggsFollowTheAnswer) {
    auto account = std::make_shared<UserAccountData>();
    // The same id as the answer's `uid` below. With `isManager` at 1 the test expects a manager
    // setting marked isBigManager, with the model as its delegate.
    account->uID = "42";
    ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    auto answer = pageAnswer("t1 t2 t3");
    answer->isManager = base::Number(1);
    answer->uid = "42";
    (*answer->threadList)[0].objectAs<ZQCFrsDataItem>()->tTitle = "Happy NEW year";
    (*answer->threadList)[1].objectAs<ZQCFrsDataItem>()->tIsNTitle = base::Number(1);
    (*answer->threadList)[1].objectAs<ZQCFrsDataItem>()->tTitle = "new";
    auto egg = std::make_shared<ZQCColorEggItem>();
    // "new Year" is found in "Happy NEW year": case is ignored, and the word may stand inside a
    // longer title.
    egg->holidayWords = base::Array::create({base::Value(""), base::Value("new Year")});
    answer->colorEggArray = base::Array::create({base::Value(egg)});
    model_->handleDataCore(answer, false);
    model_->handleColorEgg(answer);

    ASSERT_TRUE(model_->managerSetting());
    EXPECT_TRUE(model_->managerSetting()->isBigManager);
    EXPECT_EQ(model_->managerSetting()->delegate(), std::static_pointer_cast<ZQCForumManagerDelegate>(model_));
    std::vector<bool> eggs;
    for (const auto& row : *model_->frsList()) {
        auto item = row.objectAs<ZQCFrsDataItem>();
        eggs.push_back(item->needShowColorEgg);
        EXPECT_EQ(item->uIsManager, base::Number(1));
    }
    EXPECT_EQ(eggs, (std::vector<bool>{true, false, false}));
}

// One model gives different results from case to case, so the stored list is read again on each
// call. An entry counts for its own forum id, and the closing value may be the string "0" or the
// number 0; with no matching entry the promotion is shown.
TEST_F(ZQCFrsModelMergeTest, AClosedAdvertHidesTheForumsPromotion) {
    struct Case {
        const char* name;
        base::Value list;
        bool shown;
    };
    auto entry = [](const char* forumId, base::Value show) {
        return base::Value(base::Dictionary::create({{"forumId", forumId}, {"showPromotion", std::move(show)}}));
    };
    const Case kCases[] = {
        {"no list", base::Value(), true},
        {"another forum", base::Value(base::Array::create({entry("1", "0")})), true},
        {"closed here", base::Value(base::Array::create({entry("81570", "0")})), false},
        {"closed as a number", base::Value(base::Array::create({entry("81570", 0)})), false},
        {"shown here", base::Value(base::Array::create({entry("81570", "1")})), true},
    };
    model_->handleDataCore(pageAnswer("t1"), false);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(base::UserDefaults::standard().setObject(ZQCFrsModel::kPromotionListKey, c.list).ok());
        EXPECT_EQ(model_->showPromotion(), c.shown);
    }
    base::UserDefaults::standard().removeObject(ZQCFrsModel::kPromotionListKey);
}

// The new thread goes behind the leading live threads, after L2 and before t3. When the list holds
// nothing but live threads it goes first instead, and an empty list takes it as its one row.
TEST_F(ZQCFrsModelMergeTest, APostedThreadGoesInUnderTheLiveThreadsWithItsAuthor) {
    const struct {
        const char* threads;
        const char* after;
    } kCases[] = {
        {"L1 L2 t3 t4", "L1 L2 t9 t3 t4"},
        {"t3 t4", "t9 t3 t4"},
        // Only live threads: the new one goes first.
        {"L1 L2", "t9 L1 L2"},
        {"", "t9"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.threads);
        model_ = ZQCFrsModel::create();
        model_->handleDataCore(pageAnswer(c.threads), false);
        auto posted = forumtest::thread("t9");
        auto author = std::make_shared<ZQCUserItem>();
        author->uID = "u9";
        // Registers the author with the current answer, under the id in `userInfoMap` and at the
        // end of `userListArray`, and sets it on the thread before the row goes in.
        model_->adoptPostedAuthor(*posted, author);
        model_->insertPostedThread(posted);
        EXPECT_EQ(forumtest::rowTokens(model_->frsList()), c.after);
        EXPECT_EQ(posted->authorInfo, author);
        const auto answer = model_->frsData();
        EXPECT_TRUE(answer->userInfoMap->contains("u9"));
        ASSERT_TRUE(answer->userListArray);
        EXPECT_EQ((*answer->userListArray)[answer->userListArray->count() - 1].objectAs<ZQCUserItem>(), author);
    }
}

} // namespace
