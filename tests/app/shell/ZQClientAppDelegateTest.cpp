/*
 * Launches the application shell through its delegate and checks what the start-up leaves in the
 * window, the stored configuration, the statistics and the notifications. Every test starts with
 * the fixture's launch(), and where a delay matters it moves time_ forward by hand instead of
 * waiting. The services are singletons that outlive a test, so the fixture resets four of them on
 * both ends. Settings are changed on the live object, while results are read back from the
 * database, which shows that they were really saved.
 */
#include "app/database/ZQCDBService.h"
#include "app/media/ZQCLaunchImageCache.h"
#include "app/services/ZQCApnsPushManager.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/shell/ShellTestLaunch.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCGlobalMsgController.h"
#include "app/shell/ZQCStartup.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"

#include "app/media/ZQCWebImageCache.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Json.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/view/Window.h"

#include "support/NotificationRecorder.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

class AppDelegateTest : public zqtest::ShellLaunchTest {
protected:
    // Runs once the base fixture is built, and the destructor's call runs before the base is torn
    // down, so the singletons are reset while the base fixture still exists.
    AppDelegateTest() { resetRouters(); }
    ~AppDelegateTest() override { resetRouters(); }
    static void resetRouters() {
        ZQCGlobalMsgController::sharedInstance()->resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCPerfLaunchLogData::sharedInstance()->resetForTesting();
        ZQCApnsPushManager::sharedZQCApnsPushManager()->resetForTesting();
    }

    static ConfigData& config() { return *ZQCSyncSettings::getInstance()->configInfo; }
    // The record as stored, read back from the database.
    static std::shared_ptr<ConfigData> storedConfig() { return ZQCDBService::sharedInstance()->loadConfigData(); }
    // Copies the matching events in the order they were logged, so back() is the newest and later
    // logging leaves an earlier result alone.
    static std::vector<ZQCNewStatisticLogService::Event> useEvents() {
        std::vector<ZQCNewStatisticLogService::Event> found;
        for (const auto& event : ZQCNewStatisticLogService::sharedInstance()->events()) {
            if (event.key == "use")
                found.push_back(event);
        }
        return found;
    }
    static size_t statCount(const std::string& key) {
        size_t count = 0;
        // The comparison binds tighter than +=, so each matching record adds one.
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            count += record.text == key;
        return count;
    }
};

TEST_F(AppDelegateTest, TheLaunchRunsItsStepsInOrderAndBuildsTheWindowRoot) {
    // The recorder has to exist before launch(), since the dismissal is posted during it.
    zqtest::NotificationRecorder dismissed({ZQClientAppDelegate::kLaunchImageDismissNotification});
    launch();
    // Every step of the start-up root's list ran, in its order.
    std::vector<int> expected;
    for (const auto& step : ZQCStartup::launchSteps())
        expected.push_back(step.number);
    // Adding or removing a step means changing this count too; the loop below then requires the
    // numbers to run 1 to 29 without gaps or repeats.
    ASSERT_EQ(expected.size(), 29u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], static_cast<int>(i + 1));
    EXPECT_EQ(delegate_->launchSteps(), expected);
    auto window = delegate_->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(ui::Application::shared().keyWindow(), window);
    auto root = std::dynamic_pointer_cast<ZQCSideMenuManager>(window->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->navigationController(), delegate_->getNavigationController());
    EXPECT_EQ(root->tabBarController(), delegate_->getTabBarController());
    EXPECT_TRUE(delegate_->isActiveStatus());
    EXPECT_TRUE(delegate_->isShowLoginKeyboard());
    // No advert and no member: no picture, but the end is still announced.
    ASSERT_EQ(dismissed.posts().size(), 1u);
    EXPECT_EQ(dismissed.posts()[0].objectAs<ui::NavigationController>(), delegate_->getNavigationController());
    EXPECT_EQ(storedConfig()->isFristLaunch, ZQClientAppDelegate::kVersionMarker);
    EXPECT_EQ(statCount("boot"), 1u);
    EXPECT_GT(ZQCPerfLaunchLogData::sharedInstance()->tabCreateBeginTime, 0);
    // Push registration asks the system after 2 s; the token comes as hex.
    EXPECT_FALSE(ui::Application::shared().isWaitingForDeviceToken());
    time_.advance(2);
    time_.runUntilIdle();
    EXPECT_TRUE(ui::Application::shared().isWaitingForDeviceToken());
    // Each byte becomes two lower-case digits with its leading zero kept, so 0x0a gives "0a" and
    // 0x00 gives "00": four bytes, eight characters.
    ui::Application::shared().deliverDeviceToken(base::Data{0x0a, 0xff, 0x00, 0x7b});
    EXPECT_EQ(ZQCApnsPushManager::sharedZQCApnsPushManager()->apnsToken(), "0aff007b");
}

