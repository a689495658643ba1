// The forum header block as both forum pages drive it: the header and the
// banner heard by the page, the recommended forums, the sign-in counts, the
// reply bubble the composer relays, and the older page's group, ticket and
// good-class entries.
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/forum/ZQCFrsViewController.h"

#include "app/forum/BaOrgPageTestSupport.h"
#include "app/forum/ForumScreenFixture.h"
#include "app/forum/ZQCFrsBubble.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/UserAccountData.h"
#include "app/forumheader/ZQCFrsBannerView.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsRecommendHeaderView.h"
#include "app/items/ZQCCommonSignInfoItem.h"
#include "app/items/ZQCCommonSignUserItem.h"
#include "app/items/ZQCCommonTicketItem.h"
#include "app/items/ZQCFrsBannerItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/messageconfig/ZQCForumDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/groups/ZQCIMForumGroupViewController.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include "peer/ForumCommits.h"
#include "peer/SampleForum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;

// Type tags for the typed suite: a tag names a page class and knows how to push it, so that one
// test body runs on both pages. A further page needs a struct with the same `Page` and `open`, an
// entry in `Pages` and a name in `PageNames`.
struct LivePage {
    using Page = ZQCBaOrgViewController;
    static std::shared_ptr<Page> open(const std::shared_ptr<ui::NavigationController>& navigation) {
        return Page::pushBaOrgViewController(navigation, SampleForum::kForumName, std::nullopt, false);
    }
};

struct OlderPage {
    using Page = ZQCFrsViewController;
    static std::shared_ptr<Page> open(const std::shared_ptr<ui::NavigationController>& navigation) {
        return Page::pushFrsViewController(navigation, SampleForum::kForumName, std::nullopt, false);
    }
};

// Shared steps for the tests of both pages. The base class does not depend on `Kind`, but this
// class does, so the typed tests have to reach its members through `this->`.
template <typename Kind> class FrsPageHeaderTest : public zqtest::ForumScreenFixture {
protected:
    using Page = typename Kind::Page;

    void SetUp() override {
        ForumScreenFixture::SetUp();
        ZQCBaOrgViewController::registerTasks(*MXPMessageManager::sharedInstance());
        peer::ForumCommits::install(server_, kSignSuffix);
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }

    // These counters and stored defaults outlive a page. The bubble test expects "0" under
    // kExpireKey right after loading, so a value kept from an earlier test must not be there when
    // the page opens.
    void resetPageState() override {
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        base::UserDefaults::standard().removeObject(ZQCFrsBubble::kExpireKey);
        base::UserDefaults::standard().removeObject(ZQCFrsModel::kPromotionListKey);
    }

    std::shared_ptr<Page> openLoaded() {
        auto page = Kind::open(navigation_);
        // Waits for two things: a thread list with rows, and the end of the model's processing,
        // because the list alone may be there while the model is still at work. A timeout is noted
        // by EXPECT, so the page is returned all the same and the test goes on with the failure
        // recorded.
        EXPECT_TRUE(zqtest::runUntil([&] {
            const auto& model = *page->frsModel();
            return model.frsList() && model.frsList()->count() > 0 && !model.isProcessData();
        }));
        return page;
    }

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves just this function,
    // not the test that called it. The token set here comes back as the `zqs` form value that the
    // follow test checks.
    static void logIn() {
        auto account = std::make_shared<UserAccountData>();
        account->uID = "1001";
        account->uZqs = "reader-token";
        account->uName = "reader";
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
    }

    // Screen commands sent on the bus with their parameter objects.
    std::vector<base::Value>& record(int64_t command) {
        // The task and the caller both keep a reference to this entry. Map entries stay where they
        // are when other commands are added, so the references hold while several commands are
        // recorded. A null answer means that the command is noted and nothing is sent back.
        auto& sent = sent_[command];
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            command,
            [&sent](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                sent.push_back(message->dataConfig);
                return nullptr;
            }));
        return sent;
    }

    // The plain counters logged, in order.
    static std::vector<std::string> loggedKeys() {
        std::vector<std::string> keys;
        // Events such as "game_down" are of another sort and are read through events() instead, so
        // they never disturb the exact comparisons made with this list.
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            if (record.kind == ZQCNewStatisticLogService::Kind::Stat)
                keys.push_back(record.text);
        return keys;
    }

    // The banner takes the answer's banner item: the live page asks for it,
    // the older page's banner takes it whenever its list header is made.
    static void rebindBanner(Page& page) {
        // The choice is made at compile time, so the accessor in the branch not taken does not
        // have to exist on this page.
        if constexpr (std::is_same_v<Page, ZQCBaOrgViewController>)
            page.getForumBannerView();
        else
            page.bannerView();
    }

    static std::shared_ptr<ZQCFrsBannerView> shownBanner(const ui::View& container) {
        // Looks at the direct subviews alone and returns the first banner among them, or null. A
        // banner nested deeper would count as not shown.
        for (const auto& view : container.subviews())
            if (auto banner = std::dynamic_pointer_cast<ZQCFrsBannerView>(view))
                return banner;
        return nullptr;
    }

    // Commands by number, each with its parameter objects in the order sent. The registered tasks
    // write straight into these vectors, so entries must not be erased while a page can still
    // send.
    std::map<int64_t, std::vector<base::Value>> sent_;
};

