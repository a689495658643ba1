/*
 * Gives tests of the tail screens a logged-in account, a server that answers the tail commands and
 * a key window to put views in. The login exists from construction; SetUp then adds the commands,
 * the window and membership, and TearDown clears the shared HUD and window list. Tests load tails
 * through the model and compare them with what the server holds.
 */
#pragma once

#include "app/request/ModelTestSupport.h"
#include "app/support/TestLogin.h"

#include "app/database/ZQCDBService.h"
#include "app/items/ZQCTailListIDL.h"
#include "app/reply/ZQCTailModel.h"
#include "app/reply/ZQCTailPanel.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/ShellCommands.h"
#include "peer/TailCommands.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// The title a screen shows in its navigation bar.
inline std::string shownTitle(ui::ViewController& screen) {
    // A title view that is not a button, or has no normal title, gives an empty string rather than
    // a failure.
    auto title = std::dynamic_pointer_cast<ui::Button>(screen.navigationItem()->titleView());
    return title ? title->titleForState(ui::ControlState::Normal).value_or("") : std::string();
}

// The tail screens over the peer's tail commands, for account 300, with a
// key window for the editor.
class TailScreensFixture : public ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        // The base SetUp has to run first, because the commands are installed on its server_.
        tails_ = peer::TailCommands::install(server_, kSignSuffix);
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        setMember(true);
    }

    void TearDown() override {
        ZQCProgressHUD::resetForTesting();
        window_.reset();
        ui::WindowList::resetForTesting();
        ForumPeerFixture::TearDown();
    }

    void setMember(bool member) {
        ASSERT_TRUE(ZQCDBService::sharedInstance()->saveUserToLoginWithUId(
            "300", base::Dictionary::create({{"isMem", base::Value(member ? "1" : "0")}})));
    }

    // The account's tails as a tail model loads them.
    std::shared_ptr<ZQCTailListIDL> loadList() {
        auto model = ZQCTailModel::create();
        bool done = false;
        // The block captures a local by reference, which works because runUntil keeps this frame
        // alive while waiting.
        model->setCompletionBlock([&] { done = true; });
        model->getTailsWithParams(base::Dictionary::create());
        EXPECT_TRUE(runUntil([&] { return done; }));
        return model->tailListIDL();
    }

    static void tap(ui::Button& button) { button.sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); }

    // Requests that reached the peer under `path`.
    size_t callsTo(const std::string& path) const {
        size_t count = 0;
        for (const auto& request : server_.requests())
            if (request.path == path)
                ++count;
        return count;
    }

    std::vector<peer::TailCommands::Tail> serverTails() const {
        // Goes from ticket to uid as a request would, so it reads the tails of the account in
        // login_.
        return tails_->tailsOf(peer::ShellCommands::uidOfTicket(kTicket));
    }

    static constexpr const char* kTicket = "ticket-tails";
    TestLogin login_{"300", kTicket};
    std::shared_ptr<peer::TailCommands> tails_;
    std::shared_ptr<ui::Window> window_;
};

} // namespace zqtest
