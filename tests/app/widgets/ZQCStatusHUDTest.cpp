/*
 * Checks the timing, queueing and hosting of short toasts against a clock that the tests move by
 * hand. A test asks for one or more toasts, steps to moments just before and just after an
 * expected change, and reads the host view, its panel and the counters of the static ZQCStatusHUD.
 * That state is not tied to one test object, so the fixture resets the HUD before and after a
 * test. Times given to at() count from the fixture's start and must not go backwards within a
 * test.
 */
#include "app/widgets/ZQCStatusHUD.h"
#include "platform/ui/TextEngineScope.h"
#include "support/TestValues.h"
#include "support/UiTestFixture.h"

#include "app/support/AppTestHome.h"
#include "app/widgets/ZQCFrsLikeToastView.h"
#include "app/widgets/ZQCFrsToastView.h"
#include "app/widgets/ZQCFrsUpToastView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCSendThreadToastView.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using zqtest::dict;

// A liked forum whose sign-in (8 + 95) reaches the next level (100).
std::shared_ptr<base::Dictionary> levelUpSignIn() {
    return dict({{"range", "3"},
                 {"is_like", "1"},
                 {"score", "8"},
                 {"cur_score", "95"},
                 {"levelup_score", "100"},
                 {"levelup_score_afterAddScore", "200"},
                 {"level", "4"}});
}

// Carries no score fields, so it stands for a sign-in without a level badge. The rank comes back
// as the text of levelLabel, which lets a test tell two queued toasts apart.
std::shared_ptr<base::Dictionary> plainSignIn(const char* rank) {
    return dict({{"range", rank}, {"is_like", "0"}});
}

class ZQCStatusHUDTest : public zqtest::UiTest {
protected:
    ZQCStatusHUDTest() { ZQCProgressHUD::resetForTesting(); }
    // The body runs before home_ and engine_ are destroyed, so the reset still has both in place.
    // The orientation belongs to the shared Application and would otherwise carry over into the
    // next test.
    ~ZQCStatusHUDTest() override {
        ZQCProgressHUD::resetForTesting();
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    }

    // Moves the clock to `seconds` after the test's start.
    void at(double seconds) { time_.advance(seconds - (time_.uptime() - start_)); }

    zqtest::AppTestHome home_;
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
    // Zero point for at(): at(0.5) followed by at(1.85) advances the clock by 1.35 s, not by 1.85
    // s.
    double start_ = time_.uptime();
};

TEST_F(ZQCStatusHUDTest, AToastPopsUpInAWindowOfItsOwnAndLeavesAfterAboutTwoSeconds) {
    ZQCProgressHUD::showFrsLikeToastWithUserEnable(true, "初级粉丝");
    ASSERT_TRUE(ZQCStatusHUD::isShowing());
    auto host = ZQCStatusHUD::sharedView();
    auto window = host->overlayWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_FALSE(window->isUserInteractionEnabled()) << "the toast never takes a touch";
    EXPECT_GT(window->windowLevel(), ui::Window::LevelNormal);
    EXPECT_EQ(host->likeToastView()->titleLabel()->text(), "初级粉丝");
    auto panel = host->hudFrsView();
    // A 140 × 100 panel centred on (384, 512), the middle of a 768 × 1024 window.
    EXPECT_EQ(panel->frame(), ui::Rect(384 - 70, 512 - 50, 140, 100));
    EXPECT_EQ(panel->alpha(), 0) << "waits 0.1 s before popping up";

    at(0.5);
    auto shown = panel->layer().presentation();
    EXPECT_EQ(shown.opacity, 1);
    EXPECT_EQ(shown.transform, ui::AffineTransform::identity()) << "pop-up over after 0.37 s";
    // The toast ends at about 1.87 s, so 1.85 and 1.9 bracket that moment closely; a changed
    // duration has to move both.
    at(1.85);
    EXPECT_TRUE(ZQCStatusHUD::isShowing());
    at(1.9);
    EXPECT_FALSE(ZQCStatusHUD::isShowing());
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(host->superview(), nullptr);
    EXPECT_EQ(ZQCStatusHUD::pendingOperationCount(), 0u);
}

