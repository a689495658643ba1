#pragma once

namespace ui {

class NavigationController;
class ViewController;

// Hears a navigation controller's transitions between screens.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;

    // Before the appearance calls of a transition on screen.
    virtual void navigationControllerWillShow(NavigationController& /*controller*/, ViewController& /*shown*/,
                                              bool /*animated*/) {}
    // When the transition is over and the controller takes new ones again;
    // not after a back swipe that was given up.
    virtual void navigationControllerDidShow(NavigationController& /*controller*/, ViewController& /*shown*/,
                                             bool /*animated*/) {}
};

} // namespace ui
