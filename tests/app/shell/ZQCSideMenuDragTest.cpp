/*
 * Tests the dragging of the side menu in two layers. The first tests call pure functions that turn
 * finger movement into progress, scales, positions and a decision on release, using plain numbers
 * and no view. The later ones put a real container in a window, inject touches, let the test clock
 * run and then read the content position and the delegate events. The recorder keeps the order of
 * show and hide events, which is how the tests tell a finished transition from one that was merely
 * announced.
 */
#include "app/shell/ZQCSideMenuContainer.h"
#include "app/shell/ZQCSideMenuContainerDelegate.h"
#include "app/shell/ZQCSideMenuDrag.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace drag = ZQCSideMenuDrag;
using Release = drag::Release;

TEST(ZQCSideMenuDrag, ProgressFollowsTheFingerAndStopsAtOnePointSix) {
    struct Case {
        const char* name;
        double translation, origin;
        bool visible;
        double expected;
    };
    // Closed, progress is the distance over the width whatever the direction: 192 / 768 = 0.25,
    // and 5000 / 768, about 6.5, is cut to 1.6. Open, the expected values fit (translation +
    // origin) / origin: (-600 + 600) / 600 = 0 and (0 + 600) / 600 = 1. An origin of 0 has nothing
    // to divide by and must give 0.
    const Case cases[] = {
        {"closed, a quarter across", 192, 0, false, 0.25},
        {"closed, leftwards counts as much", -192, 0, false, 0.25},
        {"closed, far past the width", 5000, 0, false, 1.6},
        {"open, back to closed", -600, 600, true, 0},
        {"open, not moved", 0, 600, true, 1},
        {"open at origin 0", 100, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(drag::progress(c.translation, c.origin, c.visible, 768), c.expected);
    }
}

TEST(ZQCSideMenuDrag, ScalesStayInRangeWithoutBouncing) {
    EXPECT_DOUBLE_EQ(drag::contentScale(1, true, 0.7, true), 0.7);
    // At progress 1.6 the content shrinks past its target, to 1 - 0.48 = 0.52, only when bouncing
    // is allowed. Without bouncing it stops at 0.7, and with scaling off it stays at 1.
    EXPECT_DOUBLE_EQ(drag::contentScale(1.6, true, 0.7, true), 1 - 1.6 * 0.3);
    EXPECT_DOUBLE_EQ(drag::contentScale(1.6, true, 0.7, false), 0.7);
    EXPECT_DOUBLE_EQ(drag::contentScale(1.6, false, 0.7, true), 1);
    EXPECT_DOUBLE_EQ(drag::menuScale(0, true), 0.8);
    // The menu grows from 0.8 and reaches 1 at progress 1. Bouncing lets it overshoot to 1.12;
    // otherwise it is held at 1.
    EXPECT_DOUBLE_EQ(drag::menuScale(1.6, true), 0.8 + 0.2 * 1.6);
    EXPECT_DOUBLE_EQ(drag::menuScale(1.6, false), 1);
}

TEST(ZQCSideMenuDrag, MenuSlidesInFromItsOffsetAndTranslationIsLimited) {
    // The offset of -40 shrinks with the distance of the content from closed: at 300 of 600 half
    // is left, -20, and from 600 on it stays 0. The sign of the distance does not matter, so -300
    // gives -20 too.
    EXPECT_DOUBLE_EQ(drag::menuX(0, 600, 40), -40);
    EXPECT_DOUBLE_EQ(drag::menuX(300, 600, 40), -20);
    EXPECT_DOUBLE_EQ(drag::menuX(900, 600, 40), 0);
    EXPECT_DOUBLE_EQ(drag::menuX(-300, 600, 40), -20);
    EXPECT_DOUBLE_EQ(drag::limitedTranslation(5000, true, false, 0, 768, 1024), 1024);
    EXPECT_DOUBLE_EQ(drag::limitedTranslation(-5000, true, false, 0, 768, 1024), -1024);
    // Without bouncing an open content past half its width goes no further out.
    EXPECT_DOUBLE_EQ(drag::limitedTranslation(30, false, true, 400, 768, 1024), 0);
    EXPECT_DOUBLE_EQ(drag::limitedTranslation(-30, false, true, 400, 768, 1024), -30);
    EXPECT_DOUBLE_EQ(drag::limitedTranslation(-30, false, true, -400, 768, 1024), 0);
}

TEST(ZQCSideMenuDrag, ReleaseDecision) {
    struct Case {
        const char* name;
        double x, velocity;
        unsigned threshold;
        bool left, right;
        Release expected;
    };
    // The threshold is exclusive: at 60, a distance of 59 closes on either side and 60 counts as
    // opened. After that the direction of the velocity picks the menu, and a menu that does not
    // exist turns opening into Nothing. Position 0 hides at once, as there is no distance to
    // animate. A threshold of 0 switches the short-drag rule off, so 30 points are enough to open.
    const Case cases[] = {
        {"59 points right closes", 59, 100, 60, true, false, Release::HideAnimated},
        {"59 points left closes", -59, -100, 60, true, true, Release::HideAnimated},
        {"60 points moving right opens the left menu", 60, 100, 60, true, false, Release::ShowLeft},
        {"moving right without a left menu does nothing", 60, 100, 60, false, false, Release::Nothing},
        {"exactly closed hides at once", 0, 100, 60, true, true, Release::HideAtOnce},
        {"left of closed moving right closes", -80, 100, 60, true, true, Release::HideAnimated},
        {"moving left near closed opens the right menu", 10, -100, 0, true, true, Release::ShowRight},
        {"moving left near closed without a right menu", 10, -100, 0, true, false, Release::Nothing},
        {"moving left far right closes", 300, -100, 60, true, true, Release::HideAnimated},
        {"no threshold keeps a small opening", 30, 100, 0, true, false, Release::ShowLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drag::releaseDecision(c.x, c.velocity, c.threshold, c.left, c.right), c.expected);
    }
}

class DragRecorder : public ZQCSideMenuContainerDelegate {
public:
    void sideMenuDidRecognizePanGesture(ZQCSideMenuContainer&, ui::PanGestureRecognizer&) override { ++recognized; }
    void sideMenuWillShowMenuViewController(ZQCSideMenuContainer&, ui::ViewController*) override {
        events.push_back("will-show");
    }
    void sideMenuDidShowMenuViewController(ZQCSideMenuContainer&, ui::ViewController*) override {
        events.push_back("did-show");
    }
    void sideMenuWillHideMenuViewController(ZQCSideMenuContainer&, ui::ViewController*) override {
        events.push_back("will-hide");
    }
    void sideMenuDidHideMenuViewController(ZQCSideMenuContainer&, ui::ViewController*) override {
        events.push_back("did-hide");
    }
    // Progress is reported along the way and not as an event, so only its peak is kept; the event
    // list then holds just show and hide steps and can be compared as a whole.
    void sideMenuMenuViewControllerDidTransit(ZQCSideMenuContainer&, double progress) override {
        maxProgress = std::max(maxProgress, progress);
    }

    int recognized = 0;
    std::vector<std::string> events;
    double maxProgress = 0;
};

// A container with a left menu only, filling the window.
class SideMenuDragTest : public zqtest::ScreenTest {
protected:
    SideMenuDragTest() {
        container_ = ZQCSideMenuContainer::create(ui::ViewController::create(), ui::ViewController::create(), nullptr);
        container_->setDelegate(recorder_);
        window_->setRootViewController(container_);
        // Finishes work queued by installing the root controller, so that a test starts from a
        // settled container.
        time_.runUntilIdle();
    }
    ~SideMenuDragTest() override {
        time_.advance(1); // animations still running hold the screens
        // The window gives up the container before the fixture drops its own reference.
        window_->setRootViewController(nullptr);
        container_.reset();
    }

    double contentX() const { return container_->contentViewContainer()->frame().origin.x; }
    // Moves the test clock far enough for the show and hide animations used here to end, so the
    // checks see final values and not a frame in between.
    void settle() { time_.advance(1); }

    std::shared_ptr<DragRecorder> recorder_ = std::make_shared<DragRecorder>();
    std::shared_ptr<ZQCSideMenuContainer> container_;
    ui::TouchInjector touches_;
};

TEST_F(SideMenuDragTest, DragFromTheEdgeOpensTheLeftMenu) {
    // The finger ends 410 points to the right of its start, well past the minimum opening, so
    // letting go opens the menu.
    touches_.drag({10, 500}, {420, 500}, 20, 0.5);
    settle();
    EXPECT_TRUE(container_->isLeftMenuShowing());
    EXPECT_TRUE(container_->isVisible());
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"will-show", "did-show"}));
    EXPECT_GT(recorder_->maxProgress, 0);
    EXPECT_LE(recorder_->maxProgress, 1.6);
    const auto width = container_->view()->bounds().size.width;
    // The centre sits 30 points beyond the right edge and the content is scaled to 0.7. With a
    // view 768 wide, that puts its left edge at 798 - 268.8 = 529.2, which leaves a visible strip
    // up to 768.
    EXPECT_DOUBLE_EQ(container_->contentViewContainer()->center().x, width + 30);
    EXPECT_DOUBLE_EQ(container_->contentViewContainer()->transform().a, 0.7);
    EXPECT_DOUBLE_EQ(container_->menuViewContainer()->alpha(), 1);

    // A tap on the strip of content left visible closes it again.
    touches_.tap({width - 20, 500});
    settle();
    EXPECT_FALSE(container_->isVisible());
    EXPECT_EQ(contentX(), 0);
    EXPECT_EQ(recorder_->events.back(), "did-hide");
}

