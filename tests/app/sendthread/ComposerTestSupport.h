/*
 * Sets up a logged-in account, an in-process peer with a sample forum, and a window whose
 * navigation stack starts at a plain page, then opens composers on top of that page. A test builds
 * parameters with forumParameters(), passes them to open(), and then acts through the composer_
 * member, which sendAndWait() and leave() also use, so those two need a composer to be open. Time
 * in these tests has two sides: time_ is moved by hand, while runUntil() waits for a condition
 * such as an answer from the peer.
 */
#pragma once

#include "app/request/ModelTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/UserAccountData.h"
#include "app/database/ZQCForumDraftList.h"
#include "app/messageconfig/ZQCSendThreadMessageDataConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/sendthread/ZQCSendThreadViewController.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/AccountCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/ShellCommands.h"
#include "peer/ThreadCommands.h"

#include "app/support/TestPictures.h"
#include "app/support/TestVideoKit.h"
#include "support/VirtualTime.h"

#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/view/Window.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace composertest {

// A forum page in a window that opens composers for the sample forum of the
// in-process peer, as a logged-in account with its ticket and token.
class ComposerOverPeer : public zqtest::ForumPeerFixture {
protected:
    // The login of the whole fixture derives from this string, so uid() can work out the account's
    // id again without storing it.
    static constexpr const char* kTicket = "ticket-composer";

    // The order matters. The base fixture comes first because the install calls use its server_,
    // and the picture and media hosts come before the forum because the forum is given references
    // to both.
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCProgressHUD::resetForTesting();
        ZQCForumDraftList::resetForTesting();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        forum_ = peer::SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
        logIn(kTicket);
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        // The simulated status does not have to reach the service at once, so SetUp waits until
        // the service itself reports 1. A composer opened earlier could still see the old network
        // state.
        ASSERT_TRUE(runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
        window_ = ui::Window::create({0, 0, 768, 1024});
        page_ = ui::ViewController::create();
        navigation_ = ui::NavigationController::create(page_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
    }

    // Open alerts are closed with their cancel button first, so none stays on screen for the next
    // test. The composer is let go before the page, the navigation controller and the window, the
    // shared toast and draft state is cleared after that, and the base fixture goes last.
    void TearDown() override {
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        composer_.reset();
        page_.reset();
        navigation_.reset();
        window_.reset();
        ZQCProgressHUD::resetForTesting();
        ZQCForumDraftList::resetForTesting();
        zqtest::ForumPeerFixture::TearDown();
    }

    // Apart from the ticket itself, the fields are computed from it: the id and the uZqs value by
    // the peer's own helpers, and the token by a prefix, so "ticket-composer" gives
    // "P-ticket-composer". Another ticket therefore gives a matching set without further setup.
    void logIn(const std::string& ticket) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = peer::ShellCommands::uidOfTicket(ticket);
        account->NXUSS = ticket;
        account->pToken = "P-" + ticket;
        account->uZqs = peer::AccountCommands::zqsOfTicket(ticket);
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }

    // The parameters the forum page sends for the sample forum.
    static std::shared_ptr<ZQCSendThreadMessageDataConfig> forumParameters(bool withPrefix = false) {
        auto config = std::make_shared<ZQCSendThreadMessageDataConfig>();
        config->setFid(std::to_string(peer::SampleForum::kForumId), std::string(peer::SampleForum::kForumName),
                       std::nullopt);
        // Prefixes are off by default, so a test that needs the prefix wheel has to ask for them
        // with true.
        if (withPrefix) {
            config->setPostPrefix(base::Number(1), base::Number(1), std::string(peer::ThreadCommands::kPrefixTypes),
                                  std::string(peer::ThreadCommands::kPrefixText));
        }
        config->enabledSendVoiceThread = true;
        return config;
    }

    // A composer pushed over the forum page, its views loaded.
    std::shared_ptr<ZQCSendThreadViewController> open(const ZQCSendThreadMessageDataConfig& config) {
        // The parameters are handed over before the push and before view(), since loading the
        // views builds the page from them. The push is not animated, so there is no transition to
        // wait for. A second call replaces composer_, and the helpers then act on the new one.
        composer_ = ZQCSendThreadViewController::create();
        composer_->takeParameters(config);
        navigation_->pushViewController(composer_, false);
        composer_->view();
        return composer_;
    }

    // Taps send and waits until the overlay is gone again.
    void sendAndWait() {
        composer_->NavigationRightButtHandler();
        // This check keeps the wait below honest. If the send never began, the overlay would be
        // hidden already and the wait would succeed at once.
        ASSERT_FALSE(composer_->sendingWin()->isHidden()) << "the send did not start";
        ASSERT_TRUE(runUntil([&] { return composer_->sendingWin()->isHidden(); }));
    }

    std::vector<peer::ThreadCommands::Thread> postedThreads() const { return forum_->threadCommands()->threads(); }
    // Reads the text of the current toast from shared state, which is why SetUp() and TearDown()
    // both reset it.
    static std::string toast() { return ZQCProgressHUD::current().text; }
    // What the open alerts say (a one-line alert says it in its title).
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertView::visibleAlerts())
            messages.push_back(alert->message().empty() ? alert->title() : alert->message());
        return messages;
    }

    // Leaves the composer with its back button and waits until it is gone.
    void leave() {
        // Moving the clock lets the closing animation run. The wait asks for both a finished
        // transition and page_ on top, as the top controller alone could change while the
        // animation is still going on. Work left on the virtual clock is then run out.
        composer_->NavigationLeftButtHandler();
        time_.advance(1);
        ASSERT_TRUE(
            runUntil([&] { return !navigation_->isTransitioning() && navigation_->topViewController() == page_; }));
        time_.runUntilIdle();
    }

    // Both halves get the same colour, which makes a plain picture that is easy to tell from
    // another by its value.
    static std::shared_ptr<const ui::Image> picture(uint32_t rgba) { return zqtest::twoTonePicture(rgba, rgba); }

    std::string uid() const { return peer::ShellCommands::uidOfTicket(kTicket); }

    // Declared before the other members, so it is destroyed after them and the clock outlasts the
    // screens and peer services held below.
    zqtest::VirtualTime time_;
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<peer::SampleForum> forum_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> page_;
    std::shared_ptr<ui::NavigationController> navigation_;
    // The composer opened last, or null before the first open(). It may also hold a subclass, as
    // the append page does.
    std::shared_ptr<ZQCSendThreadViewController> composer_;
};

} // namespace composertest
