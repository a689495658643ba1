/*
 * Drives the moderation menu from the button press through confirmation and network reply to the
 * page's callbacks, using two fixtures. The first answers manager commands with one canned JSON
 * body, so a test chooses success or refusal by changing a string. The second talks to a peer that
 * keeps roles and mutes and judges the session ticket. In both, role and forum data are set before
 * a menu is opened, and network results arrive later and are awaited with runUntil. Both release
 * the controller before they reset the windows.
 */
#include "app/postactions/ZQCForumManagerController.h"

#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/request/ModelTestSupport.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "mxp/core/network/MXPQueueFixture.h"
#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/view/View.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "peer/ForumRights.h"
#include "peer/ManagerCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/ShellCommands.h"
#include "peer/UserMuteCommands.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using Controller = ZQCForumManagerController;

// The arguments of one call to the result block, kept so that a test can check them after its
// wait. postID is optional because the block's own argument is.
struct Reported {
    int32_t result = 99;
    int32_t target = 99;
    ui::Point row;
    std::optional<std::string> postID;
};

// A forum whose server answers every manager command with `reply_`: the
// server, not the menu, decides what a manager may do.
class ZQCForumManagerControllerTest : public mxptest::MXPQueueFixture {
protected:
    void SetUp() override {
        MXPQueueFixture::SetUp();
        // Needs the server that the base SetUp started, and has to come before a controller sends
        // anything, because requests take their address from this shared configuration.
        ZQCServerConfig::setCurrent(
            base::Value(base::Dictionary::create({{ZQCServerConfig::kSignSuffixKey, "0123456789abcd"},
                                                  {ZQCServerConfig::kForumServerKey, server_.baseUrl()}})));
        // reply_ is read when a request arrives, so a test changes it before it acts. The lock
        // covers both reply_ and paths_, as the handler may run on another thread than the test.
        server_.routePrefix("/c/c/bawu/", [this](const peer::Request& request) {
            std::lock_guard lock(mutex_);
            paths_.push_back(request.path);
            return peer::Response::json(reply_);
        });
        // The menu shows in a view on screen.
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        window_->addSubview(sheetView_);
        controller_ = Controller::create();
        controller_->setManagerWithManagerType(1, "7", "摄影");
        // "900" is the thread's id. Commands on the whole thread report it back as their post id,
        // whereas a floor's deletion reports the id given when the menu was opened.
        controller_->setManagerDataForumID("81570", sheetView_, "900", "摄影", "live-token");
        // Counts OK answers separately from server results: a confirmed delete adds one, while a
        // cancelled or abandoned confirmation adds none.
        controller_->setForumMangerOKClickReturn([this] { ++confirmed_; });
        controller_->setForumManagerReturn(
            [this](int32_t result, int32_t target, ui::Point row, const std::optional<std::string>& postID) {
                reported_.push_back({result, target, row, postID});
            });
    }

    // The controller goes first because its menu and confirmation leave the screen with it. The
    // configuration and the toast are shared state, so they are cleared for the next test.
    void TearDown() override {
        controller_.reset();
        ui::WindowList::resetForTesting();
        // A failure's toast outlives its test by its showing time.
        ZQCProgressHUD::resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
        MXPQueueFixture::TearDown();
    }

    // Opens the menu for post 3 (a floor at row 1) and confirms its deletion.
    void deleteFloor() {
        // Walks the full path: menu, entry 0 (delete), confirmation, button 1 (OK), then the wait
        // for the result block. A failed ASSERT in here returns from this helper but not from the
        // test, which is why callers check the size of reported_ before they index it.
        controller_->managerButtonClickWihtOperatedId("3", 0, "路人", Controller::kFloor, {1, 0});
        ASSERT_TRUE(controller_->managerSheet());
        controller_->managerSheet()->dismissWithClickedButtonIndex(0, false);
        ASSERT_TRUE(controller_->deleteAlert());
        EXPECT_EQ(controller_->deleteAlert()->message(), "你是否确定删除此回复？");
        controller_->deleteAlert()->tapButton(1);
        ASSERT_TRUE(runUntil([&] { return !reported_.empty(); }));
    }

    zqtest::AppTestHome home_;
    zqtest::TestLogin login_{"42"};
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> sheetView_ = ui::View::create({0, 0, 768, 1024});
    std::shared_ptr<Controller> controller_;
    std::string reply_ = R"({"error_code": 0})";
    // Guards paths_ between the request handler and the test body.
    std::mutex mutex_;
    std::vector<std::string> paths_;
    std::vector<Reported> reported_;
    int confirmed_ = 0;
};

