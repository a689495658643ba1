#include "platform/ui/controls/MenuController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/view/Window.h"

namespace ui {

namespace {

void post(const char* name) {
    base::NotificationCenter::defaultCenter().post(name);
}

} // namespace

void MenuController::setTargetRect(const Rect& rect, const std::shared_ptr<View>& view) {
    targetRect_ = rect;
    targetView_ = view;
}

std::shared_ptr<Responder> MenuController::responderFor(std::string_view action) const {
    auto view = targetView_.lock();
    if (!view)
        return nullptr;
    std::shared_ptr<Responder> responder;
    if (auto window = view->window())
        responder = window->firstResponder();
    if (!responder)
        responder = view;
    for (; responder; responder = responder->nextResponder()) {
        auto* target = dynamic_cast<MenuActionTarget*>(responder.get());
        if (target && target->canPerformMenuAction(action))
            return responder;
    }
    return nullptr;
}

std::vector<MenuItem> MenuController::visibleItems() const {
    std::vector<MenuItem> shown;
    for (const auto& item : items_) {
        if (responderFor(item.action))
            shown.push_back(item);
    }
    return shown;
}

void MenuController::setMenuVisible(bool visible, bool) {
    if (visible == visible_)
        return;
    if (visible) {
        auto view = targetView_.lock();
        if (!view || !view->window() || visibleItems().empty())
            return;
        post(kWillShowMenuNotification);
        visible_ = true;
        post(kDidShowMenuNotification);
        return;
    }
    post(kWillHideMenuNotification);
    visible_ = false;
    post(kDidHideMenuNotification);
}

bool MenuController::tapItem(size_t index) {
    if (!visible_)
        return false;
    auto shown = visibleItems();
    if (index >= shown.size())
        return false;
    // Held through the hide notifications, whose observers may let go of it.
    auto responder = responderFor(shown[index].action);
    setMenuVisible(false, true);
    if (auto* target = dynamic_cast<MenuActionTarget*>(responder.get()))
        target->performMenuAction(shown[index].action);
    return true;
}

} // namespace ui
