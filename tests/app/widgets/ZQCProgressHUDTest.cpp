/*
 * Exercises a progress HUD that is one shared view driven by static calls: spinners, progress
 * rings and short toasts, with touch masks, tags and an activity count. Showing, fading and
 * closing run on the fixture's clock, so the tests step to just before and just after each
 * deadline. A show on a visible HUD changes that HUD in place, so state carries over from one call
 * to the next. The later tests check geometry: the panel's size, the ring's corners and the
 * position around the keyboard.
 */
#include "app/widgets/ZQCProgressHUD.h"
#include "platform/ui/TextEngineScope.h"
#include "support/NotificationRecorder.h"
#include "support/UiTestFixture.h"

#include "app/themes/ZQCSpinningCircle.h"
#include "app/widgets/ZQCProgressHUDRing.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <cmath>

namespace {

using HUD = ZQCProgressHUD;

class ZQCProgressHUDTest : public zqtest::UiTest {
protected:
    // The HUD outlives a test, so its count, tag and timers are cleared on both sides.
    ZQCProgressHUDTest() { HUD::resetForTesting(); }
    ~ZQCProgressHUDTest() override { HUD::resetForTesting(); }

    // Lets the 0.15 s fades finish.
    void settle() { time_.advance(0.2); }

    // Fixed character sizes make the panel sizes below exact, whatever fonts the machine has.
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
};

TEST_F(ZQCProgressHUDTest, ToastFadesInOverTheNormalWindowAndLeavesAfterOneSecond) {
    HUD::showSuccessWithStatus("保存成功，这是一段很长很长很长很长很长的提示文字");
    EXPECT_TRUE(HUD::isVisible()) << "visible from the start of the fade";
    // Held through the dismissal, so the overlay can still be examined once it has left the
    // window.
    auto hud = HUD::sharedView();
    EXPECT_EQ(hud->overlayView()->superview(), window_);
    EXPECT_EQ(hud->maskType(), HUD::kMaskNone);
    EXPECT_FALSE(hud->overlayView()->isUserInteractionEnabled()) << "mask 1 lets touches through";
    EXPECT_FALSE(hud->imageView()->isHidden());
    EXPECT_FALSE(hud->activityIndicator()->isAnimating());
    // The spinner is the blue glowing half ring, half a turn per 0.55 s.
    EXPECT_EQ(hud->activityIndicator()->color(), ui::Color::rgb255(50, 155, 255));
    EXPECT_TRUE(hud->activityIndicator()->hasGlow());
    EXPECT_FLOAT_EQ(hud->activityIndicator()->speed(), 0.55f);
    EXPECT_EQ(HUD::current().kind, HUD::Kind::Success);

    // The two steps stand on either side of the one-second limit, at 0.99 and 1.01 s. The fade
    // only starts then, hence the settle before the HUD counts as hidden.
    time_.advance(0.99);
    EXPECT_TRUE(HUD::isVisible());
    time_.advance(0.02);
    settle();
    EXPECT_FALSE(HUD::isVisible()) << "one second, whatever the text's length";
    EXPECT_EQ(hud->overlayView()->superview(), nullptr) << "the overlay is taken down after the fade";
    EXPECT_EQ(HUD::current().kind, HUD::Kind::Hidden);
}

TEST_F(ZQCProgressHUDTest, ALaterToastReplacesTheEarlierTimer) {
    HUD::showErrorWithStatus("失败一");
    time_.advance(0.5);
    HUD::showAttentionWithStatus("注意");
    // The first toast's second ended at 1.0 s, so a timer left running would have closed the HUD
    // by now. The second toast is due at 1.5 s, and the next step reaches 1.6.
    time_.advance(0.9);
    EXPECT_TRUE(HUD::isVisible()) << "1.4 s after the first toast, 0.9 s after the second";
    EXPECT_EQ(HUD::current().text, "注意");
    time_.advance(0.2);
    settle();
    EXPECT_FALSE(HUD::isVisible());
}

// An empty error is ignored altogether: it neither opens a HUD nor replaces the spinner and text
// already there.
TEST_F(ZQCProgressHUDTest, AnEmptyErrorShowsNothingAndKeepsWhatIsShown) {
    HUD::showErrorWithStatus("");
    EXPECT_FALSE(HUD::isVisible());
    HUD::showWithStatus("加载中");
    HUD::showErrorWithStatus("");
    EXPECT_EQ(HUD::current().kind, HUD::Kind::Spinner);
    EXPECT_EQ(HUD::current().text, "加载中");
}

TEST_F(ZQCProgressHUDTest, TimedSpinnerClosesOnlyWhenItFadedIn) {
    HUD::showWithStatus("请稍候", HUD::kMaskBlack, 2);
    time_.advance(2.1);
    settle();
    EXPECT_FALSE(HUD::isVisible());

    HUD::show();
    // The HUD is already up from show(), so the 2 seconds given here start no timer. The mask
    // still changes.
    HUD::showWithStatus("请稍候", HUD::kMaskClear, 2);
    EXPECT_EQ(HUD::sharedView()->maskType(), HUD::kMaskClear);
    time_.advance(5);
    EXPECT_TRUE(HUD::isVisible()) << "on a visible HUD only the text and mask change";
}

TEST_F(ZQCProgressHUDTest, TaggedSpinnerYieldsOnlyToItsTagOrAToast) {
    HUD::showWithMaskType(HUD::kMaskClear, "giftProcess");
    // Neither a plain dismiss nor another tag closes a tagged spinner, so code that shows one has
    // to dismiss it with the same tag.
    HUD::dismiss();
    HUD::dismissWithTag("other");
    settle();
    EXPECT_TRUE(HUD::isVisible());
    HUD::dismissWithTag("giftProcess");
    settle();
    EXPECT_FALSE(HUD::isVisible());

    HUD::showWithMaskType(HUD::kMaskClear, "giftProcess");
    HUD::showErrorWithStatus("送礼失败");
    EXPECT_EQ(HUD::sharedView()->progressTag(), "");
    time_.advance(1.01);
    settle();
    EXPECT_FALSE(HUD::isVisible()) << "the toast cleared the tag and closed after 1 s";

    HUD::show();
    HUD::dismissWithTag("anything");
    settle();
    EXPECT_FALSE(HUD::isVisible()) << "any tag closes an untagged HUD";
}

// Each show() adds one and each pop takes one away, and the HUD closes when the count reaches 0.
// Two shows therefore survive the first pop.
TEST_F(ZQCProgressHUDTest, ActivityCountClosesAtTheLastPopAndNeverGoesBelowZero) {
    HUD::popActivity();
    EXPECT_EQ(HUD::sharedView()->activityCount(), 0u) << "an unbalanced pop leaves the count at 0";
    HUD::show();
    HUD::show();
    EXPECT_EQ(HUD::sharedView()->activityCount(), 2u);
    HUD::popActivity();
    settle();
    EXPECT_TRUE(HUD::isVisible());
    HUD::popActivity();
    settle();
    EXPECT_FALSE(HUD::isVisible());
    HUD::popActivity();
    EXPECT_EQ(HUD::sharedView()->activityCount(), 0u);

    // Still balanced after the extra pop: the next show closes at its pop.
    HUD::show();
    HUD::popActivity();
    settle();
    EXPECT_FALSE(HUD::isVisible());
}

TEST_F(ZQCProgressHUDTest, AShowDuringTheFadeOutKeepsTheHUD) {
    HUD::show();
    HUD::dismiss();
    // 0.05 s is inside the 0.15 s fade. The settle after the new show passes the point where the
    // old fade would have taken the overlay down.
    time_.advance(0.05);
    HUD::showWithStatus("再次加载");
    settle();
    EXPECT_TRUE(HUD::isVisible());
    EXPECT_EQ(HUD::sharedView()->overlayView()->superview(), window_);
}

TEST_F(ZQCProgressHUDTest, MasksSwallowTouchesAndTellListeners) {
    zqtest::NotificationRecorder posts({HUD::kDidReceiveTouchEventNotification});
    // Fills the window below the HUD's overlay and logs any touch that gets through.
    auto below = zqtest::TouchLogView::create(window_->bounds());
    window_->addSubview(below);
    // One tap for each of the three masks gives the three notifications expected after the loop.
    for (uint64_t mask : {HUD::kMaskClear, HUD::kMaskBlack, HUD::kMaskGradient}) {
        SCOPED_TRACE(mask);
        HUD::showWithMaskType(mask);
        touches_.tap({100, 100});
        HUD::dismiss();
        settle();
    }
    EXPECT_TRUE(below->log.empty());
    EXPECT_EQ(posts.count(HUD::kDidReceiveTouchEventNotification), 3u);

    HUD::show();
    touches_.tap({100, 100});
    EXPECT_FALSE(below->log.empty()) << "mask 1 lets the screen below take the touch";
    EXPECT_EQ(posts.count(HUD::kDidReceiveTouchEventNotification), 3u);
}

// Fixed metrics: the bold 16-point font gives ASCII 8 and CJK 16 points a
// character, 16 points a line.
TEST_F(ZQCProgressHUDTest, PanelFitsItsText) {
    struct Case {
        const char* name;
        std::string text;
        ui::Rect panel;
        ui::Rect label;
    } const kCases[] = {
        {"no text", "", {0, 0, 80, 80}, {}},
        {"narrow text keeps 80", "abcdefghij", {0, 0, 104, 96}, {0, 66, 104, 16}},
        {"wider text", "abcdefghijklmno", {0, 0, 144, 96}, {0, 66, 144, 16}},
        {"two lines get margins", "一二三四五六七八九十一二三四五六七八九", {0, 0, 216, 112}, {12, 66, 192, 32}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        HUD::showWithStatus(c.text);
        auto hud = HUD::sharedView();
        EXPECT_EQ(hud->hudView()->bounds(), c.panel);
        if (!c.text.empty()) {
            EXPECT_EQ(hud->stringLabel()->frame(), c.label);
        }
        // The spinner sits half a point off the middle: a panel 80 wide puts it at 40.5, one 104
        // wide at 52.5. Its height does not depend on the text.
        EXPECT_EQ(hud->activityIndicator()->center(), (ui::Point{c.panel.width() / 2 + 0.5, 40.5}));
    }
}

// A progress show draws a white ring over a dark full one, 72 corners of
// radius 14, the white one as far round as the progress; the first progress
// counts once, whatever it starts at.
TEST_F(ZQCProgressHUDTest, ProgressDrawsItsRingsAndCountsItsFirstShow) {
    struct Case {
        float progress;
        // The three values are exact in a float, so the comparison as doubles needs no tolerance.
        double strokeEnd;
    } const kCases[] = {{0, 0}, {0.5f, 0.5}, {1, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.progress);
        HUD::showProgress(c.progress, "上传中");
        auto hud = HUD::sharedView();
        ASSERT_TRUE(hud->hasRings());
        EXPECT_DOUBLE_EQ(hud->ringLayer()->strokeEnd(), c.strokeEnd);
        EXPECT_DOUBLE_EQ(hud->backgroundRingLayer()->strokeEnd(), 1);
        EXPECT_EQ(hud->ringLayer()->superview(), hud->hudView());
        EXPECT_EQ(hud->ringLayer()->center(), (ui::Point{hud->hudView()->bounds().width() / 2, 36}));
        // The diameter of 28 plus the line's 6 gives 34, since half the line lies outside the
        // radius on each side.
        EXPECT_EQ(hud->ringLayer()->frame().size, (ui::Size{34, 34})) << "radius 14 and the 6-point line";
        EXPECT_FALSE(hud->activityIndicator()->isAnimating());
    }
    EXPECT_EQ(HUD::sharedView()->activityCount(), 1u) << "the first show counted, the later ones not";
    const auto& points = HUD::sharedView()->ringLayer()->points();
    // 72 corners and the first one again to close the ring. Corner 18 is 18 / 72 of the way round,
    // a quarter turn, which puts it at (14 + 14, 14).
    ASSERT_EQ(points.size(), 73u);
    EXPECT_EQ(points.front(), points.back());
    EXPECT_NEAR(points[0].x, 14, 1e-4);
    EXPECT_NEAR(points[0].y, 0, 1e-4);
    EXPECT_NEAR(points[18].x, 28, 1e-4) << "a quarter round, clockwise from the top";
    EXPECT_NEAR(points[18].y, 14, 1e-4);

    // A spinner or a toast takes the rings away; a progress starting at 0.3
    // still counts, so one pop closes it.
    HUD::show();
    EXPECT_FALSE(HUD::sharedView()->hasRings());
    // Dismissing also drops the count, whatever it had reached, which is why the next progress
    // brings it to 1.
    HUD::dismiss();
    settle();
    HUD::showProgress(0.3f);
    EXPECT_EQ(HUD::sharedView()->activityCount(), 1u);
    HUD::popActivity();
    settle();
    EXPECT_FALSE(HUD::isVisible());
}

// 45 % down what the keyboard leaves (twice the status bar added back while
// it shows), turned for the status bar's orientation.
TEST_F(ZQCProgressHUDTest, ThePanelSitsAboveTheKeyboardAndTurnsWithTheStatusBar) {
    // In portrait 1024 × 0.45 = 460.8 is rounded down to 460. With the keyboard it is (1024 + 2 ×
    // 20 − 264) × 0.45 = 360. Upside down measures from the other end, 1024 − 460 = 564. In
    // landscape the 45 % is taken of 768, giving 345, or 768 − 345 = 423 from the opposite side.
    struct Case {
        const char* name;
        double keyboard;
        int orientation;
        ui::Point center;
        double angle;
    } const kCases[] = {
        {"portrait", 0, 1, {384, 460}, 0},
        {"keyboard up", 264, 1, {384, 360}, 0},
        {"upside down", 0, 2, {384, 564}, std::numbers::pi},
        {"landscape left", 0, 4, {345, 512}, -std::numbers::pi / 2},
        {"landscape right", 0, 3, {423, 512}, std::numbers::pi / 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The calculation takes all its inputs as arguments, so every orientation can be checked
        // without turning the screen or showing a HUD.
        const auto place = HUD::placement({768, 1024}, 20, c.keyboard, c.orientation);
        EXPECT_EQ(place.center, c.center);
        EXPECT_DOUBLE_EQ(place.angle, c.angle);
    }

    HUD::showWithStatus("处理中");
    settle();
    auto panel = HUD::sharedView()->hudView();
    EXPECT_EQ(panel->center(), (ui::Point{384, 460}));
    const double statusBar = ui::Application::shared().statusBarFrame().height();
    // Stands in for a real keyboard 264 points high. The HUD moves over the 0.25 s given here, so
    // the position is read after 0.3.
    base::NotificationCenter::defaultCenter().post(
        ui::Keyboard::kWillShowNotification, nullptr,
        base::Dictionary::create({{ui::Keyboard::kFrameBeginUserInfoKey, ui::toString(ui::Rect(0, 1024, 768, 264))},
                                  {ui::Keyboard::kAnimationDurationUserInfoKey, 0.25}}));
    time_.advance(0.3);
    EXPECT_EQ(panel->center(), (ui::Point{384, std::floor((1024 + 2 * statusBar - 264) * 0.45)}));
    // No frame is sent with the hide; the panel returns to its place without a keyboard.
    base::NotificationCenter::defaultCenter().post(
        ui::Keyboard::kWillHideNotification, nullptr,
        base::Dictionary::create({{ui::Keyboard::kAnimationDurationUserInfoKey, 0.25}}));
    time_.advance(0.3);
    EXPECT_EQ(panel->center(), (ui::Point{384, 460}));

    // Hidden, the HUD no longer follows the keyboard.
    HUD::dismiss();
    settle();
    base::NotificationCenter::defaultCenter().post(
        ui::Keyboard::kWillShowNotification, nullptr,
        base::Dictionary::create({{ui::Keyboard::kFrameBeginUserInfoKey, ui::toString(ui::Rect(0, 1024, 768, 264))}}));
    EXPECT_FALSE(HUD::isVisible());
}

} // namespace
