/*
 * Compares controllers by pointer, so two separate screens of the same type count as different and
 * both may be on the stack.
 */
#include "app/utils/PushDuplicatedViewController.h"

#include "platform/ui/application/NavigationController.h"

#include <algorithm>
#include <vector>

namespace PushDuplicatedViewController {

bool pushDupableViewController(ui::NavigationController& navigation,
                               const std::shared_ptr<ui::ViewController>& controller, bool animated) {
    std::vector<std::shared_ptr<ui::ViewController>> stack = navigation.viewControllers();
    auto found = std::find(stack.begin(), stack.end(), controller);
    if (found == stack.end()) {
        navigation.pushViewController(controller, animated);
        return false;
    }
    // Works on the local copy and hands it over whole: pushing A onto A, B, C gives B, C, A.
    stack.erase(found);
    stack.push_back(controller);
    navigation.setViewControllers(std::move(stack), animated);
    return true;
}

} // namespace PushDuplicatedViewController