TEST_F(SideMenuDragTest, OnlyTouchesNearTheEdgeStartAClosedDrag) {
    // The edge zone ends below 40: a touch at 39 starts a drag and one at 40 does not. Both travel
    // about the same distance, so only the starting point can make the difference.
    touches_.drag({39, 500}, {400, 500}, 20, 0.5);
    settle();
    EXPECT_TRUE(container_->isLeftMenuShowing());
    // Hides without animation so that the second drag starts closed, then empties the list so that
    // its silence can be checked.
    container_->hideMenuViewController(false);
    recorder_->events.clear();

    touches_.drag({40, 500}, {400, 500}, 20, 0.5);
    settle();
    EXPECT_FALSE(container_->isVisible());
    EXPECT_TRUE(recorder_->events.empty());
}

TEST_F(SideMenuDragTest, ShortDragCloses_LeftDragWithoutRightMenuSnapsBack) {
    auto short_ = touches_.touchDown({10, 500});
    // The finger moves from 10 to 55, at most 45 points. The content follows while the touch is
    // down but stays short of the 60 needed to remain open.
    for (double x = 20; x <= 55; x += 5)
        touches_.touchMove(short_, {x, 500});
    EXPECT_GT(contentX(), 0);
    EXPECT_LT(contentX(), 60);
    touches_.touchUp(short_);
    settle();
    EXPECT_FALSE(container_->isVisible());
    EXPECT_EQ(contentX(), 0);

    auto touch = touches_.touchDown({30, 500});
    touches_.touchMove(touch, {10, 500});
    touches_.touchMove(touch, {2, 500});
    // Checked before the touch is lifted: with no right menu, a leftward drag must not shift or
    // scale the content even for a moment.
    EXPECT_EQ(contentX(), 0);
    EXPECT_EQ(container_->contentViewContainer()->transform(), ui::AffineTransform::identity());
    touches_.touchUp(touch);
    settle();
    EXPECT_FALSE(container_->isVisible());
}

