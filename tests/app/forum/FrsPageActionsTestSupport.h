/*
 * Captures what the forum page actions send out, so that a test can check screen commands, header
 * links, counters and pushed screens without a real router. Building the fixture clears the shared
 * records, installs a link opener and a tab navigation source that point back at the fixture,
 * starts recording five open-screen commands and loads a model with two threads. The destructor
 * puts the earlier navigation source back and clears the records again, since all of that state is
 * shared by the whole process.
 */
#pragma once

#include "app/cells/CellTestSupport.h"
#include "app/forum/ForumModelTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCFrsModel.h"
#include "app/forum/ZQCFrsPageActions.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/messageconfig/ZQC2048MessageDataConfig.h"
#include "app/messageconfig/ZQCCreateGroupMessageDataConfig.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/uifoundation/ZQCOutsideLinks.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/FrsReaderRecord.h"

#include "support/NotificationRecorder.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// A forum page's actions on virtual time: the screen commands they send,
// the links they hand to the router and the screens they push, on the
// page's navigation controller or on the tab bar's (`tabs_`).
class FrsActionsTest : public CellTest {
protected:
    FrsActionsTest() {
        resetRecords();
        ZQCFrsHeaderLinks::setLinkOpener(
            [this](const std::shared_ptr<ui::ViewController>&, const std::string& link) { links_.push_back(link); });
        tabs_ = ui::NavigationController::create(ui::ViewController::create());
        // The setter hands back the source it replaces, which the destructor needs for restoring
        // it. The lambda reads `tabs_` at call time, so a test may assign another controller
        // later.
        previousTabs_ = ZQCFrsPageActions::setTabNavigationSource([this] { return tabs_; });
        for (int64_t cmd : {ZQCPbMessageDataConfig::kOpenCommand, ZQC2048MessageDataConfig::kOpenCommand,
                            ZQCIMChatMessageDataConfig::kOpenCommand, ZQCGroupDetailMessageDataConfig::kOpenCommand,
                            ZQCCreateGroupMessageDataConfig::kOpenCommand})
            recordCommand(cmd);
        model_ = ZQCFrsModel::create();
        model_->setBaName("天气");
        model_->handleDataCore(forumtest::pageAnswer("t1 t2"), true);
    }
    ~FrsActionsTest() override {
        // Both installed lambdas capture `this`, so they have to go before the fixture does; a
        // later call would otherwise reach a destroyed object.
        ZQCFrsPageActions::setTabNavigationSource(std::move(previousTabs_));
        ZQCFrsHeaderLinks::resetForTesting();
        resetRecords();
    }

    static void resetRecords() {
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCSendLogService::sharedInstance()->resetForTesting();
        FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting();
        ZQCOutsideLinks::resetForTesting();
        ZQCAccountSettings::resetForTesting();
        // The addresses opened go too, not only the schemes allowed.
        ui::Application::shared().resetForTesting();
    }

    // The thread page's parameters of the `index`-th command sent.
    std::shared_ptr<ZQCPbMessageDataConfig> threadConfig(size_t index = 0) const {
        // `index` counts all recorded commands, not just the thread ones. Too few commands,
        // another command at that place or a parameter object of another type all give null, so
        // assert the pointer before reading it.
        if (index >= sent_.size() || sent_[index].cmd != ZQCPbMessageDataConfig::kOpenCommand)
            return nullptr;
        return std::dynamic_pointer_cast<ZQCPbMessageDataConfig>(sent_[index].config);
    }

    std::vector<std::string> stats() const {
        std::vector<std::string> keys;
        // Takes the records of all kinds in logged order, without a filter.
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            keys.push_back(record.text);
        return keys;
    }

    // The address of the web screen on top of `navigation`, or "".
    static std::string webPageOn(const std::shared_ptr<ui::NavigationController>& navigation) {
        // A top screen that is not a web screen gives "" as well. `navigation` itself must not be
        // null.
        auto web = std::dynamic_pointer_cast<ZQCWebViewController>(navigation->topViewController());
        return web ? web->url() : std::string();
    }

    std::shared_ptr<ZQCFrsModel> model_;
    std::shared_ptr<ui::NavigationController> tabs_;
    ZQCFrsPageActions::TabNavigationSource previousTabs_;
    std::vector<std::string> links_;
};

} // namespace zqtest