using Pages = ::testing::Types<LivePage, OlderPage>;
// Gives the two runs readable suffixes, FrsPageHeaderTest/Live and FrsPageHeaderTest/Older, where
// gtest would otherwise number them 0 and 1.
class PageNames {
public:
    template <typename T> static std::string GetName(int) { return std::is_same_v<T, LivePage> ? "Live" : "Older"; }
};
TYPED_TEST_SUITE(FrsPageHeaderTest, Pages, PageNames);

TYPED_TEST(FrsPageHeaderTest, TheHeaderTellsThePageAndTheSignInKeepsItsCounts) {
    // A reference to the growing list, so the command sent further down shows up here. A copy
    // would stay empty.
    auto& details = this->record(ZQCForumDetailMessageDataConfig::kOpenCommand);
    auto page = this->openLoaded();
    auto header = page->getForumHeaderView();
    ASSERT_TRUE(header);
    // The header's forum-name entry reaches the page, which opens the
    // forum information of its answer.
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    header->gotoBarDetail();
    ASSERT_EQ(details.size(), 1u);
    auto detail = details[0].template objectAs<ZQCForumDetailMessageDataConfig>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->forumName, SampleForum::kForumName);
    EXPECT_EQ(detail->forumId, std::to_string(SampleForum::kForumId));
    // The parameter object holds the navigation controller weakly, so it has to be locked before
    // the comparison.
    EXPECT_EQ(detail->navigationController.lock(), this->navigation_);
    // The whole list is compared, so one counter too many fails as well. The reset above is needed
    // for that, as it drops what opening the page logged.
    EXPECT_EQ(this->loggedKeys(), std::vector<std::string>{"frs_2_sub"});

    // A sign-in in the header: the answer keeps the service's counts.
    this->logIn();
    header->doSign();
    // Bound by reference to the field in the page's own answer, so the wait below sees the change
    // whether the sign-in fills the existing user item or puts another one in its place.
    const auto& user = page->frsModel()->frsData()->barInfo->signInInfo->userInfo;
    ASSERT_TRUE(zqtest::runUntil([&] { return user->isSignIn == "1"; }));
    EXPECT_EQ(user->cSignNum, "1");
    EXPECT_EQ(user->missSignNum, "0");
    EXPECT_EQ(user->isSignIn, "1");
}

