/*
 * Drives ZQCFrsPageActions, the tap handlers of a forum screen, and checks where a tap leads: a
 * message carrying a page config, a web page on one of two navigation controllers, a link given to
 * the router, or nowhere. The tests build a fresh actions object for each tap, alter the model's
 * forum data or the tapped row, and then read what the fixture recorded: sent messages, routed
 * links, statistics keys and the top of a navigation stack. Those records pile up within a test,
 * so later expectations either clear them first or count what came before.
 */
#include "app/forum/FrsPageActionsTestSupport.h"

#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/items/ZQCFrsTopItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCStarActivityItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Outcome = ZQCFrsPageActions::Outcome;

// The actions of a plain screen pushed over the root, on the forum "天气"
// (id 81570) with threads 1 and 2.
class FrsPageActionsTest : public zqtest::FrsActionsTest {
protected:
    // page_ has its initializer in the class, so it exists by the time this body runs although it
    // is declared last. It has to be on the stack before a tap, because tests compare the top of
    // navigation_ with page_ to see whether something was pushed.
    FrsPageActionsTest() { push(page_); }
    // The lucky bag test changes both the network state and the server settings. Putting them back
    // here rather than at the end of that test also covers a failed ASSERT, which leaves the test
    // body early.
    ~FrsPageActionsTest() override {
        setNetwork(net::NetworkStatus::ReachableViaWiFi);
        ZQCServerConfig::setCurrent(base::Value());
    }

    // Made anew from the current page_ and model_ on each call, so a test can change the forum
    // data between two taps and the next tap works on the changed data.
    ZQCFrsPageActions actions() { return ZQCFrsPageActions(*page_, model_); }

    // The fixed reserveID "900" is the key under which the notice itself is marked read. It is not
    // the id of the thread that the link names, so the two can be told apart in the expectations.
    static std::shared_ptr<ZQCFrsTopItem> noticeRow(const std::string& link) {
        auto row = std::make_shared<ZQCFrsTopItem>();
        row->itemIdentifier = ZQCFrsTopItem::kNoticeKey;
        row->notice = std::make_shared<ZQCFrsTopNotice>();
        row->notice->titleLink = link;
        row->notice->reserveID = "900";
        return row;
    }

    std::shared_ptr<ZQCBaseViewController> page_ = ZQCBaseViewController::create();
};

TEST_F(FrsPageActionsTest, ThreadRowOpensTheThreadPageWithItsFlagsAndMarksItRead) {
    // The token "M55" yields the thread id "55", which reaches both themeID and the read record.
    // The kind of thread shows up as topPostFlag 2, where the "T7" row of a later test gives 1.
    auto thread = forumtest::thread("M55");
    thread->tIsLive = base::Number(1);
    thread->tIsGood = base::Number(1);
    thread->isHotThread = true;
    ASSERT_TRUE(actions().frsCellClick(*thread));

    auto config = threadConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->themeID, "55");
    EXPECT_EQ(config->postID, std::nullopt);
    EXPECT_EQ(config->navigationController.lock(), navigation_);
    EXPECT_TRUE(config->pbConfig.isFrsGoin);
    EXPECT_EQ(config->pbConfig.topPostFlag, 2);
    EXPECT_TRUE(config->pbConfig.isLivePost);
    EXPECT_TRUE(config->pbConfig.isFinePost);
    EXPECT_TRUE(config->pbConfig.isHotGoin);
    // This flag belongs to threads reached through the notice link, so it has to stay false even
    // for a row that carries a top flag.
    EXPECT_FALSE(config->pbConfig.isTopNoticePost);
    EXPECT_EQ(config->pbConfig.pbViewMode, kDefaultPBViewMode);
    EXPECT_TRUE(FrsReaderRecord::sharedFrsReaderRecord()->hasRead("55"));
}

