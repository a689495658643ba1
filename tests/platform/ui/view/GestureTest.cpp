/*
 * Plays touches and time against gesture recognisers attached to a logging view, and checks which
 * recogniser acts, through which states, and what the view still hears of the touch. Two logs are
 * kept apart: the fixture's log holds recogniser actions, and view->log holds the touch events
 * that reached the view. A recogniser that succeeds normally turns the view's touch into
 * "cancelled", while one that fails lets it run to "ended". Touch points are in window
 * coordinates, and the view covers 100 to 500 on both axes.
 */
#include "support/UiTestFixture.h"

#include "platform/ui/controls/Control.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/PinchGestureRecognizer.h"
#include "platform/ui/view/SwipeGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using State = ui::GestureRecognizerState;
using ui::Point;
using ui::Rect;

namespace {

// The switch has no default, so a compiler can warn when a new state is not handled; the "?"
// covers values outside the enumeration.
const char* nameOf(State state) {
    switch (state) {
    case State::Possible:
        return "possible";
    case State::Began:
        return "began";
    case State::Changed:
        return "changed";
    case State::Ended:
        return "ended";
    case State::Cancelled:
        return "cancelled";
    case State::Failed:
        return "failed";
    }
    return "?";
}

class Gestures : public zqtest::UiTest {
protected:
    Gestures() {
        view = zqtest::TouchLogView::create(Rect(100, 100, 400, 400));
        window_->addSubview(view);
    }

    // Writes "<name>.<state>" for each action; a change right after a
    // change of the same recogniser is not written again.
    template <class Recognizer> void record(const std::shared_ptr<Recognizer>& recognizer, std::string name) {
        // The name is captured by value because the action runs long after record() has returned.
        recognizer->addTarget([this, name](ui::GestureRecognizer& r) {
            std::string entry = name + "." + nameOf(r.state());
            // Searches back for this recogniser's own latest entry and does not just look at the
            // end of the log. When two recognisers alternate, "inner.changed" is thus still folded
            // although "outer.changed" came in between. The dot in the prefix keeps a name from
            // matching a longer one that starts the same way.
            auto last = std::find_if(log.rbegin(), log.rend(),
                                     [&](const std::string& e) { return e.rfind(name + ".", 0) == 0; });
            if (r.state() == State::Changed && last != log.rend() && *last == entry)
                return;
            log.push_back(entry);
        });
    }

    std::shared_ptr<zqtest::TouchLogView> view;
    std::vector<std::string> log;
};

// By default it agrees to everything except simultaneous recognition; tests flip single answers.
class Answers : public ui::GestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return shouldBegin; }
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch&) override {
        return shouldReceive;
    }
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return simultaneous;
    }

    bool shouldBegin = true;
    bool shouldReceive = true;
    bool simultaneous = false;
};

// One tap followed by a second of waiting leads to nothing, and that stale tap isn't counted
// towards the next pair. After acting, the recogniser is back in Possible, ready for new touches.
TEST_F(Gestures, DoubleTapWaitsForTheSecondTap) {
    auto doubleTap = ui::TapGestureRecognizer::create();
    doubleTap->setNumberOfTapsRequired(2);
    record(doubleTap, "double");
    view->addGestureRecognizer(doubleTap);

    touches_.tap(Point{200, 200});
    time_.advance(1);
    EXPECT_TRUE(log.empty());

    touches_.tap(Point{200, 200}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"double.ended"}));
    EXPECT_EQ(doubleTap->state(), State::Possible);
}