// The badge view exists from the start at alpha 0, so the change is one of opacity alone and falls
// between 1.2 and 1.5 s. The extra stage makes the toast last until between 3.05 and 3.1 s, some
// 1.2 s longer than a plain one.
TEST_F(ZQCStatusHUDTest, ASignInThatReachesTheNextLevelCrossFadesToTheLevelBadge) {
    ZQCProgressHUD::showFrsToastWithUserEnable(true, levelUpSignIn());
    auto host = ZQCStatusHUD::sharedView();
    ASSERT_TRUE(host->frsToastView()->isUp());
    ASSERT_TRUE(host->frsUpToastView());
    EXPECT_EQ(host->frsUpToastView()->alpha(), 0);
    at(1.2);
    EXPECT_EQ(host->frsToastView()->layer().presentation().opacity, 1);
    EXPECT_EQ(host->frsUpToastView()->layer().presentation().opacity, 0);
    at(1.5);
    EXPECT_EQ(host->frsToastView()->layer().presentation().opacity, 0) << "0.8 s after the pop-up the badge takes over";
    EXPECT_EQ(host->frsUpToastView()->layer().presentation().opacity, 1);
    at(3.05);
    EXPECT_TRUE(ZQCStatusHUD::isShowing());
    at(3.1);
    EXPECT_FALSE(ZQCStatusHUD::isShowing());
}

TEST_F(ZQCStatusHUDTest, QueuedToastsFollowOneAnotherAndUnqueuedOnesWaitByTheGrowingDelay) {
    ZQCStatusHUD::showFrsToastWithUserEnable(true, plainSignIn("1"));
    ZQCStatusHUD::showFrsToastWithUserEnable(true, plainSignIn("2"));
    // The count includes the toast on screen: one shown and one waiting make 2, and once the
    // second is running alone the count is 1.
    EXPECT_EQ(ZQCStatusHUD::pendingOperationCount(), 2u);
    EXPECT_EQ(ZQCStatusHUD::sharedView()->frsToastView()->levelLabel()->text(), "1");
    EXPECT_EQ(ZQCStatusHUD::extraDelay(), 0) << "the second waits in the list, not by delay";

    at(0.5);
    ZQCStatusHUD::showSendThreadSuccessToastWithUserEnable(true, dict({{"msg", "回复成功"}}));
    // Asked for at 0.5 s with a delay of 1.5 s, the toast is due at 2.0 s. The first dismissal
    // sets the delay back to 0 before then, but that does not cancel or hurry the call already
    // waiting.
    EXPECT_EQ(ZQCStatusHUD::extraDelay(), 1.5f);

    at(1.9);
    ASSERT_TRUE(ZQCStatusHUD::isShowing()) << "the second sign-in started at once when the first ended";
    auto second = ZQCStatusHUD::sharedView();
    EXPECT_EQ(second->frsToastView()->levelLabel()->text(), "2");
    EXPECT_EQ(ZQCStatusHUD::pendingOperationCount(), 1u);
    EXPECT_EQ(ZQCStatusHUD::extraDelay(), 0) << "a dismissal resets the delay";
    EXPECT_FALSE(second->sendThreadToastView());

    at(2.05);
    ASSERT_TRUE(second->sendThreadToastView()) << "1.5 s after it was asked for, in the host current then";
    EXPECT_EQ(ZQCStatusHUD::sharedView(), second);

    at(10);
    EXPECT_FALSE(ZQCStatusHUD::isShowing());
    EXPECT_EQ(ZQCStatusHUD::pendingOperationCount(), 0u) << "the list is worked off and dropped";
}