TEST_F(FrsPageActionsTest, NoticeLinkOpensAThreadOnlyForItsOwnSchemeAndRoutesTheRest) {
    // A "pb:" link opens a thread if digits follow, so "pb:12a" is dropped and is not routed
    // either. "frs:天气" and the https address go to the router whole, the second one with its
    // further colon intact. A link without a colon, or an empty one, opens nothing. In all six
    // cases the tap still returns true and the notice counts as read.
    struct Case {
        const char* link;
        const char* thread; // opened as the top notice, or none
        const char* routed; // handed whole to the link router, or none
    } const kCases[] = {
        {"pb:123", "123", nullptr}, // the thread page's own scheme
        {"pb:12a", nullptr, nullptr},
        {"frs:天气", nullptr, "frs:天气"},
        {"https://www.example.com/a:b", nullptr, "https://www.example.com/a:b"},
        {"nocolon", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.link);
        // One fixture serves all cases, so the records are emptied each time. Otherwise the "900"
        // marked by the previous case would satisfy hasRead by itself, and old links would spoil
        // the comparison below.
        sent_.clear();
        links_.clear();
        FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting();
        EXPECT_TRUE(actions().topCellLabelClick(*noticeRow(c.link)));
        EXPECT_TRUE(FrsReaderRecord::sharedFrsReaderRecord()->hasRead("900"));
        if (c.thread) {
            auto config = threadConfig();
            ASSERT_NE(config, nullptr);
            EXPECT_EQ(config->themeID, c.thread);
            EXPECT_TRUE(config->pbConfig.isTopNoticePost);
            EXPECT_TRUE(config->pbConfig.isFrsGoin);
        } else {
            EXPECT_TRUE(sent_.empty());
        }
        // Comparing the whole vector shows that the router got the link once and unchanged, or got
        // nothing. For "pb:123" it also proves that a link opened as a thread is not routed a
        // second time.
        EXPECT_EQ(links_, c.routed ? std::vector<std::string>{c.routed} : std::vector<std::string>{});
    }
}

TEST_F(FrsPageActionsTest, PinnedRowOpensItsThreadAndOtherTopRowsDoNothing) {
    auto row = std::make_shared<ZQCFrsTopItem>();
    row->itemIdentifier = ZQCFrsTopItem::kTopThreadKey;
    row->topItem = forumtest::thread("T7");
    row->topItem->tIsGood = base::Number(1);
    EXPECT_TRUE(actions().topCellLabelClick(*row));
    auto config = threadConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->themeID, "7");
    EXPECT_EQ(config->pbConfig.topPostFlag, 1);
    EXPECT_TRUE(config->pbConfig.isFinePost);
    EXPECT_FALSE(config->pbConfig.isTopNoticePost);
    EXPECT_TRUE(FrsReaderRecord::sharedFrsReaderRecord()->hasRead("7"));

    sent_.clear();
    // The row still holds its thread here, so the false result shows that the identifier picks the
    // branch and that a filled topItem is not enough.
    row->itemIdentifier = std::nullopt;
    EXPECT_FALSE(actions().topCellLabelClick(*row));
    EXPECT_TRUE(sent_.empty());
}

TEST_F(FrsPageActionsTest, LinkRowsOpenOnTheTabBarsNavigationAndActivitiesGoToTheRouter) {
    ZQCFrsTopCode code;
    code.tcCodeLink = "https://www.example.com/code";
    EXPECT_TRUE(actions().topCodeCellClick(code));
    EXPECT_EQ(webPageOn(tabs_), ZQCWebNavigation::checkUrl("https://www.example.com/code"));
    ZQCFrsNewsInfo news;
    news.niNewsLink = "https://www.example.com/news";
    EXPECT_TRUE(actions().newsInfoCellClick(news));
    // Lets a second pass on the test clock before the lookup, as this page goes onto a stack that
    // has only just received the previous one.
    time_.advance(1);
    EXPECT_EQ(webPageOn(tabs_), ZQCWebNavigation::checkUrl("https://www.example.com/news"));
    // The web pages went onto tabs_, so the screen's own navigation still has page_ on top.
    EXPECT_EQ(navigation_->topViewController(), page_);
    news.niNewsLink = "";
    EXPECT_FALSE(actions().newsInfoCellClick(news));

    ZQCStarActivityItem activity;
    // Blank text counts as no link. A usable link, however, is passed on untrimmed: the router
    // receives the star address below with both of its outer spaces.
    activity.url = "  ";
    EXPECT_FALSE(actions().starActivitesCellClick(activity));
    activity.url = " https://www.example.com/star ";
    EXPECT_TRUE(actions().starActivitesCellClick(activity));
    EXPECT_EQ(links_, std::vector<std::string>{" https://www.example.com/star "});
}

