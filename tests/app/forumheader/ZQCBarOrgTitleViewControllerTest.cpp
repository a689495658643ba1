/*
 * Opens the level page in a window with a navigation stack and follows it from the request to the
 * strip, the list, the failure prompt and the foot link. The open helper pushes the page and asks
 * for its view, after which the page loads by itself; the tests wait with runUntil until the table
 * shows or the model reports its result. Replies therefore have to be scripted before open is
 * called. The visitor setting and the message manager live outside the fixture, so the tests that
 * change them also reset them.
 */
#include "app/forumheader/ForumHeaderPeerFixture.h"

#include "app/forumheader/ZQCBarOrgMemberDelegate.h"
#include "app/forumheader/ZQCBarOrgTitleModel.h"
#include "app/forumheader/ZQCBarOrgTitleTopView.h"
#include "app/forumheader/ZQCBarOrgTitleViewController.h"

#include "app/forumheader/ZQCBarOrgTitleTableViewCell.h"
#include "app/forumheader/ZQCBarOrgTitleTableViewFootView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCBarOrgMemberCurrentStatus.h"
#include "app/themes/ZQCResColor.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"

#include "mxp/message/MXPMessageManager.h"
#include "app/uifoundation/ZQCTableView.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

namespace {

// Counts only the follow calls; the two jumps are empty because the interface demands them.
class FollowRecorder : public ZQCBarOrgMemberDelegate {
public:
    void jumpToLevelDetailView() override {}
    void jumpToBarManagerDetailView() override {}
    void attentionCurrentForum() override { ++follows; }
    int follows = 0;
};

class ZQCBarOrgTitleViewControllerTest : public zqtest::ForumHeaderPeerFixture {
protected:
    void SetUp() override {
        ForumHeaderPeerFixture::SetUp();
        window_ = ui::Window::create();
        // The blank root stays at the bottom of the stack, so a page pushed by a test can be
        // popped again.
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
    }
    // Releases in the reverse order of SetUp, so the stack and its pages are let go before the
    // base fixture is torn down.
    void TearDown() override {
        navigation_.reset();
        window_.reset();
        ForumHeaderPeerFixture::TearDown();
    }

