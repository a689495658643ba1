/*
 * Pushes and pops screens on a navigation controller and compares a journal of lifecycle calls
 * with an exact list. Screens and delegate write into one shared journal, so a list fixes the
 * order between them as well as the calls themselves. Taking the journal also empties it, so tests
 * clear the set-up entries before the step they check. Animated transitions run on the fixture's
 * clock and end only as time_.advance moves it, which lets a test look at one halfway. Two derived
 * fixtures start with a second screen already pushed, one for edge swipes and one for work that
 * runs alongside a transition.
 */
#include "support/AnimationTestSupport.h"
#include "../ViewControllerRecorder.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationControllerDelegate.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/application/TransitionCoordinator.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/view/View.h"

#include <gtest/gtest.h>

using zqtest::Journal;
using zqtest::RecordingController;
using Entries = std::vector<std::string>;
using Controllers = std::vector<std::shared_ptr<ui::ViewController>>;

namespace {

// Entries carry the screen's title alone. The animated flag is dropped, which is why willShow and
// didShow read the same in plain and animated lists.
class RecordingNavigationDelegate : public ui::NavigationControllerDelegate {
public:
    explicit RecordingNavigationDelegate(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    void navigationControllerWillShow(ui::NavigationController&, ui::ViewController& shown, bool) override {
        journal_->add("willShow(" + shown.title() + ")");
    }
    void navigationControllerDidShow(ui::NavigationController&, ui::ViewController& shown, bool) override {
        journal_->add("didShow(" + shown.title() + ")");
    }

private:
    std::shared_ptr<Journal> journal_;
};

// A shown navigation controller "N" with root "A", its delegate writing to
// the journal too.
class NavigationControllerTest : public zqtest::ScreenTest {
protected:
    // The title is set after create(a_) has already made a_ a child, and it is what later entries
    // such as B.willMoveTo(N) print. Showing comes last, so the first appearance happens with
    // title and delegate in place.
    NavigationControllerTest() {
        nav_->setTitle("N");
        nav_->setDelegate(delegate_);
        // Leaves the journal empty: OffScreenChangesSkipAppearance takes it without clearing it
        // first and finds no set-up entries.
        show(nav_);
    }

    // Screens whose views are already loaded, so that the journal shows
    // appearance alone.
    std::shared_ptr<RecordingController> loaded(std::string name) {
        auto controller = screen(std::move(name));
        controller->view();
        // Drops everything written so far, not just this screen's load entries, so loaded() must
        // not be called between a step and the check of its entries.
        journal_->take();
        return controller;
    }

    std::shared_ptr<RecordingController> a_ = screen("A");
    std::shared_ptr<ui::NavigationController> nav_ = ui::NavigationController::create(a_);
    std::shared_ptr<RecordingNavigationDelegate> delegate_ = std::make_shared<RecordingNavigationDelegate>(journal_);
};

// Runs the same push and pop plain and animated; the order must match and the flag text is the
// only difference. a_ is the root in both rounds, so the pop has to put everything back for the
// second one.
TEST_F(NavigationControllerTest, PushAndPopTellScreensInOrder) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "not animated");
        const std::string flag = animated ? " animated" : "";
        auto b = loaded("B");

        nav_->pushViewController(b, animated);
        EXPECT_EQ(nav_->topViewController(), b);
        time_.advance(ui::TransitionDuration::kNavigation);
        // At each stage the screen going away hears its call before the one coming in, and the
        // parent and delegate calls close the list. Only B is marked arriving, since A stays on
        // the stack underneath.
        EXPECT_EQ(journal_->take(), (Entries{"B.willMoveTo(N)", "willShow(B)", "A.willDisappear" + flag,
                                             "B.willAppear" + flag + " arriving", "A.didDisappear" + flag,
                                             "B.didAppear" + flag + " arriving", "B.didMoveTo(N)", "didShow(B)"}));
        EXPECT_EQ(b->view()->superview(), nav_->view());
        EXPECT_EQ(a_->view()->superview(), nullptr);
        EXPECT_EQ(b->navigationController(), nav_);