// The single tap can act only once the double tap has failed, and that is decided by time, not by
// a touch. The two advances stop 0.01 before and 0.01 after the limit to show it.
TEST_F(Gestures, SingleTapRequiresTheDoubleTapToFail) {
    auto doubleTap = ui::TapGestureRecognizer::create();
    doubleTap->setNumberOfTapsRequired(2);
    auto singleTap = ui::TapGestureRecognizer::create();
    singleTap->requireGestureRecognizerToFail(doubleTap);
    record(doubleTap, "double");
    record(singleTap, "single");
    view->addGestureRecognizer(singleTap);
    view->addGestureRecognizer(doubleTap);

    touches_.tap(Point{200, 200});
    // The single tap waits until a second tap can no longer come.
    time_.advance(ui::TapGestureRecognizer::kMaximumTapInterval - 0.01);
    EXPECT_TRUE(log.empty());
    time_.advance(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"single.ended"}));

    log.clear();
    touches_.tap(Point{200, 200}, 2);
    // Waits past the interval again, to show that no late single tap follows a double one.
    time_.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"double.ended"}));
}

TEST_F(Gestures, LongPressBeginsAfterHalfASecond) {
    auto press = ui::LongPressGestureRecognizer::create();
    record(press, "press");
    view->addGestureRecognizer(press);

    auto touch = touches_.touchDown(Point{200, 200});
    // The waits add up to 0.51, stepping across the half second from just below it.
    touches_.wait(0.49);
    EXPECT_EQ(press->state(), State::Possible);
    touches_.wait(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"press.began"}));
    // Once the press has begun, a move of 50 is a change. Before that, the move of 15 further down
    // is enough to make it fail.
    touches_.touchMove(touch, Point{250, 200});
    touches_.touchUp(touch);
    EXPECT_EQ(log, (std::vector<std::string>{"press.began", "press.changed", "press.ended"}));

    // Moving away before the time is up is not a press.
    log.clear();
    touch = touches_.touchDown(Point{200, 200});
    touches_.touchMove(touch, Point{215, 200});
    touches_.wait(1);
    touches_.touchUp(touch);
    EXPECT_TRUE(log.empty());
    // A short tap is not one either.
    touches_.tap(Point{200, 200});
    touches_.wait(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(Gestures, PanReportsTranslationAndVelocity) {
    Point translation;
    Point velocity;
    // The values are overwritten on each action, so the checks below see those of the last one, at
    // the end of the pan.
    auto pan = ui::PanGestureRecognizer::create([&](ui::PanGestureRecognizer& p) {
        translation = p.translationInView(view.get());
        velocity = p.velocityInView(nullptr);
    });
    record(pan, "pan");
    view->addGestureRecognizer(pan);
    // Translations read in the view's coordinates, which are halved.
    view->setTransform(ui::AffineTransform::scale(2, 2));

    // The finger moves by (100, 50) in half a second. In the view, drawn at twice its size, that
    // is (50, 25). The velocity is asked for without a view and stays in window units: 100 / 0.5 =
    // 200 and 50 / 0.5 = 100.
    touches_.drag(Point{300, 300}, Point{400, 350}, 10, 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"pan.began", "pan.changed", "pan.ended"}));
    EXPECT_NEAR(translation.x, 50, 1e-9);
    EXPECT_NEAR(translation.y, 25, 1e-9);
    EXPECT_NEAR(velocity.x, 200, 1e-6);
    EXPECT_NEAR(velocity.y, 100, 1e-6);

    // Resetting the translation in the action makes each report a step.
    std::vector<double> steps;
    auto stepper = ui::PanGestureRecognizer::create([&](ui::PanGestureRecognizer& p) {
        steps.push_back(p.translationInView(nullptr).x);
        // Sets the starting point for the next report to where the finger is now; without it the
        // values would add up as 15, 30, 45 and 60.
        p.setTranslation(Point{}, nullptr);
    });
    // The first pan is taken off so that it can't compete with the stepper for the same drag.
    view->removeGestureRecognizer(pan);
    view->addGestureRecognizer(stepper);
    touches_.drag(Point{300, 300}, Point{360, 300}, 4, 0.4);
    // Began after the first 15 points, three changes, then the end with no
    // movement since the last change.
    EXPECT_EQ(steps, (std::vector<double>{15, 15, 15, 15, 0}));
}