TYPED_TEST(FrsPageHeaderTest, TheBannerShowsAboveTheHeaderUntilClosedAndNamesItsGameOnce) {
    auto page = this->openLoaded();
    auto answer = page->frsModel()->frsData();
    // Makes a fresh item from the sample answer's banner on each call, so that a test can spoil
    // one without touching another. The sample is captured by value because the answer's own
    // banner is replaced a few lines below.
    const auto bannerLike = [sample = answer->barInfo->bannerItem] {
        auto item = std::make_shared<ZQCFrsBannerItem>();
        item->bannerUrl = sample->bannerUrl;
        item->type = sample->type;
        item->value = sample->value;
        return item;
    };
    auto game = bannerLike();
    // The number after "ZQCGameID=" is what the event below carries as dev_id "42".
    game->value = "detail?ZQCGameID=42";
    answer->barInfo->bannerItem = game;
    // Has to follow the change of the answer: the banner view picks up its item when it is bound,
    // and would otherwise go on showing the earlier one.
    this->rebindBanner(*page);
    ASSERT_TRUE(page->need2ShowBanner());
    auto container = page->getTableHeaderView();
    auto banner = this->shownBanner(*container);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->bannerItem(), game);
    const auto events = ZQCNewStatisticLogService::sharedInstance()->events();
    // ASSERT rather than EXPECT, because the search below is dereferenced without a check and
    // would point past the end if no such event had been logged. The rebind and the request for
    // the table header come before this count, and together they must give one event.
    ASSERT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.key == "game_down"; }), 1)
        << "the same banner logs its game once";
    const auto logged = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.key == "game_down"; });
    EXPECT_EQ(logged->extraParams,
              (std::vector<std::pair<std::string, std::string>>{{"dev_id", "42"}, {"ref_id", "4000601"}}));
    // Once its picture is in, the header sits under it.
    ASSERT_TRUE(zqtest::runUntil([&] { return banner->displayHeight() > 0; }));
    // Asked for again, because the container fetched earlier was laid out before the banner had
    // its height, and the header's place depends on that height.
    container = page->getTableHeaderView();
    std::shared_ptr<ZQCFrsHeaderView> header;
    for (const auto& view : container->subviews())
        if (auto found = std::dynamic_pointer_cast<ZQCFrsHeaderView>(view))
            header = found;
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->frame().y(), banner->frame().height());

    // The page refuses the banner as soon as it is told of the close, but the view may leave the
    // table header later, hence the wait. With the banner gone, the header moves back up to y 0.
    page->zqcFrsBannerViewDidClosed();
    EXPECT_FALSE(page->need2ShowBanner());
    ASSERT_TRUE(zqtest::runUntil([&] { return !this->shownBanner(*page->tableView()->tableHeaderView()); }));
    EXPECT_DOUBLE_EQ(page->getForumHeaderView()->frame().y(), 0);

    // A picture banner needs a picture, a target and type 1.
    page->zqcFrsBannerViewDidClosed();
    // Starts from an item that can be shown and breaks one condition at a time. Type "2" is
    // refused; type "1" with an empty picture address is refused too; with the address put back
    // the item passes.
    auto refused = bannerLike();
    refused->type = "2";
    answer->barInfo->bannerItem = refused;
    EXPECT_FALSE(ZQCFrsPageHeader::bannerShowable(answer.get(), true));
    refused->type = "1";
    refused->bannerUrl = "";
    EXPECT_FALSE(ZQCFrsPageHeader::bannerShowable(answer.get(), true));
    refused->bannerUrl = game->bannerUrl;
    EXPECT_TRUE(ZQCFrsPageHeader::bannerShowable(answer.get(), true));
    // The same item that just passed is refused when the second argument is false, so that flag
    // outweighs whatever the answer holds.
    EXPECT_FALSE(ZQCFrsPageHeader::bannerShowable(answer.get(), false));
}