        // The stack changes at once, before the clock moves, even when the slide is still to run.
        EXPECT_EQ(nav_->popViewController(animated), b);
        EXPECT_EQ(nav_->viewControllers(), Controllers{a_});
        time_.advance(ui::TransitionDuration::kNavigation);
        EXPECT_EQ(journal_->take(), (Entries{"B.willMoveTo(null)", "willShow(A)", "B.willDisappear" + flag + " leaving",
                                             "A.willAppear" + flag, "B.didDisappear" + flag + " leaving",
                                             "A.didAppear" + flag, "B.didMoveTo(null)", "didShow(A)"}));
        EXPECT_EQ(b->view()->superview(), nullptr);
        EXPECT_EQ(a_->view()->superview(), nav_->view());
        EXPECT_EQ(b->parentViewController(), nullptr);
    }
}

// Checks the end from both sides: 0.01 before the duration nothing more has been written, and the
// remaining 0.01 finishes the transition.
TEST_F(NavigationControllerTest, AnimatedTransitionEndsAfterItsDuration) {
    auto b = loaded("B");
    nav_->pushViewController(b, true);
    journal_->take();
    time_.advance(ui::TransitionDuration::kNavigation - 0.01);
    EXPECT_TRUE(nav_->isTransitioning());
    EXPECT_EQ(journal_->take(), Entries{});
    time_.advance(0.01);
    EXPECT_FALSE(nav_->isTransitioning());
    // The four are A.didDisappear, B.didAppear, B.didMoveTo(N) and didShow(B); the earlier entries
    // went with the first take.
    EXPECT_EQ(journal_->take().size(), 4u);
}

TEST_F(NavigationControllerTest, AnimatedTransitionsSlideTheScreensAcross) {
    struct Case {
        const char* name;
        bool push;
        // Halfway, in widths from where each screen rests.
        double incomingShift;
        double outgoingShift;
    };
    // The order of the rows matters: the pop needs the b that the push left on top. With a width
    // of 768 the resting centre is 384, so halfway through a push the incoming centre is 384 + 0.5
    // × 768 = 768 and the outgoing one 384 − 384 = 0. The pop swaps these.
    const Case kCases[] = {
        {"push: in from the right, out to the left", true, 0.5, -0.5},
        {"pop: in from the left, out to the right", false, -0.5, 0.5},
    };
    auto b = loaded("B");
    const double width = nav_->view()->bounds().width();
    const double restingX = width / 2;
    // Reads the position as shown on screen, not the frame, since a frame can hold its end value
    // while the slide still runs. The position is the view's centre, hence a resting value of half
    // the width.
    auto shownX = [](const std::shared_ptr<RecordingController>& screen) {
        return std::get<ui::Point>(zqtest::shown(*screen->view(), "position")).x;
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto incoming = c.push ? b : a_;
        auto outgoing = c.push ? a_ : b;
        if (c.push)
            nav_->pushViewController(b, true);
        else
            nav_->popViewController(true);
        time_.advance(ui::TransitionDuration::kNavigation / 2);
        EXPECT_NEAR(shownX(incoming), restingX + c.incomingShift * width, 1);
        EXPECT_NEAR(shownX(outgoing), restingX + c.outgoingShift * width, 1);

        time_.advance(ui::TransitionDuration::kNavigation / 2);
        EXPECT_FALSE(nav_->isTransitioning());
        EXPECT_EQ(shownX(incoming), restingX);
        EXPECT_EQ(incoming->view()->frame().x(), 0);
        EXPECT_EQ(outgoing->view()->superview(), nullptr);
    }
}

// Four changes are tried while the push of b still runs. They are dropped, not queued: once the
// transition is over, a single push of c gives a_, b, c.
TEST_F(NavigationControllerTest, ChangesDuringATransitionAreDropped) {
    auto b = loaded("B");
    auto c = loaded("C");
    nav_->pushViewController(b, true);
    journal_->take();

    nav_->pushViewController(c, true);
    // A refused pop answers with null and a refused pop to the root with an empty list, so the
    // caller can tell that nothing left.
    EXPECT_EQ(nav_->popViewController(true), nullptr);
    EXPECT_TRUE(nav_->popToRootViewController(true).empty());
    // Even a change without animation is refused while another transition runs.
    nav_->setViewControllers({a_}, false);
    EXPECT_EQ(nav_->viewControllers(), (Controllers{a_, b}));
    EXPECT_EQ(c->parentViewController(), nullptr);

    time_.advance(ui::TransitionDuration::kNavigation);
    journal_->take();
    nav_->pushViewController(c, false);
    EXPECT_EQ(nav_->viewControllers(), (Controllers{a_, b, c}));
}