// One recogniser serves all cases, so it must also recover from each failure before the next
// swipe. Moving 100 to the right is enough and 40 is not; the steep diagonal goes 60 across but 80
// down, so it doesn't count as a swipe to the right.
TEST_F(Gestures, SwipeRecognisesOnlyItsDirection) {
    struct Case {
        const char* name;
        Point to;
        bool recognized;
    };
    const Case kCases[] = {
        {"right", {400, 300}, true}, {"left", {200, 300}, false},      {"up", {300, 200}, false},
        {"down", {300, 400}, false}, {"too short", {340, 300}, false}, {"steep diagonal", {360, 380}, false},
    };
    auto swipe = ui::SwipeGestureRecognizer::create();
    swipe->setDirection(ui::SwipeDirection::Right);
    record(swipe, "swipe");
    view->addGestureRecognizer(swipe);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        log.clear();
        touches_.swipe(Point{300, 300}, c.to);
        EXPECT_EQ(!log.empty(), c.recognized);
    }
}

TEST_F(Gestures, PinchScales) {
    // Starts at 0, a value the check for 2 can't accept if the action never runs.
    double scale = 0;
    auto pinch = ui::PinchGestureRecognizer::create([&](ui::PinchGestureRecognizer& p) { scale = p.scale(); });
    record(pinch, "pinch");
    view->addGestureRecognizer(pinch);
    touches_.pinch(Point{300, 300}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"pinch.began", "pinch.changed", "pinch.ended"}));
    EXPECT_NEAR(scale, 2, 1e-9);
}

// The recogniser must not keep the owner alive: after owner.reset() the count stays at 1, which a
// strong reference would prevent.
TEST_F(Gestures, DoesNotBeginOnceItsTargetIsGone) {
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    auto tap = ui::TapGestureRecognizer::create(owner, [&](ui::TapGestureRecognizer&) { ++calls; });
    view->addGestureRecognizer(tap);

    touches_.tap(Point{200, 200});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "cancelled"}));

    owner.reset();
    view->log.clear();
    touches_.tap(Point{200, 200});
    EXPECT_EQ(calls, 1);
    // Having failed, it takes nothing from the view.
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended"}));

    // A target added without an owner never stops it.
    auto free = ui::TapGestureRecognizer::create([&](ui::TapGestureRecognizer&) { ++calls; });
    view->addGestureRecognizer(free);
    // Both recognisers are attached now, yet the count goes up by only one, from the recogniser
    // without an owner.
    touches_.tap(Point{200, 200});
    EXPECT_EQ(calls, 2);
}

// Each refusal is tried alone, and all three look the same from outside: no action runs and the
// view gets its touch to the end. When nothing refuses, a tap reports the single state Ended.
TEST_F(Gestures, DelegateAndViewCanRefuse) {
    struct Case {
        const char* name;
        bool shouldBegin;
        bool shouldReceive;
        bool enabled;
        std::vector<std::string> viewLog;
    };
    const Case kCases[] = {
        {"all agree", true, true, true, {"began", "cancelled"}},
        {"should not begin", false, true, true, {"began", "ended"}},
        {"should not receive the touch", true, false, true, {"began", "ended"}},
        {"disabled", true, true, false, {"began", "ended"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto answers = std::make_shared<Answers>();
        answers->shouldBegin = c.shouldBegin;
        answers->shouldReceive = c.shouldReceive;
        auto tap = ui::TapGestureRecognizer::create();
        tap->setDelegate(answers);
        tap->setEnabled(c.enabled);
        std::vector<State> seen;
        tap->addTarget([&](ui::GestureRecognizer& r) { seen.push_back(r.state()); });
        view->addGestureRecognizer(tap);
        view->log.clear();

        touches_.tap(Point{200, 200});
        bool recognized = c.shouldBegin && c.shouldReceive && c.enabled;
        EXPECT_EQ(seen, recognized ? std::vector<State>{State::Ended} : std::vector<State>{});
        EXPECT_EQ(view->log, c.viewLog);
        // The recogniser's action refers to seen, which ends with this pass of the loop, and a
        // recogniser left behind would also affect the next case.
        view->removeGestureRecognizer(tap);
    }
}

TEST_F(Gestures, CancelsTouchesInViewOrNot) {
    auto pan = ui::PanGestureRecognizer::create([](ui::PanGestureRecognizer&) {});
    view->addGestureRecognizer(pan);
    // The first move begins the pan, which takes the touch from the view.
    touches_.drag(Point{200, 200}, Point{300, 200}, 5, 0.25);
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "cancelled"}));

    view->log.clear();
    // The pan still recognises the drag, but the view now keeps the touch and sees it through to
    // the end.
    pan->setCancelsTouchesInView(false);
    touches_.drag(Point{200, 200}, Point{300, 200}, 5, 0.25);
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "moved", "ended"}));
}

