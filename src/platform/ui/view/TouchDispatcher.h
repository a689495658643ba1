#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/view/GestureRecognizer.h"
#include "platform/ui/view/Touch.h"

#include <memory>
#include <vector>

namespace ui {

class Event;
class Window;

// A window's touch routing: hit testing when a touch begins, the gesture
// recognisers that receive it, which of them may begin (failure
// requirements, simultaneous recognition, should-begin questions), and the
// touches the views get, held back or cancelled as the recognisers decide.
class TouchDispatcher : public base::SharedRoot {
public:
    using State = GestureRecognizerState;

    static std::shared_ptr<TouchDispatcher> create(const std::shared_ptr<Window>& window);

    void dispatch(const Event& event);
    // A recogniser asks to move to `state`; the dispatcher decides.
    void requestState(GestureRecognizer& recognizer, State state);
    // A recogniser switched off or taken from its view leaves the gesture.
    void withdraw(GestureRecognizer& recognizer);

private:
    struct TrackedTouch {
        std::shared_ptr<Touch> touch;
        bool viewOpen = false; // the view has had began and not yet ended
        bool cancelledForView = false;
        bool finished = false;
        std::vector<TouchPhase> delayed; // phases held back from the view
    };

    explicit TouchDispatcher(std::weak_ptr<Window> window) : window_(std::move(window)) {}

    void beginTouch(const std::shared_ptr<Window>& window, const std::shared_ptr<Touch>& touch, const Event& event);
    void deliverToRecognizers(const Event& event);
    void deliverToViews(const Event& event);
    void finishTouches(const Event& event);
    void endSequenceIfDone();

    void tryToBegin(GestureRecognizer& recognizer, State state);
    void enter(GestureRecognizer& recognizer, State state);
    bool interacts(const GestureRecognizer& a, const GestureRecognizer& b) const;
    static bool canRunTogether(GestureRecognizer& a, GestureRecognizer& b);
    bool waitsForFailure(GestureRecognizer& recognizer);
    static bool mayBegin(GestureRecognizer& recognizer);
    void excludeOthers(GestureRecognizer& recognizer);
    void resolveWaiting(GestureRecognizer& decided, bool recognized);
    // Takes the recogniser's touches from the views: open ones get
    // touchesCancelled when `cancelOpen`; held ones are dropped.
    void takeViewTouches(GestureRecognizer& recognizer, bool cancelOpen);
    void flushDelayed();
    bool isHeld(const TrackedTouch& tracked) const;
    void retire(GestureRecognizer& recognizer);
    bool isActive(const GestureRecognizer& recognizer) const;
    static bool holds(const Touches& touches, const Touch* touch);
    TrackedTouch* find(const Touch* touch);
    Event currentEvent() const;

    std::weak_ptr<Window> window_;
    std::vector<TrackedTouch> touches_;
    std::vector<std::shared_ptr<GestureRecognizer>> active_;
    const Event* event_ = nullptr; // the event being dispatched
};

} // namespace ui
