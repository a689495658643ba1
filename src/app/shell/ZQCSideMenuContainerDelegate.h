#pragma once

namespace ui {
class PanGestureRecognizer;
class ViewController;
} // namespace ui

class ZQCSideMenuContainer;

// Hears the side-menu container's shows, hides and drags. Every operation
// does nothing by default.
class ZQCSideMenuContainerDelegate {
public:
    virtual ~ZQCSideMenuContainerDelegate() = default;

    // Every callback of the drag recogniser, before anything else.
    virtual void sideMenuDidRecognizePanGesture(ZQCSideMenuContainer& /*sideMenu*/,
                                                ui::PanGestureRecognizer& /*recognizer*/) {}
    virtual void sideMenuWillShowMenuViewController(ZQCSideMenuContainer& /*sideMenu*/, ui::ViewController* /*menu*/) {}
    virtual void sideMenuDidShowMenuViewController(ZQCSideMenuContainer& /*sideMenu*/, ui::ViewController* /*menu*/) {}
    virtual void sideMenuWillHideMenuViewController(ZQCSideMenuContainer& /*sideMenu*/, ui::ViewController* /*menu*/) {}
    virtual void sideMenuDidHideMenuViewController(ZQCSideMenuContainer& /*sideMenu*/, ui::ViewController* /*menu*/) {}
    // Each movement of a drag, with its progress (0 to 1.6).
    virtual void sideMenuMenuViewControllerDidTransit(ZQCSideMenuContainer& /*sideMenu*/, double /*progress*/) {}
};
