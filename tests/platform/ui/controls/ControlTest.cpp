/*
 * Sends synthetic touches to a control in a test window and checks which events its actions
 * receive, and in what order. The fixture puts one toggling control on screen and attaches a
 * logging action to each event in a table, so a test touches, then compares the log with an
 * expected sequence. Some tests add actions of their own next to the logging ones to check
 * ownership, removal and reuse on another control. The log keeps growing during a test, so tests
 * that compare it more than once clear it in between.
 */
#include "support/UiTestFixture.h"

#include "platform/ui/controls/Control.h"
#include "platform/ui/view/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::Control;
using ui::ControlEvent;
using ui::Point;
using ui::Rect;

namespace {

// A control that flips its selection on each tap, as a check box does. Its
// end-of-tracking hook runs before the touch-up actions.
class Toggle : public Control {
public:
    static std::shared_ptr<Toggle> create(const Rect& frame) { return std::shared_ptr<Toggle>(new Toggle(frame)); }

    // Whether the touch is inside is read before the base class ends the tracking. A lift outside
    // therefore leaves the selection alone and sends no ValueChanged, which is why the sequences
    // ending in "up-outside" have no "value-changed".
    void endTracking(const ui::Touch& touch, const ui::Event& event) override {
        if (isTouchInside()) {
            setSelected(!isSelected());
            sendActionsForControlEvents(ControlEvent::ValueChanged, event);
        }
        Control::endTracking(touch, event);
    }

protected:
    using Control::Control;
};

// The names are more than labels: the logging action folds repeats of names that start with
// "drag-", a prefix that enter and exit share. An event without a row here does not reach the log.
const std::pair<ui::ControlEvents, const char*> kEventNames[] = {
    {ControlEvent::TouchDown, "down"},
    {ControlEvent::TouchDownRepeat, "down-repeat"},
    {ControlEvent::TouchDragInside, "drag-inside"},
    {ControlEvent::TouchDragOutside, "drag-outside"},
    {ControlEvent::TouchDragEnter, "drag-enter"},
    {ControlEvent::TouchDragExit, "drag-exit"},
    {ControlEvent::TouchUpInside, "up-inside"},
    {ControlEvent::TouchUpOutside, "up-outside"},
    {ControlEvent::TouchCancel, "cancel"},
    {ControlEvent::ValueChanged, "value-changed"},
};

class ControlEvents : public zqtest::UiTest {
protected:
    ControlEvents() {
        control = Toggle::create(Rect(100, 100, 100, 50));
        window_->addSubview(control);
        for (const auto& [event, name] : kEventNames) {
            // These actions have no owner, so they stay attached until removed explicitly. The
            // rfind call with position 0 is a prefix test: many moves inside give one
            // "drag-inside", while two presses in a row would still give two "down" entries.
            control->addTarget(
                [this, name = std::string(name)](Control&, const ui::Event&) {
                    // Consecutive drags inside or outside are one entry.
                    if (log.empty() || log.back() != name || name.rfind("drag-", 0) != 0)
                        log.push_back(name);
                },
                event);
        }
    }

    std::shared_ptr<Toggle> control;
    std::vector<std::string> log;
};

// The state is compared as a whole, so the control must be Highlighted and nothing else while
// pressed, and Selected and nothing else once lifted. "value-changed" precedes "up-inside" because
// Toggle sends it before handing over to the base class.
TEST_F(ControlEvents, TapHighlightsThenFiresUpInside) {
    auto touch = touches_.touchDown(Point{150, 125});
    EXPECT_TRUE(control->isHighlighted());
    EXPECT_EQ(control->state(), ui::ControlState::Highlighted);
    touches_.touchUp(touch);
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "value-changed", "up-inside"}));
    EXPECT_EQ(control->state(), ui::ControlState::Selected);
}

TEST_F(ControlEvents, DraggingOutUsesTheTrackingMargin) {
    struct Case {
        const char* name;
        Point end;
        std::vector<std::string> expected;
    };
    // The control spans x 100...200; the margin reaches to 270.
    const Case kCases[] = {
        {"within the margin", {260, 125}, {"down", "drag-inside", "value-changed", "up-inside"}},
        {"beyond the margin", {280, 125}, {"down", "drag-inside", "drag-exit", "drag-outside", "up-outside"}},
    };
    // The first case leaves the control selected and nothing resets that. It does no harm here,
    // because only the log and the highlight are compared.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        log.clear();
        touches_.drag(Point{150, 125}, c.end, 13);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(control->isHighlighted());
    }
}

// Each move here jumps straight across the margin, so one move logs two entries: the crossing
// first, then the drag on the new side. The highlight follows the crossing, and the final lift
// counts as inside again.
TEST_F(ControlEvents, DraggingBackInReenters) {
    auto touch = touches_.touchDown(Point{150, 125});
    touches_.touchMove(touch, Point{400, 125});
    EXPECT_FALSE(control->isHighlighted());
    touches_.touchMove(touch, Point{150, 125});
    EXPECT_TRUE(control->isHighlighted());
    touches_.touchUp(touch);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "drag-exit", "drag-outside", "drag-enter", "drag-inside",
                                             "value-changed", "up-inside"}));
}