TEST_F(ZQCForumManagerControllerTest, AConfirmedDeleteReportsThePostItWasAskedFor) {
    deleteFloor();
    EXPECT_EQ(confirmed_, 1);
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_EQ(reported_[0].result, Controller::kDeleted);
    EXPECT_EQ(reported_[0].target, Controller::kFloor);
    // The row passed in with the menu call comes back untouched, so the page can find the cell it
    // concerns.
    EXPECT_EQ(reported_[0].row.x, 1);
    EXPECT_EQ(reported_[0].postID, "3");
    std::lock_guard lock(mutex_);
    // The whole list is compared, so a second manager command or a different one would fail here
    // too.
    EXPECT_EQ(paths_, std::vector<std::string>{"/c/c/bawu/delpost"});
}

TEST_F(ZQCForumManagerControllerTest, ARefusalReachesTheResultBlockAsAFailure) {
    // The refusal is an ordinary JSON answer with a non-zero error_code, so it tests the reading
    // of the body and not a broken connection.
    reply_ = R"({"error_code": 1211, "error_msg": "没有权限"})";
    deleteFloor();
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_EQ(reported_[0].result, Controller::kFailed);
    EXPECT_EQ(reported_[0].postID, "3");
    // The toast follows a moment later, naming what failed.
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Error; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, "删除贴子失败!");
}

TEST_F(ZQCForumManagerControllerTest, TopAndGoodReportTheirOwnResults) {
    struct Case {
        const char* name;
        std::function<void(Controller&)> act;
        int32_t result;
    };
    // operateTop takes the state the thread is in now, not the one wanted: false puts it on top,
    // true takes it off.
    const Case kCases[] = {
        {"put on top", [](Controller& c) { c.operateTop(false); }, Controller::kTopped},
        {"taken off the top", [](Controller& c) { c.operateTop(true); }, Controller::kTopRemoved},
        {"good mark removed", [](Controller& c) { c.cancleGood(); }, Controller::kGoodRemoved},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Controller and list serve all three rows. Without the clearing, the wait below would end
        // at once on the previous row's result.
        reported_.clear();
        c.act(*controller_);
        ASSERT_TRUE(runUntil([&] { return !reported_.empty(); }));
        EXPECT_EQ(reported_[0].result, c.result);
        EXPECT_EQ(reported_[0].target, Controller::kThread);
        EXPECT_EQ(reported_[0].postID, "900");
    }
}

// A menu or confirmation answered after its page has gone would do nothing:
// it leaves the screen with the controller.
TEST_F(ZQCForumManagerControllerTest, MenusAndConfirmationsLeaveWithTheController) {
    // Counted relative to what is already up, so that the checks concern this controller's menu
    // and confirmation alone.
    const size_t before = ui::AlertViewBase::visible().size();
    controller_->managerButtonClickWihtOperatedId("3", 0, "路人", Controller::kFloor, {1, 0});
    ASSERT_EQ(ui::AlertViewBase::visible().size(), before + 1);
    controller_->managerSheet()->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(controller_->deleteAlert());
    // The count has not grown to two: the menu has left by the time the confirmation is up.
    ASSERT_EQ(ui::AlertViewBase::visible().size(), before + 1) << "the confirmation";
    controller_.reset();
    EXPECT_EQ(ui::AlertViewBase::visible().size(), before);
    // Taking the confirmation away with the controller must not count as an OK.
    EXPECT_EQ(confirmed_, 0);

    // Rebuilt without callbacks, since this half checks the other stage: a menu still open when
    // its controller goes.
    controller_ = Controller::create();
    controller_->setManagerWithManagerType(1, "7", "摄影");
    controller_->setManagerDataForumID("81570", sheetView_, "900", "摄影", "live-token");
    controller_->managerButtonClickWihtOperatedId("3", 0, "路人", Controller::kFloor, {1, 0});
    ASSERT_EQ(ui::AlertViewBase::visible().size(), before + 1) << "the menu";
    controller_.reset();
    EXPECT_EQ(ui::AlertViewBase::visible().size(), before);
}

