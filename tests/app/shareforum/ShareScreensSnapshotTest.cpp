/*
 * Draws the share pages with a real text engine and writes them out as pictures, with a few checks
 * that the wanted state was reached. Each test fills a page's param, puts it on screen with
 * show(), waits for its model to stop loading and then calls shoot(). SetUp() prepares the peer's
 * answers, the window and a logged-in account. The window list and the login are process-wide, so
 * TearDown() takes both back.
 */
#include "app/request/ModelTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/models/ZQCPersonFavBarsModel.h"
#include "app/models/ZQCPostPrefixModel.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/shareforum/ZQCPrefixSelectionView.h"
#include "app/shareforum/ZQCSendThreadPrefixView.h"
#include "app/shareforum/ZQCShareSendView.h"
#include "app/shareforum/ZQCShareToForumEditViewController.h"
#include "app/shareforum/ZQCShareToFourmViewController.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "peer/AccountCommands.h"
#include "peer/ShareCommands.h"
#include "peer/ShellCommands.h"
#include "support/MainLoopWait.h"

#include "platform/ui/TextEngineScope.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kPictureTicket = "share-picture-ticket";

// The share pages as a person sees them, with real fonts, over a peer that
// answers the liked forums and a forum with prefixes.
class ShareScreensSnapshotTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        // An answer with a prefix text; without one the check for a filled prefixArray() would
        // have nothing to find.
        server_.route("/c/f/forum/getprefix", [](const peer::Request&) {
            return peer::Response::json(R"({"error_code": "0", "has_postpre": "1",
                "post_prefix": {"mode": "0", "text": "【原创】", "type": "", "time": "0"}})");
        });
        server_.route("/c/f/forum/like", [](const peer::Request&) {
            return peer::Response::json(R"({"error_code": "0", "has_more": "0", "forum_list": [
                {"id": 1, "name": "摄影", "level_id": "7", "cur_score": "1200", "levelup_score": "2000"},
                {"id": 2, "name": "旅行", "level_id": "4", "cur_score": "300", "levelup_score": "500"},
                {"id": 3, "name": "美食", "level_id": "2", "cur_score": "20", "levelup_score": "50"}]})");
        });
        // Windows left by other tests go first, since writeScreenPicture() takes no window and so
        // cannot be told which one to draw.
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        auto account = std::make_shared<UserAccountData>();
        // Id and token are worked out from the ticket by the peer's own functions, so app and peer
        // agree on the account; TearDown() derives the same id to remove it.
        account->uID = peer::ShellCommands::uidOfTicket(kPictureTicket);
        account->NXUSS = std::string(kPictureTicket);
        account->uZqs = peer::AccountCommands::zqsOfTicket(kPictureTicket);
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }

    void TearDown() override {
        // Closes what is still open through its cancel button, without animation, before the
        // window goes.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCAccountSettings::sharedSettings()->removeUserLogin(peer::ShellCommands::uidOfTicket(kPictureTicket));
        ForumPeerFixture::TearDown();
    }

    void show(const std::shared_ptr<ui::ViewController>& page) {
        navigation_ = ZQCNavigationController::create(page);
        window_->setRootViewController(navigation_);
        window_->layoutIfNeeded();
    }

    void shoot(const std::string& name) {
        // The condition is never true, so the main loop runs for the full 600 ms and transitions
        // can finish before the picture is taken.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(600));
        window_->layoutIfNeeded();
        zqtest::writeScreenPicture("share", name);
    }

    // Declared first, so it is in place before the window is made and, as members are destroyed in
    // reverse order, outlives window_ and navigation_.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(ShareScreensSnapshotTest, TheEditPageWithItsPrefixAndThePrefixPanel) {
    auto page = ZQCShareToForumEditViewController::create();
    page->param = base::Dictionary::create({{"fname", "摄影"},
                                            {"summary_title", "湖边的日落"},
                                            {"summary_content", "傍晚在湖边拍到的日落，云层被染成了橙红色。"},
                                            {"referUrl", "http://www.example.com/sunset"}});
    show(page);
    // The model may not exist yet, hence the null test before isLoading().
    ASSERT_TRUE(zqtest::runUntil([&] { return page->postPrefixModel() && !page->postPrefixModel()->isLoading(); }));
    page->shareSendView()->contentTextView()->setText("分享一张今天拍的照片。");
    shoot("share_edit_page");
    EXPECT_FALSE(page->prefixSelectionView()->prefixArray().empty());

    // Needs the prefixes from the wait above, as the panel offers them.
    page->shareSendView()->sendThreadPrefixViewTap();
    shoot("share_edit_prefix_panel");
    EXPECT_FALSE(page->prefixSelectionView()->isHide());
}

TEST_F(ShareScreensSnapshotTest, TheForumChooser) {
    auto chooser = ZQCShareToFourmViewController::create();
    chooser->param = base::Dictionary::create({{"summary_title", "湖边的日落"}});
    show(chooser);
    ASSERT_TRUE(zqtest::runUntil([&] { return chooser->model() && !chooser->model()->isLoading(); }));
    shoot("share_forum_chooser");
}

} // namespace