TEST_F(NavigationControllerTest, PopsToAScreenOrTheRoot) {
    auto b = loaded("B");
    auto c = loaded("C");
    auto d = loaded("D");
    nav_->setViewControllers({a_, b, c, d}, false);
    journal_->take();

    // X is not on the stack, so nothing pops. The list taken below holds the entries of the next
    // call alone, which confirms that this one wrote none.
    EXPECT_TRUE(nav_->popToViewController(screen("X"), false).empty());
    // Popped screens come back in stack order, the lowest first.
    EXPECT_EQ(nav_->popToViewController(b, false), (Controllers{c, d}));
    // The screen in between leaves without being seen.
    EXPECT_EQ(journal_->take(), (Entries{"C.willMoveTo(null)", "D.willMoveTo(null)", "willShow(B)",
                                         "D.willDisappear leaving", "B.willAppear", "D.didDisappear leaving",
                                         "B.didAppear", "C.didMoveTo(null)", "D.didMoveTo(null)", "didShow(B)"}));

    EXPECT_EQ(nav_->popToRootViewController(false), Controllers{b});
    EXPECT_EQ(nav_->viewControllers(), Controllers{a_});
    journal_->take();
    // With the root alone there is nothing to pop: the results are null and empty, and no screen
    // or delegate is called.
    EXPECT_EQ(nav_->popViewController(false), nullptr);
    EXPECT_TRUE(nav_->popToRootViewController(false).empty());
    EXPECT_EQ(journal_->take(), Entries{});
}

TEST_F(NavigationControllerTest, ReorderingBringsAScreenToTheTopWithoutMovingParents) {
    auto b = loaded("B");
    auto c = loaded("C");
    nav_->setViewControllers({a_, b, c}, false);
    journal_->take();

    // A screen already on the stack moves to the top.
    nav_->setViewControllers({a_, c, b, b}, false);
    // b was passed twice and is held once. The same three screens stay on the stack, so the
    // journal has no parent calls, only the change of appearance from C, the old top, to B.
    EXPECT_EQ(nav_->viewControllers(), (Controllers{a_, c, b}));
    EXPECT_EQ(journal_->take(), (Entries{"willShow(B)", "C.willDisappear", "B.willAppear", "C.didDisappear",
                                         "B.didAppear", "didShow(B)"}));
    EXPECT_EQ(b->view()->superview(), nav_->view());
    EXPECT_EQ(c->view()->superview(), nullptr);
}

// A push on a controller that is not in a window completes at once even when animated: the parents
// change, but no view is loaded and no appearance call goes out.
TEST_F(NavigationControllerTest, OffScreenChangesSkipAppearance) {
    auto hidden = ui::NavigationController::create(screen("H"));
    // Set after create, so the root's entries print an empty parent title while those of b print
    // M.
    hidden->setTitle("M");
    auto b = screen("B");
    hidden->pushViewController(b, true);
    EXPECT_FALSE(hidden->isTransitioning());
    EXPECT_EQ(journal_->take(), (Entries{"H.willMoveTo()", "H.didMoveTo()", "B.willMoveTo(M)", "B.didMoveTo(M)"}));
    EXPECT_EQ(hidden->topViewController(), b);

    // Becoming the window's root loads the view of the top screen. H, covered by B, writes
    // nothing, and A disappears because its controller was the root until now.
    window_->setRootViewController(hidden);
    EXPECT_EQ(journal_->take(), (Entries{"A.willDisappear", "B.loadView", "B.viewDidLoad", "B.willAppear",
                                         "A.didDisappear", "B.didAppear"}));
}

