#pragma once

#include <memory>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// Pushing a screen that is already on a navigation stack.
namespace PushDuplicatedViewController {

// Pushes `controller`, or, when it is already on the stack, moves it to the
// top in one change of the stack (the screens above it stay, now below it)
// and answers true. A screen is thus never on the stack twice.
bool pushDupableViewController(ui::NavigationController& navigation,
                               const std::shared_ptr<ui::ViewController>& controller, bool animated);

} // namespace PushDuplicatedViewController