TEST_F(SideMenuDragTest, DisabledDragIsReportedButMovesNothing) {
    // Turning the gesture off stops the movement but not the delegate call, which still has to
    // arrive.
    container_->settings().panGestureEnabled = false;
    touches_.drag({10, 500}, {420, 500}, 20, 0.5);
    settle();
    EXPECT_GT(recorder_->recognized, 0);
    EXPECT_FALSE(container_->isVisible());
    EXPECT_EQ(contentX(), 0);
}

TEST_F(SideMenuDragTest, HidingTwiceReportsTwiceAndAtOnceWhenNotAnimated) {
    container_->presentLeftMenuViewController();
    settle();
    recorder_->events.clear();
    container_->hideMenuViewController(false);
    // There is no settle before this check: without animation both events must have been sent by
    // the time the call returns.
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"will-hide", "did-hide"}));
    container_->hideMenuViewController(false);
    // Hiding an already hidden menu still sends both events, so two calls add up to four. A
    // delegate cannot take did-hide as proof that a menu was open.
    EXPECT_EQ(recorder_->events.size(), 4u);
    EXPECT_EQ(contentX(), 0);
    EXPECT_DOUBLE_EQ(container_->menuViewContainer()->alpha(), 0);
}

TEST_F(SideMenuDragTest, SecondShowOfAnOpenMenuReportsNoDidShow) {
    container_->presentLeftMenuViewController();
    settle();
    container_->presentLeftMenuViewController();
    settle();
    // The second call announces will-show again, but with the menu already open no did-show
    // follows. Code that waits for a matching pair would wait forever.
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"will-show", "did-show", "will-show"}));
    // The lookup finds the container from a controller inside it and gives null for a controller
    // that belongs to none.
    EXPECT_EQ(sideMenuViewController(*container_->leftMenuViewController()), container_);
    EXPECT_EQ(sideMenuViewController(*ui::ViewController::create()), nullptr);
}

} // namespace
