/*
 * Walks the rating prompt through its schedule by moving the clock and answering the alert each
 * time it appears. deploy() makes one call to the manager and returns the buttons shown, and
 * answer() taps one of them, which decides what later calls do. The first call for a version only
 * starts the waiting time, so each scenario begins with a deploy() that shows nothing. Progress is
 * kept in the manager's configuration, which is shared and therefore reset around each test.
 */
#include "app/uifoundation/ZQCRateGuideManager.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "support/NotificationRecorder.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/controls/AlertView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In seconds, the unit in which time_.advance() counts.
constexpr double kDay = 86400;

class RateGuideTest : public zqtest::ScreenTest {
protected:
    RateGuideTest() { manager().resetForTesting(); }
    ~RateGuideTest() override {
        // The prompt is closed first, so that whatever its dismissal records is wiped by the reset
        // that follows.
        closeAlert();
        manager().resetForTesting();
    }

    static ZQCRateGuideManager& manager() { return *ZQCRateGuideManager::sharedInstance(); }
    static const MXPConfig& config() { return manager().rateGuideConfig(); }

    // The buttons of the prompt the call shows; empty when it shows none.
    std::vector<std::string> deploy() {
        manager().deployRateGuide();
        time_.runUntilIdle();
        const auto& alert = manager().alert();
        std::vector<std::string> buttons;
        // The manager may still hold an alert that has already been answered, so being set is not
        // enough; it must be visible.
        if (alert && alert->isVisible()) {
            for (long i = 0; i < alert->numberOfButtons(); ++i)
                buttons.push_back(alert->buttonTitleAtIndex(i));
        }
        return buttons;
    }
    void answer(long index) {
        ASSERT_NE(manager().alert(), nullptr);
        manager().alert()->tapButton(index);
        // Lets the alert finish closing. This second also counts towards the next waiting time,
        // well inside the 60 second margins of the schedule test.
        time_.advance(1);
    }
    void closeAlert() {
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        time_.runUntilIdle();
    }

    // Positions matter to answer(): button 1 rates in the short list, but in the last list it
    // means never again and rating moves to 2.
    const std::vector<std::string> kFirstOrReminder{"以后再说", "五星好评鼓励一下"};
    const std::vector<std::string> kLast{"以后再说", "不再提示", "五星好评鼓励一下"};
};

// Each wait is tested from both sides. One day less 60 seconds shows nothing, and 120 seconds more
// is 60 past the day. After an answer, whose own second counts, four days less 60 leaves 59
// seconds to go.
TEST_F(RateGuideTest, ScheduleOfOneVersionOnTheClock) {
    EXPECT_TRUE(deploy().empty()) << "the first call only resets";
    time_.advance(kDay - 60);
    EXPECT_TRUE(deploy().empty());
    time_.advance(120);
    EXPECT_EQ(deploy(), kFirstOrReminder);
    answer(0); // later: reminders four days on
    EXPECT_EQ(config().integerForKey(ZQCRateGuideManager::kAlertTypeKey), 1);
    time_.advance(4 * kDay - 60);
    EXPECT_TRUE(deploy().empty());
    time_.advance(120);
    EXPECT_EQ(deploy(), kFirstOrReminder); // reminder 1
    answer(0);
    // The four days run from the latest answer, not from the first prompt.
    time_.advance(4 * kDay + 1);
    EXPECT_EQ(deploy(), kFirstOrReminder); // reminder 2
    answer(0);
    time_.advance(4 * kDay + 1);
    EXPECT_EQ(deploy(), kLast);
    answer(0);
    // The count stops at 2 after the two reminders, and this is why answering later on the last
    // prompt brings the same one back.
    EXPECT_EQ(config().integerForKey(ZQCRateGuideManager::kAlertCountKey), 2);
    time_.advance(4 * kDay + 1);
    EXPECT_EQ(deploy(), kLast) << "later on the last reminder shows it again";
    answer(1); // never again
    time_.advance(30 * kDay);
    EXPECT_TRUE(deploy().empty());
}

TEST_F(RateGuideTest, RatingEndsThePromptsAndOpensTheStore) {
    deploy();
    time_.advance(kDay + 1);
    ASSERT_EQ(deploy(), kFirstOrReminder);
    size_t opened = ui::Application::shared().openedURLs().size();
    // Rating leaves for the App Store through its itms-apps scheme and sets the rated flag, after
    // which even ten days bring no prompt.
    answer(1); // without a login the second button rates
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), opened + 1);
    EXPECT_EQ(ui::Application::shared().openedURLs().back().scheme(), "itms-apps");
    EXPECT_TRUE(config().boolForKey(ZQCRateGuideManager::kHasRatedKey));
    time_.advance(10 * kDay);
    EXPECT_TRUE(deploy().empty());
}

// A login adds the complaint as button 1 and pushes rating to 2. Complaining is treated like
// answering later: the type becomes 1 and the user does not count as having rated.
TEST_F(RateGuideTest, ALoggedInUserCanComplainWhichDelaysTheGuide) {
    zqtest::TestLogin login("42");
    zqtest::NotificationRecorder recorder({ZQCRateGuideManager::kShowFeedbackNotification});
    deploy();
    time_.advance(kDay + 1);
    ASSERT_EQ(deploy(), (std::vector<std::string>{"以后再说", "我要吐槽", "五星好评鼓励一下"}));
    answer(1);
    EXPECT_EQ(recorder.count(ZQCRateGuideManager::kShowFeedbackNotification), 1u);
    EXPECT_EQ(config().integerForKey(ZQCRateGuideManager::kAlertTypeKey), 1);
    EXPECT_FALSE(config().boolForKey(ZQCRateGuideManager::kHasRatedKey));
}

TEST_F(RateGuideTest, AnotherVersionRestartsAndAPresentationHoldsEverything) {
    deploy();
    time_.advance(kDay + 1);
    ASSERT_EQ(deploy(), kFirstOrReminder);
    answer(1);
    ASSERT_TRUE(config().boolForKey(ZQCRateGuideManager::kHasRatedKey));

    auto manager = ZQCRateGuideManager::sharedInstance();
    // config() is read-only here, so a second MXPConfig on the same namespace is used to plant an
    // older version number.
    MXPConfig writable(ZQCRateGuideManager::kNameSpace);
    (void)writable.setObject(base::Value(std::string("6.7.0.0")), ZQCRateGuideManager::kVersionKey);
    navigation_->presentViewController(ui::ViewController::create(), false);
    time_.runUntilIdle();
    EXPECT_TRUE(deploy().empty());
    EXPECT_EQ(config().stringForKey(ZQCRateGuideManager::kVersionKey), std::optional<std::string>("6.7.0.0"));
    navigation_->dismissViewController(false);
    time_.runUntilIdle();
    EXPECT_TRUE(deploy().empty());
    EXPECT_EQ(config().stringForKey(ZQCRateGuideManager::kVersionKey), std::optional<std::string>("6.8.0.1"));
    EXPECT_FALSE(config().boolForKey(ZQCRateGuideManager::kHasRatedKey));
}

} // namespace