TEST_F(ZQCForumManagerControllerTest, WhoGetsTheMenuAndWhoTheConfirmation) {
    struct Case {
        const char* name;
        int64_t managerType;
        std::optional<std::string> userName;
        std::vector<std::string> entries; // empty: the confirmation at once
    };
    // A ban needs someone to name, so the row without a user has the delete entry alone. Type 0
    // has no menu at this call and goes straight to the confirmation.
    const Case kCases[] = {
        {"chief with a user to ban", 1, "路人", {"删贴", "封禁"}},
        {"assistant without a user", 2, std::nullopt, {"删贴"}},
        {"no manager role", 0, "路人", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        controller_->setManagerWithManagerType(c.managerType, "7", "摄影");
        controller_->managerButtonClickWihtOperatedId("900", 0, c.userName, Controller::kThread, {0, 0});
        if (c.entries.empty()) {
            // The rows before this one opened menus on the same controller, so this also shows
            // that no old sheet is left behind.
            EXPECT_FALSE(controller_->managerSheet());
            ASSERT_TRUE(controller_->deleteAlert());
            // The wording follows the target: a thread is named here, while deleteFloor() expects
            // the text for a reply.
            EXPECT_EQ(controller_->deleteAlert()->message(), "你是否确定删除此贴？");
            controller_->deleteAlert()->dismissWithClickedButtonIndex(0, false);
            continue;
        }
        ASSERT_TRUE(controller_->managerSheet());
        const auto& sheet = *controller_->managerSheet();
        EXPECT_EQ(sheet.title(), "吧务管理");
        // Compares the leading entries only; the cancel button is not listed in the table and is
        // reached through its own index.
        for (size_t i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(sheet.buttonTitleAtIndex(static_cast<long>(i)), c.entries[i]);
        // sheet is a reference to an object the controller holds. Its last use is as an argument
        // here, evaluated before the dismissal can release it.
        controller_->managerSheet()->dismissWithClickedButtonIndex(sheet.cancelButtonIndex(), false);
        EXPECT_FALSE(controller_->deleteAlert()) << "cancel does nothing";
    }
    EXPECT_EQ(confirmed_, 0);
}

// The sample forum's peer, which keeps every user's mutes and decides every
// right: the menu's mute entry and the good classes through the network.
class ForumManagerOverPeerTest : public zqtest::ForumPeerFixture {
protected:
    // Session tickets which the peer turns into user ids with uidOfTicket, so that a role granted
    // to such an id applies to whoever signs in with the ticket.
    static constexpr const char* kOwnerTicket = "owner-session";
    static constexpr const char* kAssistTicket = "assist-session";
    static constexpr const char* kAuthor = "9000000000077";

    // The order follows the dependencies: the forum is installed with the picture and media hosts,
    // the roles are granted in the forum's rights, and the manager commands receive those same
    // rights. What the server allows is thus set here, apart from the manager type a test gives
    // the controller.
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        forum_ = peer::SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
        forum_->rights()->grant(peer::SampleForum::kForumId, owner_, "manager");
        forum_->rights()->grant(peer::SampleForum::kForumId, peer::ShellCommands::uidOfTicket(kAssistTicket), "assist");
        peer::ManagerCommands::install(server_, kSignSuffix, forum_->rights());
        mutes_ = peer::UserMuteCommands::install(server_, kSignSuffix);
        // The tests read the toast the server's word leaves: none may be up
        // from before.
        ZQCProgressHUD::resetForTesting();
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        // The good class sheet is placed in the root controller's view, so this window needs one,
        // unlike the window of the first fixture.
        window_->setRootViewController(ui::ViewController::create());
        window_->makeKeyAndVisible();
        window_->addSubview(sheetView_);
        controller_ = Controller::create();
        // Sets the forum and the thread but no role. A test supplies the role through openMenu()
        // or setManagerWithManagerType() before it acts.
        controller_->setManagerDataForumID(std::to_string(peer::SampleForum::kForumId), sheetView_, "9000000001",
                                           peer::SampleForum::kForumName, "live-token");
        controller_->setForumManagerReturn(
            [this](int32_t result, int32_t target, ui::Point row, const std::optional<std::string>& postID) {
                reported_.push_back({result, target, row, postID});
            });
    }

    // The controller goes while login, window and server are still there, and the base fixture,
    // which owns the server, is torn down last.
    void TearDown() override {
        controller_.reset();
        login_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ui::AlertViewBase::resetForTesting();
        zqtest::ForumPeerFixture::TearDown();
    }

    // Signs in with the session ticket; the account is the one the peer
    // knows the ticket by unless `uid` says otherwise.
    void signIn(const char* ticket, std::optional<std::string> uid = std::nullopt) {
        login_.reset();
        // By default user id and ticket agree: the owner's ticket signs in as owner_. Passing
        // another uid makes the client claim an account that its session does not belong to.
        login_.emplace(uid.value_or(peer::ShellCommands::uidOfTicket(ticket)), std::string(ticket));
    }

    // Opens the menu of a reply by the author, offering the mute.
    void openMenu(int64_t managerType, std::optional<std::string> name) {
        // The role is set at each opening because one test goes through several roles on the same
        // controller. The menu is not up when this returns, so callers wait for managerSheet()
        // with runUntil.
        controller_->setManagerWithManagerType(managerType, "1", peer::SampleForum::kForumName);
        controller_->managerButtonClickWihtOperatedId("9000000001002", 1, std::move(name), Controller::kReply, {2, 1},
                                                      std::string(kAuthor));
    }

    std::vector<std::string> sheetEntries() const {
        std::vector<std::string> entries;
        const auto& sheet = controller_->managerSheet();
        // The sheet is tested before its button count is read, so without a menu the list is
        // empty. With one it includes the cancel button, unlike the lists of the first fixture.
        for (long i = 0; sheet && i < sheet->numberOfButtons(); ++i)
            entries.push_back(sheet->buttonTitleAtIndex(i));
        return entries;
    }

    // Initialised from a static function when the fixture is constructed, so it is ready when
    // SetUp grants the owner's role.
    const std::string owner_ = peer::ShellCommands::uidOfTicket(kOwnerTicket);
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<peer::SampleForum> forum_;
    std::shared_ptr<peer::UserMuteCommands> mutes_;
    // Optional because the account differs between tests: signIn() fills it, and TearDown ends the
    // login before the base fixture goes.
    std::optional<zqtest::TestLogin> login_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> sheetView_ = ui::View::create({0, 0, 768, 1024});
    std::shared_ptr<Controller> controller_;
    std::vector<Reported> reported_;
};

TEST_F(ForumManagerOverPeerTest, TheMenuMutesTheAuthorForADayAndThenOffersToUnmute) {
    signIn(kOwnerTicket);
    openMenu(1, "路人");
    ASSERT_TRUE(runUntil([&] { return controller_->managerSheet() != nullptr; }));
    EXPECT_EQ(sheetEntries(), (std::vector<std::string>{"删贴", "封禁", "禁言", "取消"}));
    // Index 2 is the mute entry, after delete (0) and ban (1). It leads to a confirmation first,
    // and nothing is muted until its button 1 is tapped.
    controller_->managerSheet()->dismissWithClickedButtonIndex(2, false);
    ASSERT_TRUE(controller_->muteAlert());
    EXPECT_EQ(controller_->muteAlert()->message(), "24小时内禁止路人回复我的贴子，确定禁言？");
    controller_->muteAlert()->tapButton(1);
    ASSERT_TRUE(runUntil([&] { return mutes_->isMuted(owner_, kAuthor); }));
    // The server's state changes before the client has heard of it. Waiting for the toast as well
    // makes sure the first command is finished before the menu is opened again.
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().text == "禁言成功"; }));

    openMenu(1, "路人");
    ASSERT_TRUE(runUntil([&] { return controller_->managerSheet() != nullptr; }));
    // The reopened menu reflects the mute now kept by the server. Delete and ban hold their
    // places, so index 2 is the same entry with the opposite effect.
    EXPECT_TRUE(controller_->isMute());
    EXPECT_EQ(sheetEntries(), (std::vector<std::string>{"删贴", "封禁", "解除禁言", "取消"}));
    controller_->managerSheet()->dismissWithClickedButtonIndex(2, false);
    ASSERT_TRUE(controller_->muteAlert());
    EXPECT_EQ(controller_->muteAlert()->message(), "确定要解除对“路人”的禁言？");
    controller_->muteAlert()->tapButton(1);
    ASSERT_TRUE(runUntil([&] { return !mutes_->isMuted(owner_, kAuthor); }));
    EXPECT_TRUE(reported_.empty()) << "a mute is no moderation result of the page";
}

