/*
 * Drives the thread screen's more menu through taps and typed keys, against a test server and a
 * clock the tests move by hand. A test calls openThread first, since menu() and panel() reach
 * everything through screen_, and then, in all but the last test, openMenu. A tap on a panel
 * button ends in a request that server_ recorded, a mark that stores_ kept, a notification or a
 * change in the page model. Because animations and answers take time, checks come after
 * time_.advance or waitFor.
 */
#include "app/thread/ZQCPBMoreController.h"

#include "app/thread/ThreadScreenFixture.h"

#include "app/cells/ZQCRichMediaTipView.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/messageconfig/ZQCAccusationMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/models/ZQCFavoriateModel.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/thread/ZQCMoreOptionsView.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBTopView.h"
#include "app/thread/ZQCPBViewController.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPRequestMessage.h"

#include "peer/StoreCommands.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextField.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using peer::SampleForum;

class ZQCPBMoreControllerTest : public zqtest::ThreadScreenFixture {
protected:
    // server_ and forum_ belong to the base fixture, so its SetUp runs before either is used. The
    // store commands are installed before a screen exists, ready for the first store request.
    void SetUp() override {
        zqtest::ThreadScreenFixture::SetUp();
        stores_ = peer::StoreCommands::install(server_, kSignSuffix);
        threadId_ = std::to_string(forum_->threadIds().front());
    }
    // Undoes things in the opposite order: the shared keyboard and the screen go first, while what
    // the base fixture set up still stands.
    void TearDown() override {
        ui::Keyboard::resetForTesting();
        screen_.reset();
        zqtest::ThreadScreenFixture::TearDown();
    }

    // Fills screen_ and loads the sample forum's first thread into it. A fatal failure inside
    // openThreadPage is passed on by returning from here.
    void openThread() {
        screen_ = ZQCPBViewController::create();
        ASSERT_NO_FATAL_FAILURE(openThreadPage(screen_, threadId_));
    }

    // Both accessors look the object up again at each call and dereference screen_, so they may be
    // used only between openThread and the release of screen_.
    ZQCPBMoreController& menu() { return *screen_->pbMoreController(); }
    ZQCMoreOptionsView& panel() { return *menu().moreOptionsView(); }

    // Needs a closed menu, because it taps the same button a user would. Half a second passes
    // before isShown is checked.
    void openMenu() {
        ASSERT_TRUE(screen_->pbMoreButton());
        tap(*screen_->pbMoreButton());
        time_.advance(0.5);
        ASSERT_TRUE(menu().isShown());
    }

