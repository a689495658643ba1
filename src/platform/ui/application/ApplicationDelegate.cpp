/*
 * Answers which orientations a window supports by asking its root view controller, falling back to
 * AllButUpsideDown for a window without one.
 */
#include "platform/ui/application/ApplicationDelegate.h"

#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/Window.h"

namespace ui {

InterfaceOrientationMask ApplicationDelegate::supportedInterfaceOrientationsForWindow(Application&, Window& window) {
    if (const auto& root = window.rootViewController())
        return root->supportedInterfaceOrientations();
    return InterfaceOrientations::AllButUpsideDown;
}

} // namespace ui