TEST_F(ForumManagerOverPeerTest, TheMenuWithTheMuteEntryByRole) {
    struct Case {
        const char* name;
        int64_t managerType;
        std::optional<std::string> userName;
        std::string title;
        std::vector<std::string> entries;
        // Left empty where the confirmation's wording is not checked; the mute test above already
        // covers that text for the owner.
        std::string muteText;
    };
    // Type 0 does get a menu here, because there is a mute to offer, but with no title, another
    // word for delete and no ban. Without a name the confirmation says 他 instead.
    const Case kCases[] = {
        {"owner, a user to ban", 1, "路人", "吧务管理", {"删贴", "封禁", "禁言", "取消"}, ""},
        {"assistant without a name",
         2,
         std::nullopt,
         "吧务管理",
         {"删贴", "禁言", "取消"},
         "24小时内禁止他回复我的贴子，确定禁言？"},
        {"the thread's starter without a role",
         0,
         "路人",
         "",
         {"删除", "禁言", "取消"},
         "24小时内禁止路人回复我的贴子，确定禁言？"},
    };
    signIn(kOwnerTicket);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        openMenu(c.managerType, c.userName);
        ASSERT_TRUE(runUntil([&] { return controller_->managerSheet() != nullptr; }));
        EXPECT_EQ(controller_->managerSheet()->title(), c.title);
        EXPECT_EQ(sheetEntries(), c.entries);
        // The mute entry sits just before cancel, whatever comes ahead of it: index 2 of four
        // entries, index 1 of three.
        const long muteEntry = static_cast<long>(c.entries.size()) - 2;
        controller_->managerSheet()->dismissWithClickedButtonIndex(muteEntry, false);
        ASSERT_TRUE(controller_->muteAlert());
        if (!c.muteText.empty()) {
            EXPECT_EQ(controller_->muteAlert()->message(), c.muteText);
        }
        // Button 0 cancels. The alert has to be gone afterwards, or the next row could find this
        // one instead of its own.
        controller_->muteAlert()->tapButton(0);
        EXPECT_FALSE(controller_->muteAlert());
    }
    EXPECT_FALSE(mutes_->isMuted(owner_, kAuthor)) << "cancelled every time";
}