TEST_F(NavigationControllerTest, BarShowsTheTopItem) {
    auto b = loaded("B");
    auto right = ui::BarButtonItem::create("Edit");
    int taps = 0;
    // The action is tied to the lifetime of this object; its value is not used.
    auto owner = std::make_shared<int>(0);
    right->setAction(owner, [&](ui::BarButtonItem&) { ++taps; });
    b->navigationItem()->setRightBarButtonItem(right);
    nav_->pushViewController(b, false);

    const auto& bar = nav_->navigationBar();
    EXPECT_EQ(bar->topItem(), b->navigationItem());
    EXPECT_TRUE(bar->showsBackButton());
    EXPECT_EQ(bar->backButtonTitle(), "A");
    // The back title comes from the screen underneath: its own title, or that of its back item
    // once one is set. The bar follows the item without a new push.
    a_->navigationItem()->setBackBarButtonItem(ui::BarButtonItem::create("Home"));
    EXPECT_EQ(bar->backButtonTitle(), "Home");

    struct Case {
        const char* name;
        bool hidesBack;
        bool withLeftItem;
        bool supplement;
        bool backShown;
    };
    const Case kCases[] = {
        {"plain", false, false, false, true},
        {"hidden", true, false, false, false},
        {"left item takes its place", false, true, false, false},
        {"left item beside it", false, true, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = b->navigationItem();
        item->setHidesBackButton(c.hidesBack);
        item->setLeftBarButtonItem(c.withLeftItem ? ui::BarButtonItem::create("Menu") : nullptr);
        item->setLeftItemsSupplementBackButton(c.supplement);
        EXPECT_EQ(!bar->backButton()->isHidden(), c.backShown);
    }

    // The right item's control sends its action while the owner lives.
    auto control = std::dynamic_pointer_cast<ui::Control>(bar->subviews().back());
    // The lookup relies on the right item's control being the bar's last subview, so it breaks if
    // the bar adds its views in another order. The assert stops the test before a null control is
    // used.
    ASSERT_NE(control, nullptr);
    control->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    owner.reset();
    control->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);

    // Back pops.
    b->navigationItem()->setLeftBarButtonItem(nullptr);
    // The last row left the Menu item in place, so the item goes back to the plain case before the
    // back button is used.
    b->navigationItem()->setHidesBackButton(false);
    bar->backButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    time_.advance(ui::TransitionDuration::kNavigation);
    EXPECT_EQ(nav_->topViewController(), a_);
    EXPECT_EQ(bar->topItem(), a_->navigationItem());
    EXPECT_FALSE(bar->showsBackButton());
}

