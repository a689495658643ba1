/*
 * Base fixture for reply box tests: it runs the real box in a window against an in-process forum
 * and lets a test type, attach pictures, send and read what was posted. Set-up goes from the
 * peer's services through login and network status to the window, and the box comes last because
 * it needs the page's size and the forum's ids. A typical test opens the box for the thread, sends
 * and waits, then compares the recorded delegate calls, the toast text and the floors held by the
 * peer.
 */
#pragma once

#include "app/request/ModelTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/composer/ZQCInputPanel.h"
#include "app/database/UserAccountData.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/reply/ZQCPbReplayModel.h"
#include "app/reply/ZQCPbReplayViewDelegate.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/reply/ZQCPostInputBar.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/AccountCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/PostCommands.h"
#include "peer/PostedReplies.h"
#include "peer/SampleForum.h"
#include "peer/ShellCommands.h"

#include "support/VirtualTime.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace replytest {

// An owner page that writes down what its reply box tells it.
class RecordingReplyOwner : public ZQCPbReplayViewDelegate {
public:
    void onReplyFloorSuccess(ZQCPbReplyView& view, const std::string& text) override {
        // Keeps the post id beside the text. A view without a post id is recorded with an empty
        // string.
        floorSuccesses.emplace_back(view.postId().value_or(""), text);
    }
    void onReplyThreadSuccess() override { ++threadSuccesses; }
    void onReplyViewCancel() override { ++cancels; }
    void leaveWithInput() override { ++leaves; }

    std::vector<std::pair<std::string, std::string>> floorSuccesses;
    int threadSuccesses = 0;
    int cancels = 0;
    int leaves = 0;
};

// A reply box on a plain page in a window, posting to the sample forum of
// the in-process peer as a logged-in account with its ticket and token.
class ReplyBoxOverPeer : public zqtest::ForumPeerFixture {
protected:
    static constexpr const char* kTicket = "ticket-reply-box";

    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        // The progress HUD is shared by the whole process, so a toast from an earlier test must
        // not be read as this one's.
        ZQCProgressHUD::resetForTesting();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        // The forum is built on the picture host and the upload service, so both have to be
        // installed before it.
        forum_ = peer::SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
        logIn(kTicket);
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        // The simulated status reaches the service with a delay; sending before it reads 1 could
        // be treated as having no network.
        ASSERT_TRUE(runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
        window_ = ui::Window::create({0, 0, 768, 1024});
        page_ = ui::ViewController::create();
        navigation_ = ui::NavigationController::create(page_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        // The page gets its size before the box is placed, since the box's frame is calculated
        // from it.
        page_->view()->setFrame(window_->bounds());
        // Starts just below the visible page: with a page of 768 by 1024 the box is at y = 1024
        // and 59 high, out of sight until it is opened.
        box_ = ZQCPbReplyView::create({0, page_->view()->bounds().height(), page_->view()->bounds().width(), 59});
        box_->setFatherViewController(page_);
        box_->setDelegate(owner_);
        page_->view()->addSubview(box_);
        box_->initInputBarWithStyleOptions(0);
        box_->setThreadId(std::to_string(threadId()));
        box_->setForumId(std::to_string(peer::SampleForum::kForumId));
        box_->setBarName(std::string(peer::SampleForum::kForumName));
    }

    void TearDown() override {
        // Alerts outlive the box that raised them, so they are closed here to keep them out of the
        // next test.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        // The box goes first, then the page and its containers, and the peer is shut down last, so
        // no view is left alive without its server.
        box_.reset();
        page_.reset();
        navigation_.reset();
        window_.reset();
        ZQCProgressHUD::resetForTesting();
        zqtest::ForumPeerFixture::TearDown();
    }

    // The account of `ticket`, with the token the peer gives it.
    void logIn(const std::string& ticket) {
        // Derives the user id, token and session value from the ticket, so logging in with another
        // ticket gives a different, equally consistent account.
        auto account = std::make_shared<UserAccountData>();
        account->uID = peer::ShellCommands::uidOfTicket(ticket);
        account->NXUSS = ticket;
        account->pToken = "P-" + ticket;
        account->uZqs = peer::AccountCommands::zqsOfTicket(ticket);
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }

    // The first thread of the sample forum, the same one the box is set up for, so postedFloors
    // looks where the box posts.
    int64_t threadId() const { return forum_->threadIds().front(); }
    std::string uid() const { return peer::ShellCommands::uidOfTicket(kTicket); }

    // Opens the box for the thread (style 0) and types `text`.
    void openForThread(const std::string& text) {
        box_->setReplayStyle(ZQCPbReplyView::kReplyThread);
        // No answering prefix and no floor id are passed, which sets a thread reply apart from a
        // reply to a floor.
        box_->setReplyContent(std::nullopt, std::string("42"), std::nullopt, std::nullopt, true);
        type(text);
    }

    void type(const std::string& text) {
        box_->inputBar()->setContent(text);
        // Setting text from code is followed by an explicit refresh of the send button, as typing
        // would need.
        box_->setInputBarSendButtonState();
    }

    // Taps send and waits for the answer (or for the box to give up).
    void sendAndWait() {
        box_->inputBar()->sendButtonTapped();
        // Input is locked as soon as a send starts. Without this check a send that never began
        // would pass the wait below at once, and the test would read results that belong to no
        // send.
        ASSERT_FALSE(box_->inputBar()->isInputEnabled()) << "the send did not start";
        ASSERT_TRUE(runUntil([&] { return box_->inputBar()->isInputEnabled(); }));
    }

    // Fills the whole bitmap with one value, so pictures made with different values can be told
    // apart by content.
    static std::shared_ptr<const ui::Image> picture(uint32_t rgba, int width = 40, int height = 30) {
        auto bitmap = ui::Bitmap::create(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                bitmap->row(y)[x] = rgba;
        }
        return ui::Image::create(std::move(*bitmap), 1);
    }

    void attachPicture(uint32_t rgba) {
        // The tool panel is opened first, because the view that collects the pictures belongs to
        // it.
        box_->zqcPostInputBarMoreBtnPressed();
        box_->inputPanel()->loadMultiImageView()->addPhoto(picture(rgba));
    }

    // Reads the peer's own record, so a test checks what arrived at the service and not what the
    // box displays.
    std::vector<peer::PostedReplies::Post> postedFloors() const { return forum_->posted()->floorsOf(threadId()); }
    static std::string toast() { return ZQCProgressHUD::current().text; }

    zqtest::VirtualTime time_;
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<peer::SampleForum> forum_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> page_;
    std::shared_ptr<ui::NavigationController> navigation_;
    // The fixture keeps the recorder alive for the whole test, so it can still be read after the
    // box is closed.
    std::shared_ptr<RecordingReplyOwner> owner_ = std::make_shared<RecordingReplyOwner>();
    std::shared_ptr<ZQCPbReplyView> box_;
};

} // namespace replytest
