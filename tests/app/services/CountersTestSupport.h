#pragma once

#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/support/AppTestHome.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"

#include "support/NotificationRecorder.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// A launched application with the client's delegate, an empty IM store and
// settings, and a fresh counters manager, on virtual time.
class CountersFixture : public testing::Test {
protected:
    void SetUp() override {
        ZQCNewMessageManager::resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        ui::Application::shared().resetForTesting();
        delegate_ = std::make_shared<ZQClientAppDelegate>();
        ASSERT_TRUE(ui::Application::shared().launch(delegate_));
        time_.runUntilIdle();
        // After the launch: its account notice reloads the IM settings, and
        // without an account they live in memory only.
        turnRemindersOn();
    }

    void TearDown() override {
        ZQCNewMessageManager::resetForTesting();
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        ui::Application::shared().resetForTesting();
    }

    ZQCNewMessageManager& manager() { return *ZQCNewMessageManager::getInstance(); }
    ZQCIMStoreTables& store() { return ZQCIMService::sharedInstance()->tables(); }
    ZQCIMSettings& imSettings() { return *ZQCIMSettings::sharedInstance(); }
    ZQCTabBarController& tabBar() { return *delegate_->getTabBarController(); }
    // The store answers on the main queue.
    void deliverAnswers() { time_.runUntilIdle(); }
    // The reminders a user switches on in the settings.
    void turnRemindersOn() {
        auto& settings = imSettings();
        settings.setMasterReminder(true);
        settings.setReplyMeReminder(true);
        settings.setAtMeReminder(true);
        settings.setNewFansReminder(true);
        settings.setWonderfulPushReminder(true);
    }

    AppTestHome home_;
    VirtualTime time_;
    std::shared_ptr<ZQClientAppDelegate> delegate_;
};

} // namespace zqtest
