/*
 * Wraps a login or registration page in a fresh navigation controller, so the page can push
 * further screens without touching the stack of the screen beneath.
 */
#include "app/shell/ZQCLoginScreens.h"

#include "app/login/ZQCPAQILoginViewController.h"
#include "app/login/ZQCPAQIRegisterViewController.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"

namespace ZQCLoginScreens {

void presentInOwnStack(const std::shared_ptr<ui::ViewController>& from,
                       const std::shared_ptr<ui::ViewController>& page) {
    // Without a screen to present from nothing happens, and no navigation controller is made.
    if (from)
        ZQCCategory::safePresentModalViewController(*from, ZQCNavigationController::create(page), true);
}

void presentLogin(const std::shared_ptr<ui::ViewController>& from) {
    presentInOwnStack(from, ZQCPAQILoginViewController::create());
}

void presentRegister(const std::shared_ptr<ui::ViewController>& from) {
    presentInOwnStack(from, ZQCPAQIRegisterViewController::create());
}

} // namespace ZQCLoginScreens
