#pragma once

#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"

#include "../shell/ShellTestLaunch.h"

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
        resetLaunchShared();
        ZQCNewMessageManager::resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        delegate_ = std::make_shared<ZQClientAppDelegate>();
        ASSERT_TRUE(ui::Application::shared().launch(delegate_));
        time_.runUntilIdle();
        // After the launch: its account notice reloads the IM settings, and
        // without an account they live in memory only.
        turnRemindersOn();
        // After the launch, which opened the account's store (or none).
        store_ = std::make_unique<IMStoreTestDB>();
    }

    // The launched screens and their observers go with the application, so
    // a later test's login asks nothing of them. A running transition holds
    // its screens until it ends.
    void TearDown() override {
        time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
        store_.reset();
        ZQCNewMessageManager::resetForTesting();
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        resetLaunchShared();
        delegate_.reset();
    }

    ZQCNewMessageManager& manager() { return *ZQCNewMessageManager::getInstance(); }
    IMStoreTestDB& store() { return *store_; }
    // The counters row of the group list (gtype 8) with its JSON text.
    void storeCounters(const std::string& json) {
        store().insert("zq_group_list", base::Dictionary::create({{"gid", "1"}, {"gtype", 8}, {"last_content", json}}));
    }
    std::string storedCounters() {
        return store().text("zq_group_list", base::Dictionary::create({{"gtype", 8}}), "last_content");
    }
    // A private chat: a friend's, or a stranger's.
    void storeChat(const char* uid, int64_t unread, bool stranger = false, int64_t ustatus = 0) {
        store().insert(
            "zq_user_list",
            base::Dictionary::create(
                {{"uid", uid}, {"unread_count", unread}, {"friend_type", stranger ? 0 : 1}, {"ustatus", ustatus}}));
    }
    // Unread group news (kind 100) or join applications (kind 1).
    void storeNews(int64_t noticeId, bool application) {
        store().insert("zq_group_news",
                       base::Dictionary::create(
                           {{"notice_id", noticeId}, {"msg_type", application ? 1 : 100}, {"content_state", 0}}));
    }
    void storeNewFriend(const char* uid, int64_t unread) {
        store().insert("zq_newfriend_list", base::Dictionary::create({{"uid", uid}, {"unread", unread}}));
    }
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
    std::unique_ptr<IMStoreTestDB> store_;
};

} // namespace zqtest