TYPED_TEST(FrsPageHeaderTest, RecommendedForumsAreHiddenOnlyWhenConfirmedAndFollowedOnePressAtATime) {
    this->logIn();
    auto page = this->openLoaded();
    auto header = page->getForumHeaderView();
    // Liking the forum is what brings the recommended ones. The list stays null until then, which
    // is why the wait tests for null and not for a count.
    header->doLike();
    ASSERT_TRUE(zqtest::runUntil([&] { return header->recommendList() != nullptr; }));
    page->tableView()->setTableHeaderView(page->getTableHeaderView());
    ASSERT_EQ(header->recommendList()->count(), 3u);

    // Following a recommended forum: a second press replaces the first.
    auto first = (*header->recommendList())[0].template objectAs<ZQCRecommendItem>();
    auto second = (*header->recommendList())[1].template objectAs<ZQCRecommendItem>();
    page->attentionFRSWithItem(first);
    // Copied so that the first press's module stays alive after the page has put another in its
    // place; it is asked for its loading state below.
    const auto firstModule = page->recommentBarModule();
    page->attentionFRSWithItem(second);
    EXPECT_NE(page->recommentBarModule(), firstModule);
    EXPECT_FALSE(firstModule->isLoading()) << "the first press is cancelled";
    ASSERT_TRUE(zqtest::runUntil([&] {
        const auto list = header->recommendList();
        return list && list->count() == 2u;
    }));
    // Three forums went in and two are left. That `second` is not among them shows that the
    // cancelled press took nothing away and the one that replaced it did.
    for (const auto& left : *header->recommendList())
        EXPECT_NE(left.template objectAs<ZQCRecommendItem>(), second);
    // A lower bound and not an exact count, because the cancelled first press may or may not have
    // reached the server. The second press comes last in either case, so back() finds it.
    const auto likes = this->server_.requestsTo("/c/c/forum/like");
    ASSERT_GE(likes.size(), 2u);
    EXPECT_EQ(likes.back().formValue("fid"), second->forumId);
    EXPECT_EQ(likes.back().formValue("zqs"), std::optional<std::string>("reader-token"));

    // The same forum again: the service refuses and says why.
    page->attentionFRSWithItem(second);
    // The module is fetched from the page on each turn, since a press replaces it and a pointer
    // taken earlier could belong to a press that is already over.
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->recommentBarModule()->isLoading(); }));
    EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), "你已经关注了本吧");

    // Hiding asks first; "取消" keeps the forums.
    page->recommendHeaderViewHidden();
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), ZQCFrsPageHeader::kRecommendHideMessage);
    // Button 0 leaves both forums in place. Button 1, further down, drops the list to null rather
    // than to an empty list, and the table header must then take the page's newly computed height.
    alerts[0]->tapButton(0);
    EXPECT_EQ(header->recommendList()->count(), 2u);
    page->recommendHeaderViewHidden();
    alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->tapButton(1);
    EXPECT_FALSE(header->recommendList());
    EXPECT_DOUBLE_EQ(page->tableView()->tableHeaderView()->frame().height(), page->tableHeaderHeight());
    // The condition is never met, so this simply keeps the run loop turning for 1.2 seconds before
    // the page goes away. The result says nothing and is not checked.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(1200));
}

TYPED_TEST(FrsPageHeaderTest, AChosenBubbleReachesOnlyThePageTheRelayNames) {
    auto page = this->openLoaded();
    // Plays the composer's part: it sends the relay command with the tag of the page that should
    // take the bubble. The tag is the sole difference between the two calls below.
    const auto relay = [](int64_t tag) {
        auto data = base::Dictionary::create({{"fatherViewController", tag},
                                              {"bubbleUrl", "https://pic.example.com/bubble.png"},
                                              {"bubbleFormat", "9"},
                                              {"bubbleEndtime", "-1"}});
        MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCFrsBubble::kRelayCommand, base::Value(ZQCBaseMessageDataConfig::buildWithDataInfo(data))));
    };
    EXPECT_EQ(base::UserDefaults::standard().string(ZQCFrsBubble::kExpireKey), "0") << "the answer had no bubble";
    // A tag that is not this page's own. The answer is checked right after sending and must not
    // have taken format "9"; the second call, with the right tag, proves that the same data would
    // have been accepted.
    relay(page->messageTag() + 1000);
    EXPECT_NE(page->frsModel()->frsData()->bubbleFormat, "9") << "another page's bubble";
    relay(page->messageTag());
    ASSERT_TRUE(zqtest::runUntil([&] { return page->frsModel()->frsData()->bubbleFormat == "9"; }));
    EXPECT_EQ(page->frsModel()->frsData()->bubbleUrl, "https://pic.example.com/bubble.png");
    // The end time is stored as it came, so the "0" from loading turns into "-1".
    EXPECT_EQ(base::UserDefaults::standard().string(ZQCFrsBubble::kExpireKey), "-1");
}

