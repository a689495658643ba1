/*
 * Drives the popup with injected taps and virtual time and checks what it does to the window
 * around it. Presenting makes the popup the window's root controller, moves the old screen's view
 * into the popup's own view and starts the animations. settle() runs those to their end, so checks
 * before it see starting values and checks after it see final ones. Closing posts one
 * notification, fades, and only then gives the window its former screen back. The last test stands
 * apart and checks how a blur amount becomes a box side.
 */
#include "app/widgets/ZQCDepthModalViewController.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "support/NotificationRecorder.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

namespace {

using Depth = ZQCDepthModalViewController;

class ZQCDepthModalTest : public zqtest::ScreenTest {
protected:
    // Lets the 0.3 s animations end.
    void settle() { time_.advance(0.35); }

    std::shared_ptr<ui::View> choiceList(double height) {
        auto view = ui::View::create({0, 0, 300, height});
        view->setBackgroundColor(ui::Color::opaqueWhite());
        return view;
    }

    ui::TouchInjector touches_;
    zqtest::NotificationRecorder posts_{{Depth::kSendReplayFinishNotification}};
};

TEST_F(ZQCDepthModalTest, PresentingShrinksTheScreenBehindUnderACoverAndGrowsTheViewInTheMiddle) {
    auto content = navigation_->view();
    auto list = choiceList(200);
    Depth::presentView(list);
    auto popup = Depth::current();
    ASSERT_TRUE(popup);
    EXPECT_EQ(window_->rootViewController(), popup);
    EXPECT_EQ(popup->windowsRootViewController(), navigation_);
    EXPECT_EQ(content->superview(), popup->view());
    EXPECT_EQ(content->layer().cornerRadius(), 6) << "a pad's corners";
    EXPECT_TRUE(content->clipsToBounds());
    EXPECT_EQ(popup->initialPopupTransform(), ui::AffineTransform::scale(0.8, 0.8));
    EXPECT_EQ(popup->coverView()->frame(), ui::Rect(0, 20, 768, 1004)) << "the status bar stays uncovered";
    ASSERT_TRUE(popup->blurView());
    EXPECT_EQ(popup->blurView()->superview(), content) << "the blur shrinks with the content";
    EXPECT_TRUE(popup->blurView()->image());

    settle();
    EXPECT_EQ(content->transform(), ui::AffineTransform::scale(0.9, 0.9));
    EXPECT_EQ(popup->coverView()->alpha(), 1);
    EXPECT_EQ(popup->blurView()->alpha(), 1);
    EXPECT_EQ(popup->popupView()->transform(), ui::AffineTransform::identity());
    // The centre is measured against the cover, not the screen: 768 / 2 = 384 and 1004 / 2 = 502.
    EXPECT_EQ(popup->popupView()->center(), (ui::Point{384, 502}));
    EXPECT_EQ(list->superview(), popup->popupView());
}

TEST_F(ZQCDepthModalTest, TapsInsideTheViewOrOnTheStatusBarKeepItOnlyTheCoverClosesIt) {
    auto content = navigation_->view();
    auto transformBefore = content->transform();
    // Only a weak reference leaves the lambda, so the test itself does not keep the popup alive
    // and the expiry check at the end means something.
    std::weak_ptr<Depth> popup = [&] {
        Depth::presentView(choiceList(200), ui::Color::black(), Depth::kPopupShrink, false, Depth::kPositionMiddle);
        return Depth::current();
    }();
    settle();
    // The 300 point wide list is centred and spans x 234 to 534, so it takes the first tap; the
    // second lands at y 10, above the cover's top edge at 20.
    touches_.tap({384, 512});
    touches_.tap({384, 10});
    EXPECT_EQ(posts_.count(Depth::kSendReplayFinishNotification), 0u);
    ASSERT_FALSE(popup.expired());

    touches_.tap({100, 900});
    EXPECT_EQ(posts_.count(Depth::kSendReplayFinishNotification), 1u);
    EXPECT_TRUE(popup.lock()->isDismissing());
    EXPECT_EQ(popup.lock()->popupView()->transform(), ui::AffineTransform::scale(1.5, 1.5))
        << "the view grows back to where it started while fading";
    // Both calls arrive while the fade still runs; they must neither post again nor hand the
    // window back early.
    touches_.tap({100, 900});
    Depth::dismiss();
    EXPECT_NE(window_->rootViewController(), navigation_) << "the window's screen comes back after the fade";
    settle();
    EXPECT_EQ(posts_.count(Depth::kSendReplayFinishNotification), 1u) << "once, however often it is closed";
    EXPECT_EQ(window_->rootViewController(), navigation_);
    EXPECT_EQ(content->superview(), window_);
    EXPECT_EQ(content->frame(), window_->bounds());
    EXPECT_EQ(content->transform(), transformBefore);
    EXPECT_EQ(content->layer().cornerRadius(), 0);
    EXPECT_FALSE(content->clipsToBounds());
    time_.runUntilIdle();
    EXPECT_TRUE(popup.expired()) << "nothing keeps a closed popup";
    EXPECT_FALSE(Depth::current());
}

TEST_F(ZQCDepthModalTest, AtTheBottomTheViewSlidesUpFromBelowTheScreen) {
    auto sheet = choiceList(300);
    Depth::presentView(sheet, std::nullopt, Depth::kPopupGrow, false, Depth::kPositionBottom);
    auto popup = Depth::current();
    auto container = popup->presentView();
    ASSERT_TRUE(container);
    EXPECT_FALSE(popup->popupView());
    double coverHeight = popup->coverView()->bounds().height();
    auto start = container->layer().presentation();
    // A layer's position is its centre: 1004 + 300 = 1304, and taking off half the height of 300
    // puts the top edge at 1154, below the cover's 1004. The presentation layer is read because it
    // holds the animated value, not the final one.
    EXPECT_EQ(start.position.y, coverHeight + 300);
    EXPECT_GE(start.position.y - 150, coverHeight) << "entirely out of sight";
    settle();
    EXPECT_EQ(container->frame().maxY(), coverHeight);
    // A null target converts to window coordinates, which adds the cover's offset: 1004 + 20 =
    // 1024.
    EXPECT_EQ(sheet->convertRectToView(sheet->bounds(), nullptr).maxY(), 1024) << "seen whole on the screen";
}

TEST_F(ZQCDepthModalTest, WithinAControllerItsViewGoesBackWhereItWas) {
    // The holder and the screen's view both have offsets of their own, so a return to the wrong
    // parent or to a default frame would show.
    auto holder = ui::View::create({0, 100, 768, 500});
    navigation_->view()->addSubview(holder);
    auto screen = ui::ViewController::create();
    auto screenView = screen->view();
    screenView->setFrame({10, 20, 300, 400});
    holder->addSubview(screenView);

    Depth::presentView(choiceList(200), screen, std::nullopt, Depth::kPopupGrow, false, Depth::kPositionMiddle);
    auto popup = Depth::current();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->rootViewController(), screen);
    EXPECT_EQ(popup->windowsRootViewController(), navigation_);
    EXPECT_EQ(popup->coverView()->frame().y(), 0) << "not moved down within a controller";
    settle();
    Depth::dismiss();
    settle();
    EXPECT_EQ(window_->rootViewController(), navigation_);
    EXPECT_EQ(screenView->superview(), holder);
    EXPECT_EQ(screenView->frame(), ui::Rect(10, 20, 300, 400));
}

TEST_F(ZQCDepthModalTest, NothingToCloseOrNothingToShrink) {
    Depth::dismiss();
    EXPECT_EQ(window_->rootViewController(), navigation_);
    window_->setRootViewController(nullptr);
    Depth::presentView(choiceList(100));
    EXPECT_EQ(window_->rootViewController(), nullptr) << "no screen behind: no cover over nothing";
    window_->setRootViewController(navigation_);
}

TEST(ZQCDepthModalBlur, BoxSideForAnAmount) {
    struct Case {
        double amount;
        int side;
    };
    // From 0 to 1 the sides fit 40 × amount + 1, so 0.2 gives 9 and 1 gives 41, odd numbers that
    // leave the box a middle pixel. Amounts outside that range are not clamped to the nearer end:
    // 1.5 and -0.1 both get 21, the side for 0.5.
    const Case cases[] = {{0.2, 9}, {0, 1}, {0.5, 21}, {1, 41}, {1.5, 21}, {-0.1, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Depth::blurKernelForAmount(c.amount), c.side);
    }
}

} // namespace