    // The requests the peer got on a path, in order.
    std::vector<peer::Request> sent(const char* path) const {
        // Returns copies, so a result doesn't change when more requests arrive. Tests compare the
        // size taken before an action with the size after it.
        std::vector<peer::Request> found;
        for (const auto& request : server_.requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }

    std::shared_ptr<peer::StoreCommands> stores_;
    std::string threadId_;
    std::shared_ptr<ZQCPBViewController> screen_;
};

TEST_F(ZQCPBMoreControllerTest, TheMoreButtonDropsThePanelInAndATapOutsideLiftsItOut) {
    openThread();
    openMenu();
    EXPECT_EQ(panel().frame().y(), 0) << "dropped in under the navigation bar";
    EXPECT_EQ(menu().moreOptionsBgView()->frame().y(), 64);
    EXPECT_TRUE(menu().pbKeyboardView()->isHidden());
    touches_.tap({700, 900});
    // Lets the tap be handled before the clock moves, so that the 0.2 s below count from the start
    // of the closing animation.
    time_.runUntilIdle();
    time_.advance(0.2);
    EXPECT_TRUE(menu().isShown()) << "it leaves over 0.35 s";
    // 0.2 s and 0.3 s make 0.5 s, past the 0.35 s the panel takes to leave.
    time_.advance(0.3);
    EXPECT_FALSE(menu().isShown());
}

TEST_F(ZQCPBMoreControllerTest, ReverseFlipsTheOrderAndAsksTheFirstPageAgain) {
    struct Case {
        const char* name;
        int64_t mode;
        int64_t reversed;
        const char* spinner;
    };
    // Bit 4 means descending. Reversing swaps bits 1 and 4 and carries bit 2, starter only, over:
    // 3 is 1 + 2 and becomes 4 + 2 = 6, while plain 1 becomes 4 and 4 becomes 1. The spinner names
    // the order being switched to.
    const Case kCases[] = {
        {"ascending", 1, 4, "倒序查看"},
        {"ascending, starter only", 3, 6, "倒序查看"},
        {"descending", 4, 1, "正序查看"},
    };
    openThread();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The screen, its model and the menu each hold the order, so all three are brought to the
        // case's starting state before the menu opens.
        screen_->setPbViewMode(c.mode);
        screen_->pbModel()->setPbViewMode(c.mode);
        menu().setIsDescendScan((c.mode & 4) != 0);
        openMenu();
        EXPECT_EQ(panel().isDescendScan(), (c.mode & 4) != 0);
        // Counted after the menu is open, so that only a request caused by the tap can make the
        // difference of one.
        const size_t pagesBefore = sent(SampleForum::kThreadPagePath).size();
        tap(*panel().descendBtn());
        EXPECT_EQ(ZQCProgressHUD::current().text, c.spinner);
        EXPECT_EQ(screen_->pbViewMode(), c.reversed);
        EXPECT_EQ(screen_->pbModel()->pbViewMode(), c.reversed);
        ASSERT_TRUE(waitFor([&] { return !screen_->pbModel()->isLoadingData(); }));
        EXPECT_EQ(sent(SampleForum::kThreadPagePath).size(), pagesBefore + 1) << "the first page of the new order";
        time_.advance(1);
        EXPECT_FALSE(menu().isShown());
        // Hands the screen's new mode back through setPBStatus, after which the menu's flag must
        // agree: mode 4 gives true, modes 6 and 1 give true and false. The menu is closed by now,
        // as the next round's openMenu needs.
        screen_->setPBStatus(screen_->pbViewMode());
        EXPECT_EQ(menu().isDescendScan(), (c.reversed & 4) != 0) << "from the page's answer";
    }
}