TEST_F(NavigationControllerTest, BarSitsBelowTheStatusBarAndContentBelowTheBar) {
    struct Case {
        const char* name;
        bool statusBarHidden;
        bool barHidden;
        double barY;
        double contentY;
    };
    // Content starts where the bar ends: 20 + 44 = 64 with the status bar shown, 0 + 44 = 44
    // without it. A hidden navigation bar keeps its frame at y 20 but takes no room, so content
    // starts at 0. Its height is what remains, for example 1024 − 64 = 960.
    const Case kCases[] = {
        {"status bar shown", false, false, 20, 64},
        {"status bar hidden", true, false, 0, 44},
        {"navigation bar hidden", false, true, 20, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The application object is shared, so each row sets the flag itself; the last row leaves
        // the status bar shown.
        ui::Application::shared().setStatusBarHidden(c.statusBarHidden);
        nav_->setNavigationBarHidden(c.barHidden, true);
        window_->layoutIfNeeded();
        EXPECT_EQ(nav_->navigationBar()->frame(), ui::Rect(0, c.barY, 768, ui::NavigationBar::kHeight));
        EXPECT_EQ(a_->view()->frame(), ui::Rect(0, c.contentY, 768, 1024 - c.contentY));
    }
}

class InteractivePopTest : public NavigationControllerTest {
protected:
    // The push is not animated, so no transition is running when a test begins its swipe.
    InteractivePopTest() {
        nav_->pushViewController(b_, false);
        journal_->take();
    }

    // Built after the whole base fixture, whose journal loaded() needs, and before the constructor
    // body that pushes it.
    std::shared_ptr<RecordingController> b_ = loaded("B");
};

TEST_F(InteractivePopTest, SwipeFromTheEdgePopsWhenReleasedPastHalfway) {
    // The finger travels from 5 to 600, 595 points and so past half of the 768 width, and letting
    // go finishes the pop. The calls are those of an animated popViewController, in the same
    // order.
    touches_.drag({5, 500}, {600, 500});
    time_.advance(ui::TransitionDuration::kNavigation);
    EXPECT_EQ(nav_->viewControllers(), Controllers{a_});
    EXPECT_EQ(journal_->take(),
              (Entries{"B.willMoveTo(null)", "willShow(A)", "B.willDisappear animated leaving", "A.willAppear animated",
                       "B.didDisappear animated leaving", "A.didAppear animated", "B.didMoveTo(null)", "didShow(A)"}));
    EXPECT_FALSE(nav_->isTransitioning());
}

TEST_F(InteractivePopTest, ShortSlowSwipePutsTheScreenBack) {
    // The finger covers 95 points, far less than the halfway 384, so letting go gives the pop up.
    // The way back is animated too, and the transition lasts until the clock has run.
    touches_.drag({5, 500}, {100, 500}, 10, 1.0);
    EXPECT_TRUE(nav_->isTransitioning());
    time_.advance(ui::TransitionDuration::kNavigation);
    EXPECT_EQ(nav_->viewControllers(), (Controllers{a_, b_}));
    // After the first four calls both screens are turned round, without B reaching didDisappear or
    // A didAppear. B.didMoveTo(N) answers the earlier willMoveTo(null), and no didShow follows
    // because B is still on top.
    EXPECT_EQ(journal_->take(), (Entries{"B.willMoveTo(null)", "willShow(A)", "B.willDisappear animated leaving",
                                         "A.willAppear animated", "B.willAppear animated", "A.willDisappear animated",
                                         "A.didDisappear animated", "B.didAppear animated", "B.didMoveTo(N)"}));
    EXPECT_FALSE(nav_->isTransitioning());
    EXPECT_EQ(b_->view()->frame().x(), 0);
    EXPECT_EQ(a_->view()->superview(), nullptr);
}

// The first drag runs with the recognizer on, so its start at x 100 is what stops it. The second
// starts at the edge, so the switch is what stops it.
TEST_F(InteractivePopTest, SwipeAwayFromTheEdgeOrSwitchedOffDoesNothing) {
    touches_.drag({100, 500}, {700, 500});
    nav_->interactivePopGestureRecognizer()->setEnabled(false);
    touches_.drag({5, 500}, {700, 500});
    time_.advance(1);
    EXPECT_EQ(nav_->viewControllers(), (Controllers{a_, b_}));
    EXPECT_EQ(journal_->take(), Entries{});
}

// A screen that joins the transition taking it away: a view of its own
// slides 100 points along, and the journal hears how the transition ended.
class AlongsideController : public ui::ViewController {
public:
    // The constructor is private, out of reach of make_shared, hence the plain new. The journal is
    // set before a transition can call back.
    static std::shared_ptr<AlongsideController> create(std::shared_ptr<Journal> journal) {
        auto controller = std::shared_ptr<AlongsideController>(new AlongsideController);
        controller->journal_ = std::move(journal);
        controller->view();
        return controller;
    }

    // Keeps the coordinator in a public field so that tests can still question it after the
    // transition. Without one it returns early and writes no joins entry.
    void viewWillDisappear(bool) override {
        coordinator = transitionCoordinator();
        if (!coordinator)
            return;
        journal_->add(std::string("joins") + (coordinator->isAnimated() ? " animated" : "") +
                      (coordinator->isInteractive() ? " interactive" : ""));
        // Both closures hold a bare this, so the screen must outlive the transition; the fixture's
        // b_ keeps it alive after the pop. The first moves the rider from x 0 to 100, the second
        // reports the outcome.
        coordinator->animateAlongsideTransition(
            [this](const ui::TransitionCoordinator&) { rider->setFrame(rider->frame().offsetBy(100, 0)); },
            [this](const ui::TransitionCoordinator& transition) {
                journal_->add(transition.isCancelled() ? "cancelled" : "completed");
                // No expected list contains this entry, so a coordinator that is still handed out
                // during the completion fails the tests.
                if (transitionCoordinator())
                    journal_->add("still coordinated");
            });
    }
    void viewDidDisappear(bool) override { journal_->add("didDisappear"); }

    std::shared_ptr<ui::View> rider = ui::View::create(ui::Rect(0, 0, 100, 10));
    std::shared_ptr<ui::TransitionCoordinator> coordinator;

private:
    AlongsideController() = default;
    std::shared_ptr<Journal> journal_;
};

class TransitionCoordinatorTest : public NavigationControllerTest {
protected:
    // Taking the delegate away keeps willShow and didShow out of the lists, which here follow the
    // screens and the coordinator's closures.
    TransitionCoordinatorTest() {
        nav_->setDelegate({});
        nav_->pushViewController(b_, false);
        journal_->take();
    }
    // The rider's left edge as shown (it is 100 wide).
    double riderShownX() const { return std::get<ui::Point>(zqtest::shown(*b_->rider, "position")).x - 50; }

    std::shared_ptr<AlongsideController> b_ = AlongsideController::create(journal_);
};

TEST_F(TransitionCoordinatorTest, AnimationsRunWithAPopAndCompletionsAfterIt) {
    nav_->popViewController(true);
    ASSERT_TRUE(b_->coordinator);
    // Every screen of the controller sees the one transition.
    EXPECT_EQ(a_->transitionCoordinator(), b_->coordinator);
    EXPECT_EQ(b_->rider->frame().x(), 100) << "the model moves at once";
    time_.advance(ui::TransitionDuration::kNavigation / 2);
    EXPECT_NEAR(riderShownX(), 50, 1);
    EXPECT_EQ(journal_->take(), (Entries{"joins animated", "A.willAppear animated"}));
    // Joining is possible only until the animations start; after that the call returns false, as
    // it does once the transition is over.
    EXPECT_FALSE(b_->coordinator->animateAlongsideTransition([](const auto&) {}, {})) << "already under way";

    time_.advance(ui::TransitionDuration::kNavigation / 2);
    EXPECT_EQ(riderShownX(), 100);
    // The completion runs after both screens have had their did calls.
    EXPECT_EQ(journal_->take(), (Entries{"didDisappear", "A.didAppear animated", "completed"}));
    EXPECT_EQ(a_->transitionCoordinator(), nullptr);
    EXPECT_FALSE(b_->coordinator->animateAlongsideTransition({}, [](const auto&) {})) << "over";
}

// A coordinator exists here too, but it reports no animation, so the entry is a bare joins. The
// completion still comes last.
TEST_F(TransitionCoordinatorTest, APopWithoutAnimationMovesAndCompletesAtOnce) {
    nav_->popViewController(false);
    EXPECT_EQ(b_->rider->frame().x(), 100);
    EXPECT_EQ(riderShownX(), 100);
    EXPECT_EQ(journal_->take(), (Entries{"joins", "A.willAppear", "didDisappear", "A.didAppear", "completed"}));
}

// The animation closure waits for the outcome of the swipe. A swipe that is given up runs the
// completion, with isCancelled true, but not the animation.
TEST_F(TransitionCoordinatorTest, AnInteractivePopMovesAlongOnlyWhenItCompletes) {
    touches_.drag({5, 500}, {100, 500}, 10, 1.0);
    EXPECT_EQ(b_->rider->frame().x(), 0) << "given up: nothing moves";
    time_.advance(ui::TransitionDuration::kNavigation);
    EXPECT_EQ(b_->rider->frame().x(), 0);
    EXPECT_EQ(nav_->topViewController(), b_);
    EXPECT_EQ(journal_->take(), (Entries{"joins animated interactive", "A.willAppear animated", "A.willDisappear animated",
                                         "A.didDisappear animated", "cancelled"}));

    touches_.drag({5, 500}, {600, 500});
    // The release past halfway settles the outcome, so the frame moves before the clock does.
    // Exactly 100 also shows that the first swipe left no move behind, which would have made it
    // 200.
    EXPECT_EQ(b_->rider->frame().x(), 100);
    time_.advance(ui::TransitionDuration::kNavigation);
    EXPECT_EQ(riderShownX(), 100);
    EXPECT_EQ(nav_->topViewController(), a_);
    EXPECT_EQ(journal_->take(), (Entries{"joins animated interactive", "A.willAppear animated", "didDisappear",
                                         "A.didAppear animated", "completed"}));
}

// A modal presentation gives out no coordinator, so the field in b_ stays null and the presented
// screen has none either.
TEST_F(TransitionCoordinatorTest, OnlyNavigationTransitionsHaveOne) {
    EXPECT_EQ(b_->transitionCoordinator(), nullptr) << "none at rest";
    auto presented = loaded("P");
    nav_->presentViewController(presented, true);
    EXPECT_EQ(b_->coordinator, nullptr);
    EXPECT_EQ(presented->transitionCoordinator(), nullptr);
    time_.advance(1);
}

} // namespace