// The view hears nothing while the pan is undecided. If the pan fails, the held events are
// delivered together.
TEST_F(Gestures, DelaysTouchesBeganUntilTheRecogniserFails) {
    auto pan = ui::PanGestureRecognizer::create([](ui::PanGestureRecognizer&) {});
    pan->setDelaysTouchesBegan(true);
    view->addGestureRecognizer(pan);

    auto touch = touches_.touchDown(Point{200, 200});
    EXPECT_TRUE(view->log.empty());
    touches_.touchUp(touch);
    // The pan failed when the finger lifted: the view gets it all then.
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended"}));

    view->log.clear();
    touches_.drag(Point{200, 200}, Point{300, 200}, 5, 0.25);
    // Here the pan succeeds, so the held "began" is dropped. There is no "cancelled" either,
    // because the view never learned of the touch.
    EXPECT_TRUE(view->log.empty());
}

// The inner view covers 150 to 350 in the window, so the drag from 200 to 300 stays inside both
// views. Without a delegate the innermost pan wins and the outer one never acts.
TEST_F(Gestures, OnlyOneRecognisesUnlessSimultaneous) {
    auto inner = zqtest::TouchLogView::create(Rect(50, 50, 200, 200));
    view->addSubview(inner);
    auto innerPan = ui::PanGestureRecognizer::create();
    auto outerPan = ui::PanGestureRecognizer::create();
    record(innerPan, "inner");
    record(outerPan, "outer");
    inner->addGestureRecognizer(innerPan);
    view->addGestureRecognizer(outerPan);

    touches_.drag(Point{200, 200}, Point{300, 200}, 5, 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"inner.began", "inner.changed", "inner.ended"}));

    log.clear();
    auto answers = std::make_shared<Answers>();
    answers->simultaneous = true;
    // Only the outer pan gets a delegate, so agreement from one side is enough for both to run.
    // The inner one is reported first at every stage.
    outerPan->setDelegate(answers);
    touches_.drag(Point{200, 200}, Point{300, 200}, 5, 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"inner.began", "outer.began", "inner.changed", "outer.changed",
                                             "inner.ended", "outer.ended"}));
}

// The control covers 100 to 200 in the window, so the first tap hits it and the recogniser on its
// parent view stays silent. The second tap misses the control but is still inside the view.
TEST_F(Gestures, ControlKeepsItsOwnTap) {
    auto tap = ui::TapGestureRecognizer::create();
    record(tap, "tap");
    view->addGestureRecognizer(tap);
    auto control = ui::Control::create(Rect(0, 0, 100, 100));
    view->addSubview(control);
    int upInside = 0;
    control->addTarget([&](ui::Control&, const ui::Event&) { ++upInside; }, ui::ControlEvent::TouchUpInside);

    touches_.tap(Point{150, 150});
    EXPECT_EQ(upInside, 1);
    EXPECT_TRUE(log.empty());
    // Elsewhere in the view the tap is the recogniser's.
    touches_.tap(Point{400, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"tap.ended"}));
}

} // namespace