TEST_F(FrsPageActionsTest, ForumGameOpensThe2048GameOrRoutesItsLink) {
    // This value is handled within the app: it sends a message whose config takes the forum id and
    // name from the model. The https address further down goes to the router and adds no message,
    // which is why sent_ is still expected to hold one entry at the end.
    model_->frsData()->barInfo->gameUrl = "game:2048";
    EXPECT_TRUE(actions().frsGameCellClick());
    ASSERT_EQ(sent_.size(), 1u);
    auto game = std::dynamic_pointer_cast<ZQC2048MessageDataConfig>(sent_[0].config);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(sent_[0].cmd, 3000029);
    EXPECT_EQ(game->forumId, "81570");
    EXPECT_EQ(game->forumName, "天气");

    model_->frsData()->barInfo->gameUrl = "https://www.example.com/game";
    EXPECT_TRUE(actions().frsGameCellClick());
    EXPECT_EQ(links_, std::vector<std::string>{"https://www.example.com/game"});
    model_->frsData()->barInfo->gameUrl = "";
    EXPECT_FALSE(actions().frsGameCellClick());
    // The tap is counted before its link is judged: three taps give three entries, although the
    // one with the empty link returned false.
    EXPECT_EQ(stats(), (std::vector<std::string>{"frs_ourgame", "frs_ourgame", "frs_ourgame"}));

    // Without a forum id nothing happens, not even the count.
    model_->frsData()->barInfo->barId = std::nullopt;
    // The link that worked at the start is restored, so the missing barId is the one remaining
    // reason for the refusal.
    model_->frsData()->barInfo->gameUrl = "game:2048";
    EXPECT_FALSE(actions().frsGameCellClick());
    EXPECT_EQ(stats().size(), 3u);
    EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(FrsPageActionsTest, TicketsOpenTheStarForumsTicketPage) {
    // No starInfo has been set yet, so nothing opens, but the tap is counted. That is why two
    // "ticket_ck" entries are expected for one opened page. The argument is null in both calls, so
    // the address comes from the model.
    EXPECT_FALSE(actions().ticketCellClick(nullptr));
    model_->frsData()->starInfo = std::make_shared<ZQCStarInfo>();
    model_->frsData()->starInfo->ticket = std::make_shared<ZQCCommonTicketItem>();
    model_->frsData()->starInfo->ticket->ticketUrl = "https://www.example.com/ticket";
    EXPECT_TRUE(actions().ticketCellClick(nullptr));
    EXPECT_EQ(webPageOn(navigation_), ZQCWebNavigation::checkUrl("https://www.example.com/ticket"));
    EXPECT_EQ(stats(), (std::vector<std::string>{"ticket_ck", "ticket_ck"}));
}

TEST_F(FrsPageActionsTest, LuckyBagAndServiceAccountNeedANetworkAndALogin) {
    ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create({{ZQCWebConfig::kWebHostKey, "m.example.com"}})));
    // The id is percent-encoded into the query, so the space in "81 570" becomes %20. The host is
    // taken from the settings made just above.
    EXPECT_EQ(ZQCFrsPageActions::luckyBagUrl("81 570"), "https://m.example.com/mo/q/fudaiindex?fid=81%20570");
    zqtest::NotificationRecorder logins({ZQCAccountSettings::kShowLoginNotification});

    setNetwork(net::NetworkStatus::NotReachable);
    // Nobody is logged in at this point either, so the NoNetwork answer shows that the network is
    // checked before the login.
    EXPECT_EQ(actions().fortuneBagCellClick(), Outcome::NoNetwork);
    EXPECT_EQ(logins.posts().size(), 0u);
    setNetwork(net::NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(actions().fortuneBagCellClick(), Outcome::Login);
    EXPECT_EQ(actions().gconAccountCellClick(), Outcome::Login);
    // The account settings ask for the login page a moment later.
    time_.advance(ZQCAccountSettings::kShowLoginDelay);
    EXPECT_EQ(logins.posts().size(), 2u);
    // A tap that ends at the login leaves no page, message or statistics entry behind, so counting
    // comes after the login check here, unlike the game and ticket taps, which are counted even
    // when they open nothing.
    EXPECT_EQ(navigation_->topViewController(), page_);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(stats().empty());

    zqtest::TestLogin login("1001");
    EXPECT_EQ(actions().fortuneBagCellClick(), Outcome::Opened);
    EXPECT_EQ(webPageOn(navigation_), ZQCWebNavigation::checkUrl("https://m.example.com/mo/q/fudaiindex?fid=81570"));
    EXPECT_EQ(actions().gconAccountCellClick(), Outcome::Opened);
    // The lucky bag opened as a web page, so the service account chat accounts for the one
    // message.
    ASSERT_EQ(sent_.size(), 1u);
    auto chat = std::dynamic_pointer_cast<ZQCIMChatMessageDataConfig>(sent_[0].config);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->chatMsgType, 4);
    EXPECT_EQ(chat->chatObjId, "81570");
    EXPECT_EQ(chat->chatObjName, "天气");
    EXPECT_EQ(chat->enterIMChatType, 6);
    EXPECT_EQ(chat->sourceType, 0);
    EXPECT_EQ(stats(), (std::vector<std::string>{"lucky_bag_ck", "my_service_ck"}));

    // The account is still logged in and the network reachable, so NoForum can come from nothing
    // but the missing id.
    model_->frsData()->barInfo->barId = std::nullopt;
    EXPECT_EQ(actions().fortuneBagCellClick(), Outcome::NoForum);
    EXPECT_EQ(actions().gconAccountCellClick(), Outcome::NoForum);
}