// A cancelled touch logs no "value-changed", so the toggle does not flip. In the double tap the
// second press sends the plain "down" as well as "down-repeat", which makes seven entries for two
// taps.
TEST_F(ControlEvents, CancelAndRepeat) {
    auto touch = touches_.touchDown(Point{150, 125});
    touches_.touchCancel(touch);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_FALSE(control->isHighlighted());

    log.clear();
    touches_.tap(Point{150, 125}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "value-changed", "up-inside", "down", "down-repeat",
                                             "value-changed", "up-inside"}));
}

// The int behind the owner is never read; only its lifetime matters. The test holds the strong
// reference, so the reset ends the owner. Had the control kept it alive, the second tap would
// raise ownedCalls to 2.
TEST_F(ControlEvents, ActionsOfAGoneOwnerAreSkipped) {
    int ownedCalls = 0;
    int freeCalls = 0;
    auto owner = std::make_shared<int>(0);
    control->addTarget(
        owner, [&](Control&, const ui::Event&) { ++ownedCalls; }, ControlEvent::TouchUpInside);
    control->addTarget([&](Control&, const ui::Event&) { ++freeCalls; }, ControlEvent::TouchUpInside);

    touches_.tap(Point{150, 125});
    EXPECT_EQ(ownedCalls, 1);
    owner.reset();
    touches_.tap(Point{150, 125});
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(freeCalls, 2);
}

TEST_F(ControlEvents, RemovingTargets) {
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    control->addTarget(
        owner, [&](Control&, const ui::Event&) { ++calls; }, ControlEvent::TouchDown | ControlEvent::TouchUpInside);
    // Removes the owner's action for one event of its mask. The press no longer calls it but the
    // lift still does, so a whole tap counts once, not twice.
    control->removeTarget(owner.get(), ControlEvent::TouchDown);
    touches_.tap(Point{150, 125});
    EXPECT_EQ(calls, 1);

    // An action may remove one that would run after it in the same send.
    auto firstId =
        control->addTarget([&](Control& c, const ui::Event&) { c.removeTarget(owner.get()); }, ControlEvent::TouchDown);
    // The owner's action was added first but now listens for TouchUpInside alone. The count stays
    // at 1 only if a combined send runs the TouchDown actions first, so that the remover acts
    // before the owner's turn comes.
    control->sendActionsForControlEvents(ControlEvent::TouchDown | ControlEvent::TouchUpInside);
    EXPECT_EQ(calls, 1);
    control->removeAction(firstId);

    // A null owner matches the actions added without one, here the fixture's logging actions. The
    // owner's action and the remover are already gone, so no event is left in the mask.
    control->removeTarget(nullptr);
    EXPECT_EQ(control->allControlEvents(), 0u);
    log.clear();
    touches_.tap(Point{150, 125});
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlEvents, ListedActionsMoveToAnotherControl) {
    std::vector<std::string> calls;
    auto owner = std::make_shared<int>(0);
    auto goneOwner = std::make_shared<int>(0);
    auto other = Control::create(Rect(0, 0, 10, 10));
    // The returned action holds its name by value, but reaches the call list and the other control
    // by reference, so it must not run after this test's locals are gone.
    auto sender = [&](const std::string& name) {
        return [&, name](Control& from, const ui::Event&) {
            calls.push_back(name + (&from == other.get() ? " from other" : " from control"));
        };
    };
    control->addTarget(owner, sender("owned"), ControlEvent::TouchUpInside);
    control->addTarget(goneOwner, sender("gone"), ControlEvent::TouchUpInside);
    control->addTarget(sender("free"), ControlEvent::TouchUpInside | ControlEvent::TouchDown);
    control->addTarget(sender("down only"), ControlEvent::TouchDown);
    goneOwner.reset();

    // The fixture's logging action for the event comes first.
    auto listed = control->actionsForControlEvents(ControlEvent::TouchUpInside);
    // Three remain: the logging action, "owned" and "free". "gone" drops out because its owner has
    // expired, and "down only" because it listens for a different event.
    ASSERT_EQ(listed.size(), 3u);
    for (const auto& action : listed)
        other->addTarget(action, ControlEvent::TouchUpInside);
    // The actions were added to the other control for TouchUpInside only, so "free" runs once here
    // although its original mask also held TouchDown. The logging action moved too, hence the
    // "up-inside" entry in the log.
    other->sendActionsForControlEvents(ControlEvent::TouchUpInside | ControlEvent::TouchDown);
    EXPECT_EQ(calls, (std::vector<std::string>{"owned from other", "free from other"}));
    EXPECT_EQ(log, (std::vector<std::string>{"up-inside"}));

    // Moved actions keep their owner weakly.
    calls.clear();
    owner.reset();
    other->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(calls, (std::vector<std::string>{"free from other"}));
}

// The empty log also rules out "value-changed", so the tap never got as far as flipping the
// toggle.
TEST_F(ControlEvents, DisabledControlSendsNothing) {
    control->setEnabled(false);
    EXPECT_EQ(control->state(), ui::ControlState::Disabled);
    touches_.tap(Point{150, 125});
    EXPECT_TRUE(log.empty());
}

} // namespace
