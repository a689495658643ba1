#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/view/Touch.h"

#include <memory>

namespace ui {

class Event;

// An object on the responder chain: touches it does not handle go to its
// next responder (a view's superview, or the screen that owns the view).
class Responder : public base::SharedRoot {
public:
    virtual ~Responder() = default;

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // The default of each passes the touches up the chain.
    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    virtual void touchesCancelled(const Touches& touches, const Event& event);

    // Keyboard focus. A responder takes it only when it answers yes to
    // canBecomeFirstResponder(); views keep it per window.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }

protected:
    Responder() = default;
};

} // namespace ui