TEST_F(FrsPageActionsTest, PromotionOpensByItsLinkTypeAndLeavesOnlyByAllowedSchemes) {
    ui::Application::shared().setOpenableSchemes({"https", "evil"});
    auto& application = ui::Application::shared();
    // Link type "2" leaves the app through iosUrl, type "1" pushes url as a web page and ignores
    // iosUrl, and type "3" opens nothing. An empty address of the kind that the type needs gives
    // false, even if the other address is filled.
    struct Case {
        const char* urlType;
        const char* url;
        const char* iosUrl;
        bool opened;
        const char* outside; // opened outside once the user agrees
        const char* page;    // pushed as a web page
    } const kCases[] = {
        {"2", "https://www.example.com/in", "https://apps.example.com/app/1", true, "https://apps.example.com/app/1",
         nullptr},
        {"2", "https://www.example.com/in", "evil://run", false, nullptr, nullptr},
        {"2", "https://www.example.com/in", "", false, nullptr, nullptr},
        {"1", "https://www.example.com/in", "https://apps.example.com/app/1", true, nullptr,
         "https://www.example.com/in"},
        {"1", "", "https://apps.example.com/app/1", false, nullptr, nullptr},
        {"3", "https://www.example.com/in", "https://apps.example.com/app/1", false, nullptr, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.urlType) + " " + c.url + " " + c.iosUrl);
        time_.advance(1);
        // Each case starts with page_ on top again. A web page left from an earlier case would
        // otherwise be found by webPageOn and pass for a new one.
        navigation_->popToViewController(page_, false);
        // The list of opened addresses grows over the whole loop, so a case is judged by the
        // difference from this count.
        const size_t before = application.openedURLs().size();
        auto advert = forumtest::advert("5", "3");
        advert->urlType = c.urlType;
        advert->url = c.url;
        advert->iosUrl = c.iosUrl;
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCSendLogService::sharedInstance()->resetForTesting();
        EXPECT_EQ(actions().openPromotionUrl(advert, ZQCFrsPageActions::kAdAreaClick), c.opened);
        // Every tap is recorded, whatever the advert opens: logged at once
        // and kept for the real-time upload, with the forum and no thread.
        const auto& events = ZQCNewStatisticLogService::sharedInstance()->events();
        ASSERT_EQ(events.size(), 1u);
        const std::map<std::string, std::string> params(events[0].extraParams.begin(), events[0].extraParams.end());
        EXPECT_EQ(events[0].key, ZQCSendLogService::kStatEventKey);
        EXPECT_EQ(params.at("da_page"), "frs");
        EXPECT_EQ(params.at("da_obj_id"), "5");
        EXPECT_EQ(params.at("fid"), "81570");
        EXPECT_EQ(params.at("tid"), "");
        const auto& realTime = ZQCSendLogService::sharedInstance()->realTimeClickAdsArray();
        ASSERT_EQ(realTime.size(), 1u);
        // The page name differs between the two records: "frs" in the logged event, "FRS" in the
        // entry for the real-time upload.
        EXPECT_EQ(realTime[0]->get("da_page").stringOr(), "FRS");
        // Answers the waiting question with button 1 and tells whether there was one. The tap
        // itself has already returned true by then, so true means that the question was put, not
        // that the user has left the app.
        EXPECT_EQ(ZQCOutsideLinks::answerPendingConfirmation(1), c.outside != nullptr);
        if (c.outside) {
            ASSERT_EQ(application.openedURLs().size(), before + 1);
            EXPECT_EQ(application.openedURLs().back().absoluteString(), c.outside);
        } else {
            EXPECT_EQ(application.openedURLs().size(), before);
        }
        EXPECT_EQ(webPageOn(navigation_), c.page ? ZQCWebNavigation::checkUrl(c.page) : std::string());
    }
    EXPECT_FALSE(actions().openPromotionUrl(nullptr, ZQCFrsPageActions::kAdAreaClick));
}

} // namespace