TEST_F(ZQCPBMoreControllerTest, JumpTakesOnlyAPageOfTheThread) {
    openThread();
    // Kept so that the real count can be put back after the zero below. There must be more than
    // one page because the test ends by jumping to page 2.
    const int64_t pages = screen_->pbModel()->totalPage();
    ASSERT_GT(pages, 1);
    ASSERT_LT(pages, 10) << "one digit";
    // A thread whose page count is not known yet has no page to jump to.
    screen_->pbModel()->setTotalPage(0);
    openMenu();
    tap(*panel().goToPageBtn());
    EXPECT_FALSE(menu().pageTextField()->isFirstResponder());
    EXPECT_TRUE(menu().isShown()) << "the menu stays";
    tap(*menu().closeButton());
    time_.advance(1);
    ASSERT_FALSE(menu().isShown());

    screen_->pbModel()->setTotalPage(pages);
    openMenu();
    const auto& tip = screen_->replayView()->locationTipView();
    ASSERT_TRUE(tip);
    // Shown on purpose, so that finding it hidden later proves the tap on the jump button did it.
    tip->setHidden(false);
    tap(*panel().goToPageBtn());
    time_.advance(0.5);
    ASSERT_TRUE(menu().pageTextField()->isFirstResponder());
    EXPECT_TRUE(tip->isHidden()) << "the reply box's location tip leaves the page bar's place";
    EXPECT_EQ(menu().pageNumLable()->text(), "当前1/" + std::to_string(pages) + "页");
    EXPECT_FALSE(menu().pbKeyboardView()->isHidden()) << "the page bar rides on the keyboard";
    struct Case {
        std::string typed;
        std::string kept;
    };
    // With 3 pages, for example, the last case types 4, the first number past the end. The field
    // accepts both 0 and 4 as text; they are turned down only when OK is tapped.
    const Case kCases[] = {
        {"12", "1"}, // a second digit is refused
        {"0", "0"},
        {std::to_string(pages + 1), std::to_string(pages + 1)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        // Keys go in one at a time, as from a real keyboard: for 12 the 1 is taken, the 2 is
        // refused and the field still reads 1.
        for (char digit : c.typed)
            ui::Keyboard::shared().type(std::string(1, digit));
        EXPECT_EQ(menu().pageTextField()->text(), c.kept);
        // Page 1 exists, so OK would not give the error checked below. The digit is deleted
        // instead, which leaves the field empty for the next case.
        if (c.kept == "1") {
            ui::Keyboard::shared().deleteBackward();
            EXPECT_EQ(menu().pageTextField()->text(), "") << "deleting always passes";
            continue;
        }
        tap(*menu().okButton());
        EXPECT_EQ(ZQCProgressHUD::current().text, ZQCPBMoreController::kPageError);
        EXPECT_EQ(menu().pageTextField()->text(), "");
        EXPECT_TRUE(menu().isShown());
    }
    // The last refused number was cleared from the field, so this 2 is the whole entry.
    ui::Keyboard::shared().type("2");
    const size_t pagesBefore = sent(SampleForum::kThreadPagePath).size();
    tap(*menu().okButton());
    ASSERT_TRUE(waitFor([&] { return sent(SampleForum::kThreadPagePath).size() == pagesBefore + 1; }));
    time_.advance(1);
    EXPECT_FALSE(menu().isShown());
    // The request being sent is not enough: currentLastPage is read only once the model has
    // finished loading the answer.
    ASSERT_TRUE(waitFor([&] { return !screen_->pbModel()->isLoadingData(); }));
    EXPECT_EQ(screen_->pbModel()->currentLastPage(), 2);
}

TEST_F(ZQCPBMoreControllerTest, WithoutANetworkTheActionsAskForTheTipAndClose) {
    openThread();
    zqtest::NotificationRecorder tips({ZQCPBMoreController::kAppearAccessInternetNotification});
    // Pointers to the panel's button getters let one loop body serve all five actions. The getter
    // is called on panel() after the menu opens in each round.
    for (auto button : {&ZQCMoreOptionsView::favBtn, &ZQCMoreOptionsView::shareBtn, &ZQCMoreOptionsView::goToPageBtn,
                        &ZQCMoreOptionsView::descendBtn, &ZQCMoreOptionsView::accusationBtn}) {
        // The round before left the network off. It is on while the menu opens and goes off just
        // before the tap, so the tap alone meets the missing network.
        setNetwork(net::NetworkStatus::ReachableViaWiFi);
        openMenu();
        setNetwork(net::NetworkStatus::NotReachable);
        // The recorder keeps its count across the rounds, hence the comparison with before + 1 and
        // not with 1.
        const size_t before = tips.count(ZQCPBMoreController::kAppearAccessInternetNotification);
        tap(*(panel().*button)());
        time_.advance(1);
        EXPECT_EQ(tips.count(ZQCPBMoreController::kAppearAccessInternetNotification), before + 1);
        EXPECT_FALSE(menu().isShown());
    }
}

TEST_F(ZQCPBMoreControllerTest, ReportOpensTheReportPageWithTheThreadsOpeningPost) {
    openThread();
    std::shared_ptr<base::Dictionary> asked;
    // Catches the message that would open the report page and keeps its parameters for the checks.
    // The null return means that no response is given.
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCAccusationMessageDataConfig::kOpenCommand,
        [&](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            if (auto config = message->dataConfig.objectAs<ZQCAccusationMessageDataConfig>())
                asked = config->paramDic;
            return nullptr;
        });
    MXPMessageManager::sharedInstance()->registerTaskConfig(task);
    openMenu();
    tap(*panel().accusationBtn());
    ASSERT_TRUE(asked);
    const auto& list = *screen_->pbModel()->pbListItem();
    // A missing thread id is compared as an empty string, so it fails the check and is not
    // dereferenced.
    EXPECT_EQ(asked->lookup("threadId").string() ? *asked->lookup("threadId").string() : "", threadId_);
    EXPECT_EQ(*asked->lookup("forumName").string(), SampleForum::kForumName);
    EXPECT_EQ(*asked->lookup("postId").string(), list.firstLoorItem->iPostID.value_or(""));
    EXPECT_EQ(*asked->lookup("postUid").string(), list.floorOwnerId.value_or(""));
    time_.advance(1);
    EXPECT_FALSE(menu().isShown());
}

