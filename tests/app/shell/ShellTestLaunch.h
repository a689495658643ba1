#pragma once

#include "app/account/ZQCAccountSettings.h"
#include "app/friends/ZQCContactsManager.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMService.h"
#include "app/services/ZQCStatiLogSenger.h"
#include "app/services/ZQCUserReportService.h"
#include "app/share/FMSocialFactory.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"
#include "app/themes/ZQCLuaHelper.h"
#include "app/themes/ZQCResManager.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/support/AppTestHome.h"
#include "app/support/IntroMarker.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/application/BackgroundTasks.h"
#include "platform/ui/application/LocalNotifications.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/view/WindowList.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>

namespace zqtest {

// What a launch brings up, fresh for every test.
inline void resetLaunchShared() {
    ui::AlertViewBase::resetForTesting();
    ui::Application::shared().resetForTesting();
    ui::WindowList::resetForTesting();
    ui::LocalNotifications::shared().resetForTesting();
    ui::BackgroundTasks::shared().resetForTesting();
    FMSocialFactory::getInstance().resetForTesting();
    ZQCIMService::sharedInstance()->resetForTesting();
    ZQCIMDBListener::sharedInstance()->resetForTesting();
    ZQCLuaHelper::sharedInstance()->resetForTesting();
    ZQCContactsManager::sharedInstance()->resetForTesting();
    ZQCUserReportService::sharedInstance()->resetForTesting();
    ZQCStatiLogSenger::sharedInstance()->resetForTesting();
    ZQCPerfLaunchLogData::sharedInstance()->resetForTesting();
    ZQCResManager::sharedInstance()->resetForTesting();
}

// A fresh application launched with the client's delegate on virtual time,
// in a fresh app home; the application is reset on both ends.
class ShellLaunchTest : public ::testing::Test {
protected:
    ShellLaunchTest() { resetLaunchShared(); }
    ~ShellLaunchTest() override {
        // Screens a pushed link opened are held by their running transitions
        // and the navigation guard's timers until these end.
        time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
        resetLaunchShared();
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
    }


    // A later start of a visitor: the intro pages were shown before, and no
    // login page covers the tab bar.
    void launch(std::shared_ptr<base::Dictionary> options = nullptr) {
        setIntroShown(true);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
        delegate_ = std::make_shared<ZQClientAppDelegate>();
        ASSERT_TRUE(ui::Application::shared().launch(delegate_, std::move(options)));
        time_.runUntilIdle();
    }

    // A start without a stored login, outside visitor mode: the first one
    // (the intro pages come up) or a later one (the forced login page does).
    // Nothing runs after the launch, so what a test hands over next arrives
    // as launch input does.
    void launchWithoutLogin(bool firstStart) {
        setIntroShown(!firstStart);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        delegate_ = std::make_shared<ZQClientAppDelegate>();
        ASSERT_TRUE(ui::Application::shared().launch(delegate_, nullptr));
    }

    AppTestHome home_;
    VirtualTime time_;
    std::shared_ptr<ZQClientAppDelegate> delegate_;
};

} // namespace zqtest
