/*
 * Drives a forum page as its chief manager against a test peer. An action chosen on the page's
 * sheet leads either to a second sheet of classes or straight to a command, and the outcome is
 * read from the requests the peer recorded, the thread item and the HUD text. The right on the
 * peer and the manager flag on the page are set separately, so a test can make the two disagree.
 * Waiting takes real time on the main loop, and a wait whose condition is never true serves to
 * show that nothing happens. An alert's buttons and a snapshot of the class sheet are covered as
 * well.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/postactions/ZQCForumManagerView.h"
#include "app/request/ModelTestSupport.h"
#include "app/services/ZQCForumManagerSettings.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/MainLoopWait.h"

#include "peer/ForumRights.h"
#include "peer/ManagerCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/ShellCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;

// The app signs in with this uid. Rights on the peer go by the uid it finds for the ticket, not by
// this constant.
constexpr const char* kManagerUid = "70000001";
// Travels as the form value zqs once it is saved for kManagerUid; openAsChiefManager(false) leaves
// it unsaved.
constexpr const char* kAccountToken = "account-anti-forgery-token";
// The session ticket the peer knows the manager by.
constexpr const char* kManagerTicket = "manager-session-ticket";

// Real time on the main loop: the forum and its commands answer from the peer.
struct ManagerRealTime {
    // The argument is ignored: the condition never holds, so every call lets the main loop run for
    // 300 ms.
    void advance(double) {
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    }
};

// The forum page of the peer's sample forum in a shown window, its user the
// forum's chief manager with an anti-forgery token of the account's own.
class BaOrgManagerFixture : public zqtest::ForumPeerFixture {
protected:
    // The order follows what each step hands on: the base class sets up server_, the forum is
    // installed with the pictures and media, and the manager commands with the forum's rights. The
    // login comes last, after the message manager has been reset.
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        forum_ = SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
        // The manager commands are installed with this same rights object, so a later revoke
        // changes how they answer.
        forum_->rights()->grant(SampleForum::kForumId, peer::ShellCommands::uidOfTicket(kManagerTicket), "manager");
        peer::ManagerCommands::install(server_, kSignSuffix, forum_->rights());
        MXPMessageManager::sharedInstance()->resetForTesting();
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        login_.emplace(kManagerUid, kManagerTicket);
    }

    // The page is let go before the navigation and the window that show it, and the login before
    // the account settings are reset. The base class comes last, as it came first in SetUp.
    void TearDown() override {
        page_.reset();
        navigation_.reset();
        window_.reset();
        login_.reset();
        ui::WindowList::resetForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        ZQCAccountSettings::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ui::AlertViewBase::resetForTesting();
        zqtest::ForumPeerFixture::TearDown();
    }

    // Opens the page as a chief manager, with or without the account's token.
    void openAsChiefManager(bool withToken = true) {
        // An ASSERT in a helper returns from the helper alone. The calling test runs on, so a
        // failure here can bring further errors in its wake.
        if (withToken) {
            ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->saveZqsToLogin(kManagerUid, kAccountToken));
        }
        page_ =
            ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
        // The first page's threads, the pinned ones included.
        ASSERT_TRUE(zqtest::runUntil([&] {
            const auto& model = *page_->frsModel();
            // Pinned and ordinary threads sit in two lists, and only their sum reaches the page
            // size. Either list can still be null while the answer is on its way, which counts as
            // 0.
            const size_t rows =
                (model.frsList() ? model.frsList()->count() : 0) + (model.topList() ? model.topList()->count() : 0);
            return rows == SampleForum::kPageSize && !model.isProcessData();
        }));
        // Set once the load has ended, when the handling of the first answer can no longer
        // interfere. This is the flag the page offers its actions by; the peer does not see it.
        page_->frsModel()->managerSetting()->isBigManager = true;
    }

    // Counts the ordinary threads only, not the pinned ones. The position is looked up on each
    // call, so after a removal the same index gives another thread; hold on to the returned item
    // to follow one thread.
    std::shared_ptr<ZQCFrsDataItem> row(size_t index) const {
        return (*page_->frsModel()->frsList())[index].objectAs<ZQCFrsDataItem>();
    }

    // Chooses a manager action on `thread` from the page's sheet.
    void chooseOnSheet(const std::shared_ptr<ZQCFrsDataItem>& thread, const std::string& title) {
        // The button is found by its title because the titles depend on the thread: one that is
        // not good offers 加精, a good one 取消加精.
        page_->onBarManagerInBaOrg(thread);
        ASSERT_TRUE(page_->managerSheet());
        const auto titles = page_->managerSheetTitles(*thread);
        const auto at = std::find(titles.begin(), titles.end(), title);
        ASSERT_NE(at, titles.end()) << title;
        // The place in the titles serves as the button index, which holds only while
        // managerSheetTitles() lists them in the order of the buttons.
        page_->managerSheet()->tapButton(at - titles.begin());
        zqtest::runUntil([&] { return !page_->managerSheet(); });
    }

    // Null when no sheet is up and also when the view is of another type.
    std::shared_ptr<ZQCForumManagerView> goodSheet() const {
        return std::dynamic_pointer_cast<ZQCForumManagerView>(page_->goodListView());
    }

    // Filters by path what the peer has recorded so far and returns copies. A request that arrives
    // later is not in a list already taken, so ask again after a wait.
    std::vector<peer::Request> goodCommands() const {
        std::vector<peer::Request> sent;
        for (const auto& request : server_.requests()) {
            if (request.path == peer::ManagerCommands::kGoodPath)
                sent.push_back(request);
        }
        return sent;
    }

    // The label can be missing until the HUD has been shown, hence the null check. The text has to
    // match as a whole, and false means that the wait ran out.
    bool waitForHud(const std::string& text) {
        return zqtest::runUntil([&] {
            const auto& label = ZQCProgressHUD::sharedView()->stringLabel();
            return label && label->text() == text;
        });
    }

    // Declared ahead of forum_, which was installed with references to the pictures and the media.
    // Members are destroyed in reverse order, so the forum goes first.
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ZQCBaOrgViewController> page_;
    // Optional so that the sign-in can happen late in SetUp and end early in TearDown, independent
    // of the fixture's own lifetime.
    std::optional<zqtest::TestLogin> login_;
    std::shared_ptr<SampleForum> forum_;
    ManagerRealTime time_;
};

TEST_F(BaOrgManagerFixture, AClassPickedOnTheSheetSetsTheThreadItWasOpenedForGood) {
    openAsChiefManager();
    auto target = row(6);
    // Both marks are set by hand, so that the titles on the sheet do not depend on the sample
    // data.
    target->tIsGood = base::Number(0);
    target->tIsTop = base::Number(0);
    const std::string targetId = *target->tID;
    chooseOnSheet(target, "加精");

    auto sheet = goodSheet();
    ASSERT_TRUE(sheet) << "a thread that is not good gets its class first";
    EXPECT_EQ(sheet->superview(), page_->view());
    EXPECT_EQ(sheet->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(sheet->titleLabel()->text(), "设置精华贴");
    EXPECT_EQ(sheet->fatherSelectRow(), 6);
    std::vector<std::string> classes;
    for (long i = 0; i < sheet->rowCount(); ++i)
        classes.push_back(sheet->rowTitle(i));
    EXPECT_EQ(classes, (std::vector<std::string>{"全部", "风光", "人像"}));
    EXPECT_TRUE(goodCommands().empty()) << "nothing is sent before a class is chosen";

    // The list changes while the sheet is open: two rows above go.
    page_->frsModel()->removeThread(row(0));
    page_->frsModel()->removeThread(row(0));
    // Two removals at the top bring the old row 8 to index 6 and the target to index 4. A sheet
    // that went by its stored row 6 would now change this thread instead.
    const auto nowAtOldRow = row(6);
    // Row 1 is 风光, and the command below carries its class as cid 1.
    sheet->didSelectRow(*sheet->managerTableView(), ui::IndexPath::forRow(1, 0));
    sheet->certainButtonClick();
    EXPECT_FALSE(sheet->superview()) << "OK closes the sheet";

    // A refused command leaves the mark alone, as the tests below show, so a changed mark means
    // that the answer has been handled and the request is on record.
    ASSERT_TRUE(zqtest::runUntil([&] { return target->tIsGood && target->tIsGood->boolValue(); }));
    const auto sent = goodCommands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("z"), targetId);
    EXPECT_EQ(sent[0].formValue("cid"), "1");
    // Tells setting from taking away: "set" here, an empty text in the next test, which also sends
    // no cid.
    EXPECT_EQ(sent[0].formValue("ntn"), "set");
    EXPECT_EQ(sent[0].formValue("word"), SampleForum::kForumName);
    EXPECT_EQ(sent[0].formValue("fid"), std::to_string(SampleForum::kForumId));
    EXPECT_EQ(sent[0].formValue("zqs"), kAccountToken) << "the account's token, never the page's";
    EXPECT_FALSE(nowAtOldRow->tIsGood && nowAtOldRow->tIsGood->boolValue()) << "the row's new thread is untouched";
    EXPECT_TRUE(target->needRefreshData);
    // The stored height is dropped together with the refresh mark, so one measured before the
    // thread became good is not kept.
    EXPECT_EQ(target->itemHeight, 0);
    EXPECT_TRUE(waitForHud("加精成功"));
    // The sheet's choice carried its row in a copy: the forum's classes are as they came.
    for (const auto& value : *page_->frsModel()->frsData()->barInfo->good_classify)
        EXPECT_FALSE(value.objectAs<ZQCFrsGoodClassifyItem>()->index);
}

TEST_F(BaOrgManagerFixture, TakingAThreadOutOfTheGoodAreaSendsNoClassAtOnce) {
    openAsChiefManager();
    auto target = row(3);
    // With this mark the sheet offers 取消加精. There is no class to ask for, so the tap itself sends
    // the command.
    target->tIsGood = base::Number(1);
    chooseOnSheet(target, "取消加精");
    EXPECT_FALSE(page_->goodListView());
    ASSERT_TRUE(zqtest::runUntil([&] { return target->tIsGood && !target->tIsGood->boolValue(); }));
    const auto sent = goodCommands();
    ASSERT_EQ(sent.size(), 1u);
    // Absent and not merely empty: there is no cid field at all, while ntn is there with an empty
    // text.
    EXPECT_FALSE(sent[0].formValue("cid"));
    EXPECT_EQ(sent[0].formValue("ntn"), "");
    EXPECT_TRUE(waitForHud("取消加精成功"));
}

TEST_F(BaOrgManagerFixture, ClosingTheSheetSendsNothingAndARefusedCommandLeavesTheThread) {
    // Opened without the token, so the command in the second half is refused even though SetUp
    // granted the right.
    openAsChiefManager(false);
    auto target = row(2);
    target->tIsGood = base::Number(0);
    chooseOnSheet(target, "加精");
    ASSERT_TRUE(goodSheet());
    goodSheet()->removeSelfView();
    // There is no event to wait for when nothing should happen, so a stray command gets 200 ms to
    // reach the peer before the count.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(200));
    EXPECT_TRUE(goodCommands().empty());

    // Without a token of the account the service refuses the command.
    chooseOnSheet(target, "加精");
    // No row is picked first: OK on a freshly opened sheet sends a command too.
    goodSheet()->certainButtonClick();
    EXPECT_TRUE(waitForHud("操作失败!"));
    // One in all: closing the first sheet added none, and the refused command was not sent again.
    EXPECT_EQ(goodCommands().size(), 1u);
    EXPECT_FALSE(target->tIsGood->boolValue());
}

// The page offers the actions by its own flags; the service decides by the
// account's rights, and its refusal leaves the thread as it was.
TEST_F(BaOrgManagerFixture, TheServiceRefusesAnAccountWithoutTheRightAndTheThreadStays) {
    openAsChiefManager();
    // Revoked on the peer after the page has loaded. The page's own flag stays set, so 加精 is still
    // on the sheet and the command really goes out.
    forum_->rights()->revoke(SampleForum::kForumId, peer::ShellCommands::uidOfTicket(kManagerTicket));
    auto target = row(2);
    target->tIsGood = base::Number(0);
    chooseOnSheet(target, "加精");
    ASSERT_TRUE(goodSheet());
    goodSheet()->certainButtonClick();
    EXPECT_TRUE(waitForHud("操作失败!"));
    EXPECT_EQ(goodCommands().size(), 1u);
    EXPECT_FALSE(target->tIsGood->boolValue());
    // Compares the pointers: the very same item is still at its row, neither removed nor replaced.
    EXPECT_EQ(row(2), target);
}

TEST_F(BaOrgManagerFixture, ARestrictionAlertsSecondButtonOpensTheRecoveryPage) {
    openAsChiefManager();
    const auto pages = navigation_->viewControllers().size();
    auto alert = MXPAlertView::create("提示", "你已被封禁", page_, "取消", {base::Value("申请恢复")});
    alert->setTag(0);
    alert->show();
    // Button 0 is the cancel button and the other titles follow from 1, so 申请恢复 is button 1. The
    // page gets the taps because it was passed as the alert's delegate.
    alert->tapButton(0);
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(100));
    EXPECT_EQ(navigation_->viewControllers().size(), pages);

    // A second alert, as the tap has already answered the first one.
    auto again = MXPAlertView::create("提示", "你已被封禁", page_, "取消", {base::Value("申请恢复")});
    again->setTag(0);
    again->show();
    again->tapButton(1);
    ASSERT_TRUE(zqtest::runUntil([&] { return navigation_->viewControllers().size() == pages + 1; }));
    auto web = std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController());
    ASSERT_TRUE(web);
    // Through the address check of the web screen, which keeps the address.
    EXPECT_NE(web->url().find("account_page"), std::string::npos) << web->url();
}

// Takes the fixture above as its base, so the same peer, sign-in and helpers stand behind the
// pictures.
class BaOrgManagerSnapshotTest : public zqtest::SnapshotTest<BaOrgManagerFixture> {
protected:
    BaOrgManagerSnapshotTest() : SnapshotTest("forum") {}
};

TEST_F(BaOrgManagerSnapshotTest, GoodClassSheetOverThePage) {
    openAsChiefManager();
    auto target = row(1);
    target->tIsGood = base::Number(0);
    chooseOnSheet(target, "加精");
    ASSERT_TRUE(goodSheet());
    // Picks a row so that the picture shows a chosen class. OK is not pressed, so no command is
    // sent.
    goodSheet()->didSelectRow(*goodSheet()->managerTableView(), ui::IndexPath::forRow(1, 0));
    shoot("forum_page_good_class_sheet");
}

} // namespace