TEST_F(ZQCPBMoreControllerTest, StoreMarksAFloorOnScreenAndUnstoreTakesTheMarkBack) {
    openThread();
    // Marks are looked up at the service by account and thread, so the uid must be that of the
    // signed-in manager's ticket.
    const std::string account = peer::ShellCommands::uidOfTicket(kManagerTicket);
    zqtest::NotificationRecorder marks({ZQCPBMoreController::kUpdateMarksNotification});
    openMenu();
    tap(*panel().favBtn());
    // starring() covers the time the request is under way; the success message and the marks are
    // checked only after it ends.
    ASSERT_TRUE(waitFor([&] { return !screen_->starring(); }));
    time_.advance(0.1);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Success);
    const auto mark = stores_->markOf(account, threadId_);
    ASSERT_TRUE(mark) << "the service keeps the mark";
    EXPECT_EQ(mark->status, "1");
    EXPECT_EQ(screen_->previousStarredFloorId(), mark->postId);
    EXPECT_TRUE(menu().isFavoriated());
    ASSERT_EQ(marks.count(ZQCPBMoreController::kUpdateMarksNotification), 1u);
    size_t marked = 0;
    for (const auto& entry : *screen_->pbModel()->pbListItem()->items) {
        if (auto floor = entry.objectAs<ZQCPBCellItem>(); floor && floor->isFavoriate)
            ++marked;
    }
    // The opening post is held in a field of its own and is counted apart from the list. The
    // condition adds 1 only if that floor is marked and its id is the one the service stored.
    const auto& first = screen_->pbModel()->pbListItem()->firstLoorItem;
    marked += first && first->isFavoriate && first->iPostID == mark->postId;
    EXPECT_EQ(marked, 1u) << "one floor carries the mark";

    // Stored: the same button takes it back.
    time_.advance(2);
    openMenu();
    EXPECT_TRUE(panel().isFavorited());
    tap(*panel().favBtn());
    // Two things are waited for in turn: the service dropping its record, then the menu's flag
    // following the answer.
    ASSERT_TRUE(waitFor([&] { return !stores_->markOf(account, threadId_); }));
    ASSERT_TRUE(waitFor([&] { return !menu().isFavoriated(); }));
    EXPECT_FALSE(screen_->previousStarredFloorId());
}

// A refusal ends starring() just as a success does, so the message and the marks tell the two
// apart: an error text, no flag on the menu and no floor in the list still marked.
TEST_F(ZQCPBMoreControllerTest, AStoreTheServiceRefusesTakesTheMarkBack) {
    openThread();
    login_.reset();
    login_.emplace(kManagerUid); // no ticket: the service refuses the store
    openMenu();
    tap(*panel().favBtn());
    ASSERT_TRUE(waitFor([&] { return !screen_->starring(); }));
    time_.advance(0.1);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCPBMoreController::kOperationFailed);
    EXPECT_FALSE(menu().isFavoriated());
    for (const auto& entry : *screen_->pbModel()->pbListItem()->items) {
        if (auto floor = entry.objectAs<ZQCPBCellItem>()) {
            EXPECT_FALSE(floor->isFavoriate);
        }
    }
}

TEST_F(ZQCPBMoreControllerTest, AnAnswerAfterThePageLeftGoesNowhere) {
    openThread();
    // A pointer of its own keeps the menu alive after the screen is released; menu() could not be
    // used then, as it goes through screen_.
    auto menuController = screen_->pbMoreController();
    menuController->addPBFavoriateWithPostID(screen_->pbModel()->pbListItem()->firstLoorItem->iPostID.value_or(""));
    // The page is left right after the store is requested, so the answer finds the screen gone.
    // Popping, emptying the page cache and resetting screen_ each give up a hold on it.
    navigation_->popToRootViewController(false);
    time_.runUntilIdle();
    // Not kept for a return either.
    ZQCPBCachedManager::sharedInstance()->cleanCachedPB();
    screen_.reset();
    ASSERT_TRUE(waitFor([&] { return !menuController->favoriateModel()->isLoading(); }));
    time_.advance(2);
    // An empty result shows that the menu does not keep its screen alive.
    EXPECT_FALSE(menuController->pbViewController());
    EXPECT_TRUE(menuController->isFavoriated()) << "the menu itself still follows the answer";
}

} // namespace