// MARK: - The older page's own entries

class OlderPageEntriesTest : public FrsPageHeaderTest<OlderPage> {};

TEST_F(OlderPageEntriesTest, GroupTicketAndGoodClassEntries) {
    auto page = openLoaded();
    auto answer = page->frsModel()->frsData();
    page->groupCellClick();
    EXPECT_EQ(loggedKeys(), std::vector<std::string>{"im_e_glist_from_frs"});
    // The forum's groups page opens; back to the forum page.
    ASSERT_TRUE(zqtest::runUntil([&] {
        return std::dynamic_pointer_cast<ZQCIMForumGroupViewController>(navigation_->topViewController()) &&
               !navigation_->isTransitioning();
    }));
    // Popped once the push is over, which is why the wait above also looks at isTransitioning().
    // The stack sizes checked below count on the forum page being on top again.
    navigation_->popViewController(false);

    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    // Star data without a ticket: the press is still counted as "ticket_ck", but no screen opens.
    // The stack stays at two, and reaches three once the ticket has an address.
    answer->starInfo = std::make_shared<ZQCStarInfo>();
    page->ticketViewClick();
    EXPECT_EQ(loggedKeys(), std::vector<std::string>{"ticket_ck"});
    EXPECT_EQ(navigation_->viewControllers().size(), 2u) << "no ticket address, no page";
    answer->starInfo->ticket = std::make_shared<ZQCCommonTicketItem>();
    answer->starInfo->ticket->ticketUrl = "https://m.example.com/ticket";
    page->ticketViewClick();
    ASSERT_TRUE(zqtest::runUntil([&] { return navigation_->viewControllers().size() == 3u; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController()));
    navigation_->popViewController(false);

    auto portraits = std::make_shared<ZQCFrsGoodClassifyItem>();
    portraits->classId = "2";
    portraits->className = "人像";
    // Taken right before the press, so that requests made while the page was opening do not count;
    // the press must add one.
    const auto before = server_.requestsTo(SampleForum::kPagePath).size();
    page->goodClick(portraits);
    // Checked before the run loop turns again, so the spinner has to start with the press itself
    // and not with the answer.
    EXPECT_TRUE(page->isRefreshSpinning());
    ASSERT_TRUE(zqtest::runUntil([&] { return server_.requestsTo(SampleForum::kPagePath).size() == before + 1; }));
    // Comes after the wait for the request. On its own it could pass at once, before the reload
    // has begun.
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->frsModel()->isLoading(); }));
    EXPECT_TRUE(page->frsModel()->isGood());
}

TEST_F(OlderPageEntriesTest, TheBannerHeightFollowsTheScreenClass) {
    struct Case {
        const char* name;
        ui::Size points;
        double scale;
        bool pad;
        double height;
    };
    // The two wider phones scale 45 points by width: 375 * 45 / 320 = 52.734375 and 414 * 45 / 320
    // = 58.21875. The two phones 320 points wide differ in height alone, and get 45 and 54. The
    // pad has a fixed 54, where scaling 768 would give 108.
    const Case cases[] = {
        {"3.5-inch phone", {320, 480}, 2, false, 45},
        {"4-inch phone", {320, 568}, 2, false, 54},
        {"4.7-inch phone", {375, 667}, 2, false, 375.0 * 45 / 320},
        {"5.5-inch phone", {414, 736}, 3, false, 414.0 * 45 / 320},
        {"pad", {768, 1024}, 2, true, 54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::DeviceProfile profile;
        profile.size = c.points;
        profile.scale = c.scale;
        profile.idiom = c.pad ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone;
        ui::Screen::setMainProfile(profile);
        // Has to follow each profile change, so that nothing worked out for the previous screen
        // carries over into this case.
        Resolutions::resetForTesting();
        EXPECT_DOUBLE_EQ(ZQCFrsViewController::getBannerViewHeight(), c.height);
    }
    // The profile is shared by the whole process. Without these resets, later tests would run on
    // the pad profile of the last case.
    ui::Screen::resetForTesting();
    Resolutions::resetForTesting();
}

} // namespace