TEST_F(ZQCStatusHUDTest, LeavingThePageEndsTheToastAtOnceAndItsLeftoverStepsSpareTheNextOne) {
    ZQCStatusHUD::showFrsToastWithUserEnable(true, plainSignIn("1"));
    ZQCStatusHUD::showFrsLikeToastWithUserEnable(true, "吧友");
    at(0.3);
    auto first = ZQCStatusHUD::sharedView();
    ZQCStatusHUD::dismiss();
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_FALSE(first->overlayWindow());
    ASSERT_TRUE(ZQCStatusHUD::isShowing()) << "the pending like toast starts";
    auto second = ZQCStatusHUD::sharedView();
    // The test still holds the first host, so a new host cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(second, first);

    // The first toast's pop-up and closing steps run on; they must not end
    // the second toast at the first one's time (1.87 s).
    at(2.1);
    EXPECT_TRUE(ZQCStatusHUD::isShowing());
    EXPECT_EQ(ZQCStatusHUD::sharedView(), second);
    // The second toast started at 0.3 s and so ends near 0.3 + 1.87 = 2.17 s, between the checks
    // at 2.1 and 2.2 s.
    at(0.3 + 1.9);
    EXPECT_FALSE(ZQCStatusHUD::isShowing());

    ZQCStatusHUD::dismiss();
    EXPECT_FALSE(ZQCStatusHUD::isShowing()) << "a dismissal with nothing shown makes nothing";
}

// A plain string has no fields to read: the rank stays empty, no level is reached, and the toast
// still closes on the usual schedule instead of blocking the list.
TEST_F(ZQCStatusHUDTest, ContentThatIsNotADictionaryStillPopsUpAndEnds) {
    ZQCStatusHUD::showFrsToastWithUserEnable(true, base::Value("签到"));
    auto host = ZQCStatusHUD::sharedView();
    EXPECT_EQ(host->frsToastView()->levelLabel()->text(), "");
    EXPECT_FALSE(host->frsToastView()->isUp());
    at(1.9);
    EXPECT_FALSE(ZQCStatusHUD::isShowing());
}

// The toast's window is up when the HUD looks for a place. Had the HUD joined that window, it
// would vanish when the toast ends and its window is hidden.
TEST_F(ZQCStatusHUDTest, TheProgressHUDShownMeanwhileJoinsTheApplicationWindow) {
    ZQCStatusHUD::showFrsLikeToastWithUserEnable(true, "吧友");
    ZQCProgressHUD::showWithStatus("加载中");
    EXPECT_EQ(ZQCProgressHUD::sharedView()->overlayView()->superview(), window_);
    at(1.9);
    EXPECT_TRUE(ZQCProgressHUD::isVisible()) << "the toast's end leaves the HUD where it is";
    EXPECT_EQ(ZQCProgressHUD::sharedView()->overlayView()->superview(), window_);
}

TEST_F(ZQCStatusHUDTest, TurningTheDeviceTurnsThePanel) {
    ZQCStatusHUD::showFrsLikeToastWithUserEnable(true, "吧友");
    at(0.5);
    auto panel = ZQCStatusHUD::sharedView()->hudFrsView();
    // Centres are in the window's unturned portrait coordinates. Seen by the reader, the panel
    // sits below the middle in each case: by 15 points in landscape (399 - 384) and by 20 in
    // portrait (532 - 512), with the sign following the direction of the turn.
    struct Case {
        ui::InterfaceOrientation orientation;
        double angle;
        ui::Point centre;
    };
    // Portrait 768 × 1024; landscape reads it as 1024 wide and 768 high.
    const Case cases[] = {
        {ui::InterfaceOrientation::LandscapeLeft, -std::numbers::pi / 2, {399, 512}},
        {ui::InterfaceOrientation::LandscapeRight, std::numbers::pi / 2, {768 - 399, 512}},
        {ui::InterfaceOrientation::PortraitUpsideDown, std::numbers::pi, {384, 1024 - 532}},
        {ui::InterfaceOrientation::Portrait, 0, {384, 532}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        // Portrait comes last because the test starts in it; in this order each assignment is a
        // real change.
        ui::Application::shared().setStatusBarOrientation(c.orientation);
        EXPECT_EQ(panel->center(), c.centre);
        auto expected = ui::AffineTransform::rotation(c.angle);
        // For a pure rotation a is the cosine and b the sine, so the two fix the angle. The
        // tolerance absorbs results such as a cosine of π/2 that is not exactly 0.
        EXPECT_NEAR(panel->transform().a, expected.a, 1e-9);
        EXPECT_NEAR(panel->transform().b, expected.b, 1e-9);
    }
}

} // namespace
