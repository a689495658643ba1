// The launch steps that bring the other areas' services up, and the
// delegate's own operations around them.
#include "app/shell/ShellTestLaunch.h"

#include "app/account/LoginData.h"
#include "app/database/ZQCDB.h"
#include "app/database/ZQCDBService.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMDBManager.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/likedforums/ZQCFavoriteForumViewController.h"
#include "app/postactions/ZQCGiftStateDBService.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/signin/ZQCLocalReminder.h"
#include "app/support/IMStoreTestDB.h"
#include "app/support/TestLogin.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/base/AppHome.h"
#include "platform/base/Error.h"
#include "platform/base/FileManager.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/TabBar.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

namespace {

// The fixture does not launch by itself: a test first stores what an earlier run would have left
// and then calls launch(), because the launch steps work on that state.
class LaunchStepsTest : public zqtest::ShellLaunchTest {
protected:
    ~LaunchStepsTest() override {
        // Both objects are shared by the whole process. Records left in the log would add to the
        // exact counts that later tests expect, and the last message would still be there to read.
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCStatusBarOverlay::sharedInstance().resetForTesting();
    }

    // The type in userInfo decides whether a notification is kept. The repeat interval is the same
    // for all of them, so that a test can see it survive being scheduled again.
    static ui::LocalNotification notification(const char* type, double fireDate) {
        ui::LocalNotification note;
        note.fireDate = fireDate;
        note.repeatInterval = 16;
        note.userInfo = base::Dictionary::create({{"type", type}});
        return note;
    }
    // Lists the types in the order of the schedule. Every scheduled notification must carry
    // userInfo with a string under "type", as notification() provides; both are dereferenced
    // directly.
    static std::vector<std::string> scheduledTypes() {
        std::vector<std::string> types;
        for (const auto& note : ui::LocalNotifications::shared().scheduled())
            types.push_back(*note.userInfo->lookup("type").string());
        return types;
    }
    // Reads the stored status of one gift send; -1 means that there is no row for it.
    static int64_t giftState(const std::string& seriseId) {
        ZQCBaseDB::Rows rows;
        ZQCDBService::sharedInstance()->db()->getRowInGiftStatus(*base::Dictionary::create({{"seriseId", seriseId}}),
                                                                 rows);
        return rows.empty() ? -1 : rows.front()->get("ustatus").int64Value();
    }
};

// Everything up to launch() plays the part of the last run, and everything after it checks what
// the launch steps made of those leftovers and how they connected the services.
TEST_F(LaunchStepsTest, TheLaunchBringsUpTheServicesOfTheOtherAreas) {
    zqtest::TestLogin login("8001", "ticket-8001");
    // Left by the last run: a random chat room and a group, a good IM
    // address counted three starts, an interrupted gift send, a hot-patch
    // package the settings no longer name.
    {
        // The account's IM store as the last run left it.
        auto path = ZQCIMDBListener::getIMDataBasePathWithUserID(std::string("8001"));
        ASSERT_TRUE(path);
        // This handle lives in the block, so it is gone before the launch opens the store at the
        // same path. The sync at the end writes the rows out first.
        ZQCIMDB lastRun(*path);
        lastRun.createDefaultTables();
        // Group 1 has type 7 and must be gone after the launch; group 2 has type 1 and must stay.
        for (auto [gid, gtype] : {std::pair{"1", 7}, std::pair{"2", 1}})
            ASSERT_TRUE(lastRun.insertNewRowInTable("zq_group_list",
                                                    *base::Dictionary::create({{"gid", gid}, {"gtype", gtype}})));
        ASSERT_TRUE(lastRun.sync());
    }
    auto& defaults = base::UserDefaults::standard();
    // The address and its counter go together: the launch raises the counter from 3 to 4 because
    // an address is stored.
    ASSERT_TRUE(defaults.setObject(ZQCIPHelper::kAvailableIPKey, base::Value("10.0.0.8:443")).ok());
    ASSERT_TRUE(defaults.setObject(ZQCIPHelper::kAvailableIPRefKey, base::Value(3)).ok());
    auto db = ZQCDBService::sharedInstance()->db();
    // Two sends with the different statuses 1 and 2. Both have to end as failed, so the step must
    // not look for one of the two alone.
    ASSERT_TRUE(
        db->addOrUpdateRowInGiftStatus(*base::Dictionary::create({{"seriseId", "1500000000"}, {"ustatus", 1}})));
    ASSERT_TRUE(
        db->addOrUpdateRowInGiftStatus(*base::Dictionary::create({{"seriseId", "1500000001"}, {"ustatus", 2}})));
    const auto patch = base::AppHome::current()->documents() / "lua.patch.3";
    ASSERT_TRUE(base::FileManager::createDirectory(patch).ok());

    launch();
    // The login stored before the start is still the current one.
    EXPECT_EQ(ZQCAccountSettings::sharedSettings()->getUserUID(), "8001");
    // The logged-in account's store is open, without the last run's rooms.
    EXPECT_EQ(ZQCIMDBManager::sharedInstance()->asynDB().dbInstanceBasePath(),
              base::AppHome::current()->documents() / "contents" / "8001" / "db.sqlite");
    // The tables are read after the pending work has run, so a clean-up queued during the launch
    // is finished by then.
    time_.runUntilIdle();
    zqtest::IMStoreTestDB store;
    EXPECT_TRUE(store.rows("zq_group_list", base::Dictionary::create({{"gtype", 7}})).empty());
    // The group of type 1 is still there, so the clean-up went by type and did not empty the
    // table.
    EXPECT_EQ(store.text("zq_group_list", nullptr, "gid"), "2");
    EXPECT_EQ(defaults.integer(ZQCIPHelper::kAvailableIPRefKey), 4);
    EXPECT_EQ(giftState("1500000000"), ZQCGiftStateDBService::kFailed);
    EXPECT_EQ(giftState("1500000001"), ZQCGiftStateDBService::kFailed);
    EXPECT_FALSE(base::FileManager::exists(patch));
    // The micro-blog and zone services report to the delegate; the chat
    // services to nobody.
    auto& share = FMSocialFactory::getInstance();
    // These components hold the delegate weakly, hence the lock() before the comparison.
    for (int32_t type : {FMSocialFactory::kQZone, FMSocialFactory::kSina, FMSocialFactory::kTencentWeibo})
        EXPECT_EQ(share.getShareComponent(type)->delegate().lock(), delegate_) << type;
    EXPECT_FALSE(share.getShareComponent(FMSocialFactory::kWeixin)->delegate().lock());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    // The tab bar's choices go to the delegate.
    EXPECT_EQ(delegate_->getTabBarController()->delegate(), delegate_);
    // The side menu is the root of the window, with the tab bar reached through the delegate.
    EXPECT_EQ(delegate_->getSideMenuViewController(), delegate_->window()->rootViewController());
}

TEST_F(LaunchStepsTest, AStoredLoginStaysCurrentAndTheListFollowsTheTidiedTable) {
    // An account without a ticket, which the start-up tidies away, and the
    // current login with one; the account settings were asked before.
    zqtest::TestLogin stale("8002");
    // Stored after the account without a ticket, which makes this one the current login.
    zqtest::TestLogin login("8001", "ticket-8001");
    // Asking here makes the settings load both accounts before the launch. The list checked
    // afterwards must therefore shrink from two to one in an object that already existed, not in
    // one first filled after the tidying.
    ASSERT_EQ(ZQCAccountSettings::sharedSettings()->userLoginList().size(), 2u);
    launch();
    const auto& settings = ZQCAccountSettings::sharedSettings();
    EXPECT_EQ(settings->getUserUID(), "8001");
    EXPECT_EQ(settings->getUserNXUSS(), "ticket-8001");
    ASSERT_EQ(settings->userLoginList().size(), 1u);
    EXPECT_EQ(settings->userLoginList().front()->uID, "8001");
    EXPECT_TRUE(ZQCAccountSettings::checkLogin());
}

// Calls the helper directly, without a launch, and walks the counter over its limit: 9 becomes 10
// and the address stays, then the call that finds 10 removes both the address and the counter.
TEST_F(LaunchStepsTest, AGoodIMAddressIsTrustedForTenStarts) {
    auto& defaults = base::UserDefaults::standard();
    auto& helper = *ZQCIPHelper::sharedInstance();
    // No address: nothing is counted.
    helper.addCurrentIPRefCount();
    // The key must be absent altogether; a stored 0 would fail here.
    EXPECT_TRUE(defaults.object(ZQCIPHelper::kAvailableIPRefKey).isNothing());
    ASSERT_TRUE(defaults.setObject(ZQCIPHelper::kAvailableIPKey, base::Value("10.0.0.8:443")).ok());
    ASSERT_TRUE(defaults.setObject(ZQCIPHelper::kAvailableIPRefKey, base::Value(9)).ok());
    helper.addCurrentIPRefCount();
    EXPECT_EQ(defaults.integer(ZQCIPHelper::kAvailableIPRefKey), 10);
    helper.addCurrentIPRefCount();
    // Address and counter leave together, so the next good address does not inherit an old count.
    EXPECT_FALSE(defaults.string(ZQCIPHelper::kAvailableIPKey));
    EXPECT_TRUE(defaults.object(ZQCIPHelper::kAvailableIPRefKey).isNothing());
}

// Two events thin out the schedule: a received notification, and a launch that has options. Of the
// four entries the reminders due at 200 and 400 stay, and the dates tell which entries survived.
TEST_F(LaunchStepsTest, ALaunchWithOptionsAndAReceivedNotificationKeepOnlyTheReminders) {
    auto& schedule = ui::LocalNotifications::shared();
    schedule.schedule(notification("other", 100));
    schedule.schedule(notification(ZQCLocalReminder::kReminderType, 200));
    schedule.schedule(notification("another", 300));
    schedule.schedule(notification(ZQCLocalReminder::kReminderType, 400));
    // A plain launch leaves them alone.
    launch();
    EXPECT_EQ(scheduledTypes().size(), 4u);
    // The notification itself is passed as null: the tidying goes by the schedule and does not
    // need the one received.
    delegate_->didReceiveLocalNotification(ui::Application::shared(), nullptr);
    const std::vector<std::string> reminders = {ZQCLocalReminder::kReminderType, ZQCLocalReminder::kReminderType};
    // Stops the test on a mismatch, because the lines below index the first two entries.
    ASSERT_EQ(scheduledTypes(), reminders);
    // Scheduled again as they were, in order.
    EXPECT_EQ(schedule.scheduled()[0].fireDate, 200);
    EXPECT_EQ(schedule.scheduled()[1].fireDate, 400);
    EXPECT_EQ(schedule.scheduled()[1].repeatInterval, 16);

    // A second launch within one test needs the shared launch state reset first. The notifications
    // are scheduled after the reset, so that they are there when the launch with options runs.
    zqtest::resetLaunchShared();
    ui::LocalNotifications::shared().schedule(notification("other", 100));
    ui::LocalNotifications::shared().schedule(notification(ZQCLocalReminder::kReminderType, 200));
    launch(base::Dictionary::create({{ui::kApplicationLaunchOptionsURLKey, "com.nuvex.zequa://"}}));
    EXPECT_EQ(scheduledTypes(), std::vector<std::string>{ZQCLocalReminder::kReminderType});
}

// The result comes in as a plain object, so the delegate has to check its type before it reads an
// error code. Of the five cases just the login record with a code other than 0 counts as handled;
// the answer tells the caller so.
TEST_F(LaunchStepsTest, ARelaunchAfterAFailedLoginBringsTheLoginPageOnlyForAnErrorCode) {
    launch();
    auto screen = ui::ViewController::create();
    struct Case {
        const char* name;
        std::shared_ptr<base::Object> result;
        bool handled;
    };
    auto failed = std::make_shared<LoginData>();
    failed->error = std::make_shared<ErrorInfo>();
    failed->error->errorCode = 1;
    auto succeeded = std::make_shared<LoginData>();
    // The code is left at its initial value, which the case below names as error code 0.
    succeeded->error = std::make_shared<ErrorInfo>();
    auto withoutError = std::make_shared<LoginData>();
    // "another record" passes the error itself where a login record belongs. It must be refused,
    // not read as if it were one.
    const Case cases[] = {
        {"error code 1", failed, true},    {"error code 0", succeeded, false},
        {"no error", withoutError, false}, {"another record", std::make_shared<ErrorInfo>(), false},
        {"nothing", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(delegate_->handleReloginError(c.result, screen), c.handled);
    }
}

// First calls the delegate's hook directly, then sends a real touch, to show that both ways reach
// the liked forums screen.
TEST_F(LaunchStepsTest, ATapOnTheLikedForumsTabIsHeardAfterTheHUDIsGone) {
    launch();
    auto tabs = delegate_->getTabBarController();
    ASSERT_EQ(tabs->viewControllers().size(), 4u);
    // Counts records whose text equals the key exactly; each comparison adds 0 or 1.
    auto statCount = [](const std::string& key) {
        size_t count = 0;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            count += record.text == key;
        return count;
    };
    ZQCProgressHUD::showWithStatus("loading");
    ASSERT_TRUE(ZQCProgressHUD::isVisible());
    // The hook agrees to the choice at once, although the HUD is still up. The record of the tap
    // is looked for after the clock has moved on a second, when the HUD has gone.
    EXPECT_TRUE(delegate_->tabBarControllerShouldSelect(*tabs, *tabs->viewControllerAtIndex(0)));
    time_.advance(1);
    EXPECT_FALSE(ZQCProgressHUD::isVisible());
    EXPECT_EQ(statCount("rankTapClick"), 1u);
    // Another tab's screen hears nothing, and every tab may be chosen.
    EXPECT_TRUE(delegate_->tabBarControllerShouldSelect(*tabs, *tabs->viewControllerAtIndex(3)));
    EXPECT_EQ(statCount("rankTapClick"), 1u);
    // A real tap goes through the delegate, and the tab bar still counts it.
    tabs->selectTab(ZQCTabBarController::kFeaturedTab);
    // The featured tab is now selected, so the tap on the first button really changes the tab.
    time_.runUntilIdle();
    auto button = tabs->tabBar()->buttonAt(0);
    ASSERT_TRUE(button);
    ui::TouchInjector touches;
    // The centre is given in the button's own coordinates and has to be converted before the
    // injector can use it.
    touches.tap(button->convertPointToView(button->bounds().center(), nullptr));
    time_.runUntilIdle();
    EXPECT_EQ(tabs->selectedIndex(), ZQCTabBarController::kLikedForumsTab);
    // One from the direct call and one from the touch. The tab bar's own count stays at 1, because
    // the direct calls to the delegate did not pass through the tab bar.
    EXPECT_EQ(statCount("rankTapClick"), 2u);
    EXPECT_EQ(statCount("entrance_tab_0"), 1u);
}

// Expiry has to do two things: end the open task, and set the delegate's handle back to kInvalid
// so that it does not go on naming a task that is over.
TEST_F(LaunchStepsTest, EnteringTheBackgroundBeginsATaskThatItsExpiryEnds) {
    launch();
    auto& tasks = ui::BackgroundTasks::shared();
    ui::Application::shared().enterBackground();
    EXPECT_EQ(tasks.openCount(), 1u);
    EXPECT_NE(delegate_->backgroundTask(), ui::BackgroundTasks::kInvalid);
    tasks.expireAll();
    EXPECT_EQ(tasks.openCount(), 0u);
    EXPECT_EQ(delegate_->backgroundTask(), ui::BackgroundTasks::kInvalid);
}

// The component serves as the sender of both results. The overlay must show 分享成功 (shared) for a
// success and 分享失败 (sharing failed) for an error, and a success is also logged exactly once.
TEST_F(LaunchStepsTest, ShareResultsShowInTheStatusBar) {
    launch();
    auto component = FMSocialFactory::getInstance().getShareComponent(FMSocialFactory::kSina);
    delegate_->shareSuccess(*component);
    time_.runUntilIdle();
    EXPECT_EQ(ZQCStatusBarOverlay::sharedInstance().lastPostedMessage(), "分享成功");
    size_t successes = 0;
    for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
        successes += record.text == "share_success";
    EXPECT_EQ(successes, 1u);
    // The success stays its two seconds.
    time_.advance(3);
    // Three seconds have passed by now, more than the success message stays, so the failure is not
    // held up behind it.
    delegate_->shareError(base::Error("FMShare", 1), *component);
    time_.runUntilIdle();
    EXPECT_EQ(ZQCStatusBarOverlay::sharedInstance().lastPostedMessage(), "分享失败");
}

// Needs no launch, as the answer depends on the screen alone. The scale must be exactly 2; a
// screen of scale 3 does not count.
TEST(ZQClientAppDelegate, TheDoubleScaleScreenIsTheRetinaPhoneOne) {
    EXPECT_EQ(ZQClientAppDelegate::isIphone4(), ui::Screen::main().scale() == 2);
}

} // namespace
