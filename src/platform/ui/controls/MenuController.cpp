/*
 * Shows the menu items that can be performed as a bar of buttons near a target rectangle, and
 * passes a tapped item's action on. setTargetRect has to come before showing, because a menu
 * without a live target view in a window stays hidden. setMenuVisible holds the visible state and
 * wraps the building or removal of the bar in notifications. responderFor decides both which items
 * appear and who receives the action.
 */
#include "platform/ui/controls/MenuController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace ui {

namespace {

void post(const char* name) {
    base::NotificationCenter::defaultCenter().post(name);
}

// The menu bar's measures: a dark rounded bar of buttons, a hairline
// between them, kept this far from the target and the window's edges.
constexpr double kMenuBarHeight = 36;
constexpr double kMenuItemPadding = 12;
constexpr double kMenuGap = 6;
constexpr double kMenuMargin = 4;
constexpr double kMenuFontSize = 14;

} // namespace

MenuController::~MenuController() {
    // Removes the bar directly rather than through setMenuVisible, so no hide notifications are
    // posted from here.
    hideMenuView();
}

void MenuController::showMenuView(const std::shared_ptr<View>& target) {
    hideMenuView();
    auto window = target->window();
    if (!window)
        return;
    auto bar = View::create();
    bar->setBackgroundColor(Color::white(0.1, 0.92));
    bar->layer().setCornerRadius(6);
    double x = 0;
    const auto shown = visibleItems();
    for (size_t i = 0; i < shown.size(); ++i) {
        // x is the running width and ends as the bar's width. Buttons of 50 and 60 with one
        // hairline between them make 111.
        if (i > 0) {
            auto line = View::create(Rect{x, 0, 1, kMenuBarHeight});
            line->setBackgroundColor(Color::white(0.45));
            bar->addSubview(line);
            x += 1;
        }
        auto button = Button::create(ButtonType::Custom);
        button->setTitle(shown[i].title);
        button->setTitleColor(Color::opaqueWhite());
        button->titleLabel()->setFont(Font::systemFont(kMenuFontSize));
        const double width = button->titleLabel()->sizeThatFits({1000, kMenuBarHeight}).width + 2 * kMenuItemPadding;
        button->setFrame({x, 0, width, kMenuBarHeight});
        // The button keeps just its index among the shown items; tapItem builds that list again at
        // the tap.
        button->addTarget([i](Control&, const Event&) { MenuController::shared().tapItem(i); },
                          ControlEvent::TouchUpInside);
        bar->addSubview(button);
        x += width;
    }
    const Rect anchor = target->convertRectToView(targetRect_, nullptr);
    const Rect area = window->bounds();
    // With the window's area starting at 0, a target at y 100 puts the bar at 100 - 6 - 36 = 58. A
    // target at y 60 would give 18, less than the limit of 24, so the bar goes below instead.
    double top = anchor.y() - kMenuGap - kMenuBarHeight;
    if (top < area.y() + 20 + kMenuMargin)
        top = anchor.maxY() + kMenuGap;
    double left = anchor.midX() - x / 2;
    // std::clamp needs its upper limit to be no less than its lower one. For a bar 400 wide in a
    // window of 320 the upper limit would be -84, so it is raised to 4 and the bar starts at the
    // left margin.
    left = std::clamp(left, area.x() + kMenuMargin, std::max(area.x() + kMenuMargin, area.maxX() - kMenuMargin - x));
    bar->setFrame({left, top, x, kMenuBarHeight});
    window->addSubview(bar);
    menuView_ = bar;
}

void MenuController::hideMenuView() {
    if (menuView_)
        menuView_->removeFromSuperview();
    menuView_.reset();
}

void MenuController::setTargetRect(const Rect& rect, const std::shared_ptr<View>& view) {
    // Just stores the target; a bar already on show does not move.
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
    // Covers both a view outside any window and a window with no first responder.
    if (!responder)
        responder = view;
    for (; responder; responder = responder->nextResponder()) {
        // Responders that are not MenuActionTargets are passed over and the walk goes on up the
        // chain.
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
        // Checked before anything is posted, so a refused show leaves no will notification without
        // its did.
        if (!view || !view->window() || visibleItems().empty())
            return;
        post(kWillShowMenuNotification);
        // Observers of the will notification still see the menu as hidden, those of the did
        // notification see it visible with its bar in place.
        visible_ = true;
        showMenuView(view);
        post(kDidShowMenuNotification);
        return;
    }
    post(kWillHideMenuNotification);
    visible_ = false;
    hideMenuView();
    post(kDidHideMenuNotification);
}

bool MenuController::tapItem(size_t index) {
    if (!visible_)
        return false;
    // A copy, so the action's name stays valid even if an observer replaces the items while the
    // menu hides.
    auto shown = visibleItems();
    if (index >= shown.size())
        return false;
    // Held through the hide notifications, whose observers may let go of it.
    auto responder = responderFor(shown[index].action);
    // Hidden before the action runs, so the action finds the menu closed and may show it again.
    setMenuVisible(false, true);
    if (auto* target = dynamic_cast<MenuActionTarget*>(responder.get()))
        target->performMenuAction(shown[index].action);
    return true;
}

} // namespace ui
