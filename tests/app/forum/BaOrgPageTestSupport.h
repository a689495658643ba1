/*
 * Gives forum page tests a fixture that opens the page the way the app does, by running its open
 * command through the message manager, and answers its requests from a local server. A test may
 * first install the missing-forum route, then opens the page, and waits for the transition or for
 * a number of threads before it checks anything.
 */
#pragma once

#include "app/forum/ZQCBaOrgViewController.h"

#include "app/forum/ForumScreenFixture.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/request/ModelTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/Json.h"
#include "support/MainLoopWait.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/ProtobufCommands.h"
#include "peer/SampleForum.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace zqtest {

// The forum page in a shown window, against the peer's sample forum.
class BaOrgPageFixture : public ForumScreenFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first. The page's tasks must be registered before
        // openByCommand runs the open command.
        ForumScreenFixture::SetUp();
        ZQCBaOrgViewController::registerTasks(*MXPMessageManager::sharedInstance());
    }

    // The service's answer for a forum that does not exist while `missing_`
    // holds, the sample forum's first page after that.
    void serveMissingForum() {
        // The handler looks at missing_ on each request, so a test can clear it and have the
        // page's next request succeed. It answers with page 1 whatever page was asked for.
        server_.route(peer::SampleForum::kPagePath, ZQCFrsModel::kPageCommand,
                      peer::ProtobufCommands::serve(kSignSuffix, [this](const peer::ProtobufCommands::Decoded&) {
                          if (missing_)
                              return std::string(
                                  R"({"error": {"errorno": 3, "usermsg": "本吧不存在"}, "data": {}})");
                          auto reply = base::Dictionary::create();
                          reply->set("error", base::Value(base::Dictionary::create({{"errorno", 0}})));
                          reply->set("data", forum_->pageData(1, peer::SampleForum::kPageSize, server_.baseUrl() + "/pic/"));
                          return base::Json::write(base::Value(reply)).value_or("");
                      }));
    }

    // Counts requests since the server began recording, error answers included. Compare it with an
    // earlier count to see whether an action asked again.
    size_t pageRequests() const {
        size_t count = 0;
        for (const auto& request : server_.requests())
            count += request.path == peer::SampleForum::kPagePath ? 1 : 0;
        return count;
    }

    std::shared_ptr<ZQCBaOrgViewController> openByCommand() {
        auto config = ZQCFrsMessageDataConfig::buildWithNavigationController(navigation_, peer::SampleForum::kForumName,
                                                                             std::nullopt, true);
        MXPMessageManager::sharedInstance()->runTask(
            std::make_shared<MXPCustomRequestMessage>(ZQCBaOrgViewController::kOpenCommand, base::Value(config)));
        // Null if the command did not leave a forum page on top of the navigation stack.
        return std::dynamic_pointer_cast<ZQCBaOrgViewController>(navigation_->topViewController());
    }

    // Waits for the navigation's transition to end.
    void settle() {
        runUntil([&] { return !navigation_->isTransitioning(); });
    }

    // The threads the page holds, pinned ones included.
    static size_t rows(const ZQCBaOrgViewController& page) {
        const auto& model = *page.frsModel();
        // A list the model does not have yet counts as zero.
        return (model.frsList() ? model.frsList()->count() : 0) + (model.topList() ? model.topList()->count() : 0);
    }

    bool waitForRows(const ZQCBaOrgViewController& page, size_t count) {
        // The count must match exactly, and the model must have finished processing, so that a
        // test does not act on a page still taking in its data.
        return runUntil([&] { return rows(page) == count && !page.frsModel()->isProcessData(); });
    }

    // Atomic, since a test may change it while the route's handler reads it. It starts true, so
    // the forum is missing until a test clears it.
    std::atomic<bool> missing_{true};
};

} // namespace zqtest