    // The status passed in says not followed while the server's default answer says followed, so a
    // test can tell which of the two the strip is showing.
    std::shared_ptr<ZQCBarOrgTitleViewController> open() {
        auto status = std::make_shared<ZQCBarOrgMemberCurrentStatus>();
        status->isLike = "0";
        ZQCBarOrgTitleViewController::pushViewControllerWithNavigation(navigation_, "81570", status, recorder_, false);
        auto page = std::dynamic_pointer_cast<ZQCBarOrgTitleViewController>(navigation_->topViewController());
        EXPECT_TRUE(page);
        // Called for its effect: it makes sure the view has been built, since the tests look at
        // the table and the strip straight away.
        page->view();
        return page;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<FollowRecorder> recorder_ = std::make_shared<FollowRecorder>();
};

TEST_F(ZQCBarOrgTitleViewControllerTest, TheLevelsOfTheAnswerFillTheListUnderTheStrip) {
    // Without a navigation controller there is nowhere to push to, and the call must simply
    // return.
    ZQCBarOrgTitleViewController::pushViewControllerWithNavigation(nullptr, "1", nullptr, recorder_, false);
    auto page = open();
    // The event loop has not been run since open, so this is the state before any answer: list and
    // strip both wait hidden.
    EXPECT_TRUE(page->tableView()->isHidden());
    EXPECT_TRUE(page->barOrgTitleTopView()->isHidden());
    ASSERT_TRUE(runUntil([&] { return !page->tableView()->isHidden(); }));
    EXPECT_FALSE(page->barOrgTitleTopView()->isHidden());
    EXPECT_EQ(page->barOrgTitleTopView()->isLike, "1") << "the strip shows the answer, not the member tab";
    EXPECT_TRUE(page->barOrgTitleTopView()->attentionBtn()->isHidden());
    EXPECT_EQ(page->tableView()->numberOfRows(0), 3);

    page->barOrgTitleTopView()->attentionPress();
    EXPECT_EQ(recorder_->follows, 1);
}

// The rows stripe from the first, and a visitor's strip keeps the
// not-followed level-1 look whatever the answer says.
TEST_F(ZQCBarOrgTitleViewControllerTest, RowsStripeAndAVisitorSeesTheFirstLevel) {
    struct Case {
        const char* name;
        bool visitor;
        const char* isLike;
        const char* userLevel;
    };
    // A null userLevel means that the level and name checks are skipped for that case; the server
    // gives the same answer in both.
    const Case kCases[] = {
        {"signed in: the answer", false, "1", nullptr},
        {"visitor: level one, not followed", true, "0", "1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Set before the page is opened, so that the page is built and loaded in the mode under
        // test.
        ZQCAccountSettings::sharedSettings()->setVisitorMode(c.visitor);
        auto page = open();
        ASSERT_TRUE(runUntil([&] { return !page->tableView()->isHidden(); }));
        const auto& strip = *page->barOrgTitleTopView();
        EXPECT_EQ(strip.isLike, c.isLike);
        if (c.userLevel) {
            EXPECT_EQ(strip.userLevel, c.userLevel);
            EXPECT_EQ(strip.levelName, "");
        }
        // Lays out the window first, so that the table has cells to hand back for the three rows.
        window_->layoutIfNeeded();
        // Even rows take colour "E" and odd rows "D", which gives E, D, E for rows 0, 1 and 2.
        const char* stripes[] = {"E", "D", "E"};
        for (int row = 0; row < 3; ++row) {
            auto cell = std::dynamic_pointer_cast<ZQCBarOrgTitleTableViewCell>(
                page->tableView()->cellForRow(ui::IndexPath(0, row)));
            ASSERT_TRUE(cell) << row;
            EXPECT_EQ(cell->innerView()->backgroundColor(), ZQCResColor::bgLineColorForKey(stripes[row])) << row;
        }
        // Removes this case's page, so the next open starts from the root again.
        navigation_->popViewController(false);
    }
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
}

TEST_F(ZQCBarOrgTitleViewControllerTest, AFailureShowsThePromptAndItsButtonLoadsAgain) {
    const std::string path = "/c/f/forum/getLevelInfo";
    server_.script(path, 301005, peer::ScriptedReply::reply(peer::ProtobufCommands::errorReply(301005, 4, "吧已关闭")));
    auto page = open();
    // Waits for the model's error rather than for the table, because the table stays hidden after
    // a failure.
    ASSERT_TRUE(runUntil([&] { return page->barOrgTitleModel()->error().has_value(); }));
    EXPECT_TRUE(page->tableView()->isHidden());
    EXPECT_TRUE(page->barOrgTitleTopView()->isHidden());
    EXPECT_EQ(page->emotionPromptStyle(), 2u) << "the server's own words";
    EXPECT_EQ(page->hintTitleText(), "吧已关闭");
    EXPECT_EQ(page->hintButtonTitleText(), "") << "no button under the server's message";

    // A dropped connection brings no message from the server, so the page falls back on its own
    // text and, unlike before, offers a button. The click handler is called directly, which works
    // even while the prompt has no button title.
    server_.script(path, 301005, peer::ScriptedReply::dropped());
    page->handleHintButtonClicked();
    ASSERT_TRUE(runUntil([&] { return !page->barOrgTitleModel()->isLoading(); }));
    EXPECT_EQ(page->emotionPromptStyle(), 1u);
    EXPECT_EQ(page->hintTitleText(), "网络出错了！请点击按钮重新刷新");
    EXPECT_EQ(page->hintButtonTitleText(), "重新刷新");

    // Both scripted replies are used up by now, so this load gets the default answer with its
    // three levels.
    page->handleHintButtonClicked();
    ASSERT_TRUE(runUntil([&] { return !page->tableView()->isHidden(); }));
    EXPECT_EQ(page->tableView()->numberOfRows(0), 3);
}

TEST_F(ZQCBarOrgTitleViewControllerTest, TheFootLinkOpensTheForumAboutLevels) {
    std::optional<std::string> opened;
    // Takes the place of the real handler for opening a forum: it notes the forum name from the
    // message and returns no response, so no page is opened.
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCFrsMessageDataConfig::kOpenCommand,
        [&](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            if (auto config = message->dataConfig.objectAs<ZQCFrsMessageDataConfig>())
                opened = config->forumName;
            return nullptr;
        });
    // Makes the handler run inside the send, so opened is already set when tapSelector returns and
    // no waiting is needed.
    task->isSynchronized = true;
    MXPMessageManager::sharedInstance()->registerTaskConfig(task);
    auto page = open();
    ASSERT_TRUE(page->footView());
    page->footView()->tapSelector();
    EXPECT_EQ(opened, "等级");
    // The handler holds a reference to the local variable opened and must not stay registered once
    // this test is over.
    MXPMessageManager::sharedInstance()->resetForTesting();
}

} // namespace
