#pragma once

#include "platform/base/Singleton.h"
#include "platform/ui/view/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Responder;
class View;

// A responder that can take menu actions. The menu asks the responders from
// the first responder of the target view's window (or the target view when
// there is none) up the chain, and the first that can perform an action
// gets it.
class MenuActionTarget {
public:
    virtual ~MenuActionTarget() = default;
    virtual bool canPerformMenuAction(std::string_view action) const = 0;
    virtual void performMenuAction(std::string_view action) = 0;
};

struct MenuItem {
    std::string title;
    // The action's name, as the responder knows it ("copyText:").
    std::string action;
    bool operator==(const MenuItem&) const = default;
};

// The shared edit menu: items shown in a bubble pointing at a rectangle of a
// view. Showing and hiding post the will/did notifications below (no object,
// no user info).
class MenuController : private base::Singleton<MenuController> {
public:
    static constexpr const char* kWillShowMenuNotification = "UIMenuControllerWillShowMenuNotification";
    static constexpr const char* kDidShowMenuNotification = "UIMenuControllerDidShowMenuNotification";
    static constexpr const char* kWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";
    static constexpr const char* kDidHideMenuNotification = "UIMenuControllerDidHideMenuNotification";

    static MenuController& shared() { return *sharedInstance(); }
    // Takes its bar off the window.
    ~MenuController();

    const std::vector<MenuItem>& menuItems() const { return items_; }
    void setMenuItems(std::vector<MenuItem> items) { items_ = std::move(items); }

    // `rect` in `view`'s coordinates; the view is held weakly.
    void setTargetRect(const Rect& rect, const std::shared_ptr<View>& view);
    const Rect& targetRect() const { return targetRect_; }
    std::shared_ptr<View> targetView() const { return targetView_.lock(); }

    bool isMenuVisible() const { return visible_; }
    // While the menu shows: its bar of item buttons, on top of the target
    // view's window above the target rectangle (below it when there is no
    // room above). A button's tap is tapItem of its index.
    const std::shared_ptr<View>& menuView() const { return menuView_; }
    // Showing needs a target view in a window and at least one item some
    // responder can perform; without them the menu stays hidden. Setting
    // the state it already has posts nothing.
    void setMenuVisible(bool visible, bool animated);
    // The items shown: those a responder on the chain can perform.
    std::vector<MenuItem> visibleItems() const;
    // The user taps the shown item at `index`: the menu hides and the item's
    // action goes to the responder that can perform it. False when there is
    // no such item.
    bool tapItem(size_t index);

    using base::Singleton<MenuController>::resetForTesting;

private:
    friend class base::Singleton<MenuController>;
    MenuController() = default;

    std::shared_ptr<Responder> responderFor(std::string_view action) const;
    void showMenuView(const std::shared_ptr<View>& target);
    void hideMenuView();

    std::vector<MenuItem> items_;
    Rect targetRect_;
    std::weak_ptr<View> targetView_;
    std::shared_ptr<View> menuView_;
    bool visible_ = false;
};

} // namespace ui