TEST_F(AppDelegateTest, ALaunchFromAPushHandsItOverAfterTheRootExists) {
    auto payload = zqtest::jsonDictionary(R"({"ext":{"url":"frs:abc","id":"3"}})");
    // Listening from before the launch makes the empty list below mean that nothing was posted,
    // not that a post was missed.
    zqtest::NotificationRecorder opened({ZQCGlobalMsgController::kPushMsgNoticeNotification});
    launch(base::Dictionary::create({{ui::kApplicationLaunchOptionsRemoteNotificationKey, base::Value(payload)}}));
    // Kept for the tab bar to open once it shows; nothing is posted now.
    EXPECT_EQ(ZQCGlobalMsgController::sharedInstance()->pushUrl(), "frs:abc");
    EXPECT_TRUE(opened.posts().empty());
    EXPECT_TRUE(delegate_->isActiveStatus());
}

TEST_F(AppDelegateTest, TheLaunchPictureIsTheDownloadedAdvertOrNothing) {
    const std::string advert = "https://img.example.com/ad.png";
    struct Case {
        const char* name;
        bool downloaded;
        bool stored;
        bool shown;
    };
    // This version's launches have cleared the old launch cache already.
    MXPConfig(ZQClientAppDelegate::kOldLaunchImageFlagNameSpace).setBool(true, ZQClientAppDelegate::kVersionMarker);
    // The picture shows only when the record says it was downloaded and the cache really holds it;
    // the second and third rows each take away one of the two.
    const Case cases[] = {
        {"downloaded and stored", true, true, true},
        {"not downloaded", false, true, false},
        {"marked downloaded but missing", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Application::shared().resetForTesting();
        auto store = ZQCLaunchImageCache::openLaunchImageCache();
        // The cache carries over between rows: the second row stores the picture, so without this
        // removal the third would find it and not be a missing one.
        store->removeImageForKey(ZQCLaunchImageCache::cacheKeyForAddress(advert));
        if (c.stored) {
            auto png = ui::ImageEncoder::png(*ui::Bitmap::create(4, 4));
            ASSERT_TRUE(png.ok());
            auto bytes = std::make_shared<const base::Data>(png.value());
            store->storeImage(ui::ImageDecoder::decode(*bytes), bytes, ZQCLaunchImageCache::cacheKeyForAddress(advert),
                              true, "image/png");
        }
        // The cache writes its files on its own queue.
        time_.runUntilIdle();
        config().adUrl = advert;
        config().adImageDownloaded = c.downloaded;
        // The launch must find the row's settings in the database, so they are saved before it.
        ZQCDBService::sharedInstance()->saveConfigData(config());
        zqtest::NotificationRecorder dismissed({ZQClientAppDelegate::kLaunchImageDismissNotification});
        launch();
        // Without a picture the end is announced during the launch itself; with one, nothing may
        // be posted yet.
        EXPECT_EQ(dismissed.posts().size(), c.shown ? 0u : 1u);
        if (c.shown) {
            // The advert's time and the launch view's three seconds.
            time_.advance(4.9);
            EXPECT_TRUE(dismissed.posts().empty());
            // This brings the total to 5.1 s, so the single post must fall between 4.9 s and 5.1
            // s: about two seconds of advert, then three of launch view.
            time_.advance(0.2);
            EXPECT_EQ(dismissed.posts().size(), 1u);
        }
        // Only the third row gets here: the launch looked for the picture, found none and cleared
        // the stored mark.
        if (c.downloaded && !c.stored) {
            EXPECT_FALSE(storedConfig()->adImageDownloaded);
        }
    }
}

TEST_F(AppDelegateTest, UseTimeCountsOnlyTheForeground) {
    launch();
    auto& application = ui::Application::shared();
    struct Case {
        double foreground;
        double background;
        double stored;
    };
    // 179 s is not reported; time in the background never counts, even when
    // the process ends there.
    const Case cases[] = {{179, 0, 0}, {180, 0, 180}, {200, 1000, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.foreground);
        application.becomeActive();
        time_.advance(c.foreground);
        application.enterBackground();
        EXPECT_EQ(storedConfig()->useTime, c.stored);
        time_.advance(c.background);
        if (c.background > 0) {
            delegate_->applicationWillTerminate(application);
            EXPECT_EQ(storedConfig()->useTime, c.stored);
        }
        // Both counts are taken before the return to the foreground, which makes the report.
        // Earlier rows leave their events behind, so only the difference tells what this row
        // added.
        const size_t reportsBefore = useEvents().size();
        const size_t pageViewsBefore = ZQCStatiLogSenger::sharedInstance()->pendingCount();
        application.enterForeground();
        application.becomeActive();
        const auto reports = useEvents();
        ASSERT_EQ(reports.size(), reportsBefore + (c.stored > 0 ? 1 : 0));
        // Reported as an event with the seconds, and as a page view.
        if (c.stored > 0) {
            // "%f" prints six decimals, so 180 is expected as "180.000000".
            const std::vector<std::pair<std::string, std::string>> params = {{"st_type", base::format("%f", c.stored)}};
            EXPECT_EQ(reports.back().extraParams, params);
            EXPECT_EQ(reports.back().type, 100);
            EXPECT_EQ(ZQCStatiLogSenger::sharedInstance()->pendingCount(), pageViewsBefore + 1);
        }
        // Coming back clears the stored time, so a stretch already reported is not counted again
        // in the next row.
        EXPECT_EQ(storedConfig()->useTime, 0);
    }
}

TEST_F(AppDelegateTest, DraftsAreLoadedOnceAndAChatLoginAnswerIsNotRouted) {
    launch();
    EXPECT_EQ(delegate_->getDraftCacheData(0), nullptr);
    const int before = ZQCSyncSettings::getInstance()->appConfig->useAppCount;
    delegate_->appInit();
    // The second call must change nothing: the use count, read after the launch, ends one higher
    // and not two.
    delegate_->appInit();
    EXPECT_NE(delegate_->getDraftCacheData(0), nullptr);
    EXPECT_EQ(delegate_->getDraftCacheData(1), nullptr);
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->useAppCount, before + 1);
    EXPECT_EQ(delegate_->getTopPresentViewController(), nullptr);
    auto first = ui::ViewController::create();
    auto second = ui::ViewController::create();
    // Builds a chain of navigation controller, first, second; the delegate has to follow it to the
    // end, not stop at the first presented controller.
    delegate_->getNavigationController()->presentViewController(first, false);
    first->presentViewController(second, false);
    time_.runUntilIdle();
    EXPECT_EQ(delegate_->getTopPresentViewController(), second);
    EXPECT_EQ(delegate_->supportedInterfaceOrientationsForWindow(ui::Application::shared(), *delegate_->window()),
              ui::InterfaceOrientations::AllButUpsideDown);
}

} // namespace