TEST_F(ForumManagerOverPeerTest, ACheckAboutSomeoneElsesMutesIsRefusedAndOpensNoMenu) {
    // The client states a user id its session ticket does not name.
    signIn(kOwnerTicket, std::string("70000042"));
    openMenu(1, "路人");
    // Waits for the toast, since no menu will come. The owner holds the manager role, so the
    // refusal stems from the mismatch between user id and ticket, and its text is the server's
    // own.
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Error; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, peer::ManagerCommands::kNoRightMessage);
    EXPECT_FALSE(controller_->managerSheet());
}

TEST_F(ForumManagerOverPeerTest, TheOwnerPicksAGoodClassAndTheThreadIsMarkedGoodInIt) {
    signIn(kOwnerTicket);
    controller_->setManagerWithManagerType(1, "1", peer::SampleForum::kForumName);
    controller_->showGoodListView(0);
    // The sheet appears once the classes have arrived from the server, so it cannot be read right
    // after the call.
    ASSERT_TRUE(runUntil([&] { return controller_->goodSheet() != nullptr; }));
    // Held by a shared_ptr of its own, so the sheet can still be asked for its superview after OK
    // has closed it.
    auto sheet = controller_->goodSheet();
    EXPECT_EQ(sheet->superview(), window_->rootViewController()->view());
    ASSERT_EQ(sheet->rowCount(), 3);
    EXPECT_EQ(sheet->rowTitle(0), "全部");
    EXPECT_EQ(sheet->rowTitle(1), "风光");
    EXPECT_EQ(sheet->rowTitle(2), "人像");
    // Row 1 is 风光. Selecting it sends nothing by itself; the OK click on the next line starts the
    // command whose result is awaited.
    sheet->didSelectRow(*sheet->managerTableView(), ui::IndexPath::forRow(1, 0));
    sheet->certainButtonClick();
    ASSERT_TRUE(runUntil([&] { return !reported_.empty(); }));
    EXPECT_EQ(reported_[0].result, Controller::kGood);
    EXPECT_EQ(reported_[0].target, Controller::kThread);
    // The good mark concerns the whole thread, so the id reported is the thread's, as given in
    // SetUp.
    EXPECT_EQ(reported_[0].postID, "9000000001");
    EXPECT_FALSE(sheet->superview()) << "OK closes the sheet";
}

TEST_F(ForumManagerOverPeerTest, AnAssistantGetsNoGoodClassesButTheServersWord) {
    signIn(kAssistTicket);
    // The controller does not turn an assistant away by itself. The request goes out, and the
    // "assist" right granted in SetUp is not enough for the server, whose message ends up in the
    // toast.
    controller_->setManagerWithManagerType(2, "1", peer::SampleForum::kForumName);
    controller_->showGoodListView(0);
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Error; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, peer::ManagerCommands::kNoRightMessage);
    // Checked after the toast, when the answer has been handled, so a sheet that was merely late
    // is less likely to slip through.
    EXPECT_FALSE(controller_->goodSheet());
}

} // namespace
