/*
 * Checks the view controller base behaviour: loading a view on demand, layout hooks, appearance
 * calls, parents and children, and modal presentation. Recording screens, and small controllers
 * with views of their own, write each call into the fixture's journal, which a test empties before
 * the step it looks at. Appearance passes from a window's root down to the children whose views
 * are in its view. Presentation is tested on a root with one such child, so the lists show both of
 * them being covered and uncovered.
 */
#include "support/AnimationTestSupport.h"
#include "../ViewControllerRecorder.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/view/View.h"

#include <gtest/gtest.h>

#include <functional>

using zqtest::RecordingController;
using zqtest::ScreenTest;
using Entries = std::vector<std::string>;

namespace {

class ViewControllerTest : public ScreenTest {};

// A screen that makes a view of its own.
class OwnViewController : public ui::ViewController {
public:
    // Hands over the view through setView; its frame of 100 by 50 differs from the default, so a
    // test can see that it is kept.
    void loadView() override { setView(ui::View::create(ui::Rect(0, 0, 100, 50))); }
};

TEST_F(ViewControllerTest, LoadsItsViewOnceOnFirstUse) {
    auto a = screen("A");
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_EQ(journal_->take(), Entries{});

    auto view = a->view();
    EXPECT_EQ(a->view(), view);
    EXPECT_EQ(journal_->take(), (Entries{"A.loadView", "A.viewDidLoad"}));
    // The default view fills the screen, and its next responder is the controller, so events the
    // view does not handle can go on to it.
    EXPECT_EQ(view->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(view->nextResponder(), a);

    auto own = std::make_shared<OwnViewController>();
    EXPECT_EQ(own->view()->frame(), ui::Rect(0, 0, 100, 50));
    EXPECT_EQ(own->view()->nextResponder(), own);
}

TEST_F(ViewControllerTest, LayoutHooksRunAroundTheViewsLayout) {
    auto a = screen("A");
    // Layout entries are asked for here; the other recording screens leave them out, which keeps
    // their lists to loading, appearance and parents.
    a->recordsLayout = true;
    a->view()->setNeedsLayout();
    // Drops the entries of loading the view, which the line above caused.
    journal_->take();
    a->view()->layoutIfNeeded();
    EXPECT_EQ(journal_->take(), (Entries{"A.willLayout", "A.didLayout"}));
}

// A view that writes its layout into a journal.
class JournalView : public ui::View {
public:
    // The constructor is private, out of reach of make_shared, hence the plain new. The journal is
    // set before the view is handed out, as layoutSubviews uses it unchecked.
    static std::shared_ptr<JournalView> create(std::shared_ptr<zqtest::Journal> journal) {
        std::shared_ptr<JournalView> view(new JournalView);
        view->journal_ = std::move(journal);
        return view;
    }
    // Does not call the base method, so the controller's hooks can run only if they are called
    // from outside layoutSubviews.
    void layoutSubviews() override { journal_->add("view.layout"); }

private:
    JournalView() : View(ui::Rect(0, 0, 100, 50)) {}

    std::shared_ptr<zqtest::Journal> journal_;
};

// A screen that makes its own view and writes its layout hooks.
class OwnLayoutController : public ui::ViewController {
public:
    explicit OwnLayoutController(std::shared_ptr<zqtest::Journal> journal) : journal_(std::move(journal)) {}

    // Makes a new JournalView that shares this controller's journal, so hooks and view layout land
    // in one sequence.
    void loadView() override { setView(JournalView::create(journal_)); }
    void viewWillLayoutSubviews() override { journal_->add("willLayout"); }
    void viewDidLayoutSubviews() override { journal_->add("didLayout"); }

private:
    std::shared_ptr<zqtest::Journal> journal_;
};

TEST_F(ViewControllerTest, LayoutHooksRunAroundTheLayoutOfAViewOfItsOwn) {
    auto own = std::make_shared<OwnLayoutController>(journal_);
    // The local pointer keeps this view alive after the controller lets go of it below.
    auto view = own->view();
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(journal_->take(), (Entries{"willLayout", "view.layout", "didLayout"}));

    // A view the screen no longer holds lays out alone.
    own->setView(ui::View::create());
    // The old view must no longer reach the controller, so neither hook is called and its own
    // entry stands alone.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(journal_->take(), (Entries{"view.layout"}));
}

TEST_F(ViewControllerTest, AScreensViewLaysOutWhenItMovesToAWindow) {
    struct Case {
        const char* name;
        std::shared_ptr<ui::ViewController> screen;
        Entries expected;
    };
    auto recorded = screen("A");
    recorded->recordsLayout = true;
    const Case kCases[] = {
        {"default view", recorded, {"A.willLayout", "A.didLayout"}},
        {"view of its own",
         std::make_shared<OwnLayoutController>(journal_),
         {"willLayout", "view.layout", "didLayout"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto view = c.screen->view();
        // Uses up the layout that is due from loading, and the take drops its entries. What is
        // written later can then come only from the move to the window.
        view->layoutIfNeeded();
        journal_->take();
        window_->addSubview(view);
        // Nobody asks for layout here: the move itself must schedule it, and running the clock
        // until idle carries it out. The first row's view stays in the window during the second
        // row and must not lay out again.
        time_.runUntilIdle();
        EXPECT_EQ(journal_->take(), c.expected);
    }
}

TEST_F(ViewControllerTest, AppearanceCallsNeverRepeat) {
    // One call to the screen: begin chooses between beginAppearanceTransition and
    // endAppearanceTransition, and appearing counts only for a begin.
    struct Step {
        bool begin;
        bool appearing;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Entries expected;
    };
    // A begin in the direction already under way or reached is ignored, and so is an end with
    // nothing to end. In the last row the screen turns back before it has appeared, so didAppear
    // is skipped and the end reports didDisappear.
    const Case kCases[] = {
        {"appear", {{true, true}, {false, true}}, {"A.willAppear", "A.didAppear"}},
        {"appear twice", {{true, true}, {true, true}, {false, true}, {false, true}}, {"A.willAppear", "A.didAppear"}},
        {"disappear while never shown", {{true, false}, {false, false}}, {}},
        {"appear then disappear",
         {{true, true}, {false, true}, {true, false}, {false, false}},
         {"A.willAppear", "A.didAppear", "A.willDisappear", "A.didDisappear"}},
        {"turned back while appearing",
         {{true, true}, {true, false}, {false, false}},
         {"A.willAppear", "A.willDisappear", "A.didDisappear"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new screen for each row, so no row starts from the appearance state the last one left.
        auto a = screen("A");
        a->view();
        journal_->take();
        for (const auto& step : c.steps) {
            if (step.begin)
                a->beginAppearanceTransition(step.appearing, false);
            else
                a->endAppearanceTransition();
        }
        EXPECT_EQ(journal_->take(), c.expected);
    }
}

TEST_F(ViewControllerTest, ChildrenMoveBetweenParents) {
    auto first = screen("P");
    auto second = screen("Q");
    auto child = screen("C");

    first->addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), first);
    second->addChildViewController(child);
    // Adding a child sends willMoveTo alone; didMoveTo for the new parent is not sent by this
    // call. The second parent takes the child from the first, which accounts for didMoveTo(null)
    // before willMoveTo(Q).
    EXPECT_EQ(journal_->take(), (Entries{"C.willMoveTo(P)", "C.didMoveTo(null)", "C.willMoveTo(Q)"}));
    EXPECT_TRUE(first->childViewControllers().empty());
    EXPECT_EQ(second->childViewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{child}));

    child->removeFromParentViewController();
    // Leaving works the other way round: the call sends didMoveTo(null) with no willMoveTo(null)
    // before it.
    EXPECT_EQ(journal_->take(), (Entries{"C.didMoveTo(null)"}));
    EXPECT_EQ(child->parentViewController(), nullptr);
}

TEST_F(ViewControllerTest, ParentPassesAppearanceToChildrenInItsView) {
    auto parent = screen("P");
    auto shown = screen("S");
    auto hidden = screen("H");
    parent->addChildViewController(shown);
    parent->addChildViewController(hidden);
    parent->view()->addSubview(shown->view());
    // The view is loaded but not added to the parent's view, so H's absence from the list comes
    // from its place in the hierarchy and not from a missing view.
    hidden->view();
    journal_->take();

    show(parent);
    window_->setRootViewController(nullptr);
    EXPECT_EQ(journal_->take(), (Entries{"P.willDisappear", "S.willDisappear", "P.didDisappear", "S.didDisappear"}));
}

TEST_F(ViewControllerTest, WindowRootAppearsWhenTheWindowIsShown) {
    // A window of its own, not yet visible, unlike the fixture's. Setting the root loads its view,
    // but the appearance calls wait for makeKeyAndVisible.
    auto window = ui::Window::create();
    auto root = screen("R");
    window->setRootViewController(root);
    EXPECT_EQ(journal_->take(), (Entries{"R.loadView", "R.viewDidLoad"}));
    window->makeKeyAndVisible();
    EXPECT_EQ(journal_->take(), (Entries{"R.willAppear", "R.didAppear"}));
    EXPECT_EQ(root->view()->superview(), window);
    EXPECT_EQ(ui::Application::shared().supportedInterfaceOrientationsForWindow(*window), 26u);
}

class PresentationTest : public ScreenTest {
protected:
    // The child's view is inside the root's view, so it gets appearance calls along with the root.
    PresentationTest() {
        root_->addChildViewController(child_);
        root_->view()->addSubview(child_->view());
        show(root_);
    }

    std::shared_ptr<RecordingController> root_ = screen("R");
    std::shared_ptr<RecordingController> child_ = screen("C");
};

TEST_F(PresentationTest, AnimatedPresentationCompletesAfterItsDuration) {
    auto modal = screen("M");
    int completions = 0;
    // A child presents for the whole window: its outermost container does.
    child_->presentViewController(modal, true, [&] { ++completions; });
    // The modal's view is loaded during the call, after the covered screens have been told and
    // before its own willAppear.
    EXPECT_EQ(journal_->take(), (Entries{"R.willDisappear animated", "C.willDisappear animated", "M.loadView",
                                         "M.viewDidLoad", "M.willAppear animated presented"}));
    // Root and child both report the modal, while the modal names the root as its presenter
    // although the child made the call.
    EXPECT_EQ(root_->presentedViewController(), modal);
    EXPECT_EQ(child_->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root_);
    EXPECT_EQ(modal->view()->superview(), window_);
    EXPECT_EQ(modal->view()->frame(), window_->bounds());

    // Just before the end neither the completion nor a did call has run; the last 0.01 brings them
    // all.
    time_.advance(ui::TransitionDuration::kModal - 0.01);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(journal_->take(), Entries{});
    time_.advance(0.01);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(journal_->take(),
              (Entries{"R.didDisappear animated", "C.didDisappear animated", "M.didAppear animated presented"}));
    EXPECT_FALSE(modal->isBeingPresented());
}

TEST_F(PresentationTest, AnimatedPresentationSlidesUpAndDismissalDown) {
    auto modal = screen("M");
    const double restingY = window_->bounds().height() / 2;
    auto shownY = [&] { return std::get<ui::Point>(zqtest::shown(*modal->view(), "position")).y; };
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    // The rows run in order, as the dismissal needs the modal that the first row presented. Both
    // slides are one window height long, so halfway the offset is the same: in a window 1024 high
    // the centre is at 512 + 512 = 1024.
    const Case kCases[] = {
        {"presented", [&] { root_->presentViewController(modal, true); }},
        {"dismissed", [&] { root_->dismissViewController(true); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        c.start();
        // Halfway, the eased slide is half the window's height below.
        time_.advance(ui::TransitionDuration::kModal / 2);
        EXPECT_NEAR(shownY(), restingY + window_->bounds().height() / 2, 1);
        time_.advance(ui::TransitionDuration::kModal / 2);
        EXPECT_FALSE(root_->isBeingPresented() || modal->isBeingPresented() || modal->isBeingDismissed());
    }
    EXPECT_EQ(modal->view()->superview(), nullptr);
}

// A presenter that already has a modal refuses another, and so does a screen that is not in a
// window. A refusal leaves no link on either side and does not run the completion, even after time
// has passed, so callers must not wait for it.
TEST_F(PresentationTest, RefusesASecondPresentationAndOneOutsideAWindow) {
    auto first = screen("M");
    auto second = screen("N");
    bool secondCompleted = false;
    root_->presentViewController(first, false);
    root_->presentViewController(second, false, [&] { secondCompleted = true; });
    EXPECT_EQ(root_->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);

    auto loose = screen("L");
    loose->presentViewController(second, false, [&] { secondCompleted = true; });
    EXPECT_EQ(loose->presentedViewController(), nullptr);
    time_.advance(1);
    EXPECT_FALSE(secondCompleted);
}

// Builds root, A, B, C2, each presented by the one before. The last is titled C2 to keep it apart
// from the root's child C in the journal.
TEST_F(PresentationTest, DismissingTakesTheWholeChainAway) {
    auto a = screen("A");
    auto b = screen("B");
    auto c = screen("C2");
    root_->presentViewController(a, false);
    a->presentViewController(b, false);
    b->presentViewController(c, false);
    // Looks through the whole chain to its end; a screen that presents nothing answers null.
    EXPECT_EQ(root_->topPresentedViewController(), c);
    EXPECT_EQ(c->topPresentedViewController(), nullptr);
    journal_->take();

    int completions = 0;
    root_->dismissViewController(true, [&] { ++completions; });
    // Only the screen on top is seen leaving. A and B were already covered, so they disappear from
    // the chain without calls, and the root and its child are the ones that come back.
    EXPECT_EQ(journal_->take(),
              (Entries{"C2.willDisappear animated", "R.willAppear animated", "C.willAppear animated"}));
    time_.advance(ui::TransitionDuration::kModal);
    EXPECT_EQ(journal_->take(), (Entries{"C2.didDisappear animated", "R.didAppear animated", "C.didAppear animated"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    EXPECT_EQ(a->presentingViewController(), nullptr);
    for (const auto& gone : {a, b, c})
        EXPECT_EQ(gone->view()->superview(), nullptr);
}

TEST_F(PresentationTest, PresentedScreenDismissesItself) {
    auto modal = screen("M");
    root_->presentViewController(modal, false);
    journal_->take();
    // Called on the presented screen itself, this ends its own presentation, and the entries mark
    // M as dismissed.
    modal->dismissViewController(false);
    EXPECT_EQ(journal_->take(), (Entries{"M.willDisappear dismissed", "R.willAppear", "C.willAppear",
                                         "M.didDisappear dismissed", "R.didAppear", "C.didAppear"}));
    EXPECT_EQ(root_->presentedViewController(), nullptr);

    // Nothing left to dismiss.
    bool completed = false;
    // With nothing presented the call does nothing at all, and its completion is not run.
    root_->dismissViewController(false, [&] { completed = true; });
    EXPECT_FALSE(completed);
}

} // namespace
