/*
 * Sets up a logged-in account against a local peer, so that tests can have a report refused for a
 * verification code and follow what happens next. Reports go out through a model; refused calls
 * arrive by notification in refused_, while the outcomes told to the model collect in outcomes_.
 * Derived fixtures call this SetUp first and this TearDown last, because the server, window and
 * account must be there throughout.
 */
#pragma once

#include "app/request/ModelTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/composer/ZQCAccusationModel.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/mvc/MXPServerAPI.h"

#include "peer/AccountCommands.h"
#include "peer/ComplaintCommands.h"
#include "peer/ShellCommands.h"
#include "peer/VerificationCodes.h"

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// A logged-in account whose reports the peer takes only with a
// verification code, a key window with a root screen, and the refused calls
// as the global failure handling hears them.
class VcodeFixture : public ForumPeerFixture {
protected:
    static constexpr const char* kTicket = "ticket-vcode";

    void SetUp() override {
        ForumPeerFixture::SetUp();
        codes_ = peer::VerificationCodes::install(server_, kSignSuffix);
        // The complaint handler is given codes_ to consult, so the codes must be installed before
        // it.
        complaints_ = peer::ComplaintCommands::install(server_, kSignSuffix, codes_);
        auto account = std::make_shared<UserAccountData>();
        account->uID = uid();
        account->NXUSS = kTicket;
        account->pToken = std::string("P-") + kTicket;
        // Uid, ticket and zqs all come from kTicket, so the account agrees with what the peer
        // works out from the same ticket.
        account->uZqs = peer::AccountCommands::zqsOfTicket(kTicket);
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        root_ = ui::ViewController::create();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        failures_ = base::NotificationCenter::defaultCenter().addObserver(
            MXPServerAPI::kFailedNotification, nullptr, [this](const base::Notification& notification) {
                if (auto api = notification.objectAs<MXPServerAPI>())
                    refused_.push_back(api);
            });
    }

    void TearDown() override {
        // The observer's block captures this and writes to refused_, so its token goes before the
        // state it uses.
        failures_.reset();
        refused_.clear();
        root_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCAccountSettings::sharedSettings()->removeUserLogin(uid());
        ZQCProgressHUD::resetForTesting();
        ForumPeerFixture::TearDown();
    }

    static std::string uid() { return peer::ShellCommands::uidOfTicket(kTicket); }

    // A report of post 77 as the report screen sends it, counting the
    // outcomes the model hears.
    std::shared_ptr<ZQCAccusationModel> report() {
        auto model = ZQCAccusationModel::create();
        // The model stores this block, so a strong capture would keep the model alive through
        // itself. Callers must hold the returned model: once it is gone the lock fails and no
        // outcome is recorded.
        model->setCompletionBlock([this, weak = std::weak_ptr<ZQCAccusationModel>(model)] {
            if (auto self = weak.lock())
                outcomes_.push_back(self->serverApi()->state());
        });
        model->submitReportData(base::Dictionary::create(
            {{"post_id", "77"}, {"thread_id", "7"}, {"forum_id", "3"}, {"cid", "0"}, {"complaint_type", "4"}}));
        return model;
    }

    std::vector<peer::Request> reportRequests() const { return server_.requestsTo(peer::ComplaintCommands::kPath); }

    std::shared_ptr<peer::VerificationCodes> codes_;
    std::shared_ptr<peer::ComplaintCommands> complaints_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> root_;
    std::shared_ptr<base::ObserverToken> failures_;
    // Held weakly: the grid panel counts who holds a call.
    std::vector<std::weak_ptr<MXPServerAPI>> refused_;
    // States in the order heard, one entry per completion, so a requester told twice shows up as
    // two entries.
    std::vector<int32_t> outcomes_;
};

} // namespace zqtest
