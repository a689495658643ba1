/*
 * Puts views and back buttons into a controller's navigation item, leaves screens and styles
 * tables. The back button setters share one handler builder, which pairs the caller's action with
 * a pop function as the fallback. That handler holds the controller weakly, so a button that
 * outlives its screen does nothing. The functions keep no state and work on the controller or
 * table passed in.
 */
#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/lists/TableView.h"

namespace ZQCCategory {

namespace {

// The action, or else `fallback` on the controller, run only while the
// controller lives.
ui::Control::Action backButtonAction(ui::ViewController& controller, Action action,
                                     void (*fallback)(ui::ViewController&)) {
    // The weak reference keeps the button, which the controller holds through its navigation item,
    // from owning the controller in turn. Once locked, `screen` keeps the controller alive until
    // the handler ends, even if the action pops it.
    return [weak = base::weakFrom(controller), action = std::move(action), fallback](ui::Control&, const ui::Event&) {
        auto screen = weak.lock();
        if (!screen)
            return;
        // An empty Action tests false, so the default `{}` arguments end up at the fallback.
        if (action)
            action();
        else
            fallback(*screen);
    };
}

void installBackItem(ui::ViewController& controller, const char* imageKey, Action action) {
    auto item =
        ZQCNavigationCustomItem::setItemWithImage(*controller.navigationItem(), imageKey, ZQCNavigationItemTypeLeft);
    // setItemWithImage gets the navigation item and returns the custom item, so only the tap
    // handler is left to add here.
    item->contentBarItem()->addTarget(
        base::weakFrom(controller),
        backButtonAction(controller, std::move(action), &popNavigationControllerWithAnimate),
        ui::ControlEvent::TouchUpInside);
}

} // namespace

void setLeftBarItem(ui::ViewController& controller, const std::shared_ptr<ui::View>& view) {
    // The navigation item takes bar button items, not bare views, hence the wrapping; the title
    // view needs none.
    controller.navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(view));
}

void setRightBarItem(ui::ViewController& controller, const std::shared_ptr<ui::View>& view) {
    controller.navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(view));
}

void setTitleView(ui::ViewController& controller, const std::shared_ptr<ui::View>& view) {
    controller.navigationItem()->setTitleView(view);
}

void setBackButton(ui::ViewController& controller) {
    installBackItem(controller, "but_return_n", {});
}

void setBackButtonNotPressedStyle(ui::ViewController& controller, Action action) {
    installBackItem(controller, "icon_back_bar", std::move(action));
}

void setBackToRootButtonNotPressedStyle(ui::ViewController& controller, Action action) {
    auto image = ZQCSkinImage::imageForKey("icon_back_bar");
    // A missing picture gives an empty size instead of a call through null.
    auto size = image ? image->size() : ui::Size{};
    // Centres the picture in a height of 44: one 24 high starts at y = (44 - 24) / 2 = 10.
    auto button = ui::Button::create(ui::ButtonType::Custom, {5, (44 - size.height) / 2, size.width, size.height});
    button->setImage(image);
    button->addTarget(base::weakFrom(controller),
                      backButtonAction(controller, std::move(action), &popToRootNavigationControllerWithAnimate),
                      ui::ControlEvent::TouchUpInside);
    setLeftBarItem(controller, button);
}

void popToRootNavigationControllerWithAnimate(ui::ViewController& controller) {
    // The HUD is dismissed even when the controller is in no navigation controller and nothing can
    // be popped.
    ZQCProgressHUD::dismiss();
    if (auto navigation = controller.navigationController())
        navigation->popToRootViewController(true);
}

void popNavigationControllerWithAnimate(ui::ViewController& controller) {
    ZQCProgressHUD::dismiss();
    if (auto navigation = controller.navigationController())
        navigation->popViewController(true);
}

void safePresentModalViewController(ui::ViewController& controller,
                                    const std::shared_ptr<ui::ViewController>& presented, bool animated) {
    controller.presentViewController(presented, animated);
}

void safeDismissModalViewControllerAnimated(ui::ViewController& controller, bool animated) {
    controller.dismissViewController(animated);
}

void groupStyleTableView7Style(ui::TableView& tableView) {
    tableView.setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    tableView.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The clear colour keeps the lines invisible even if a later caller turns a separator style
    // on.
    tableView.setSeparatorColor(ui::Color::clear());
}

void layoutTableView7Style(ui::TableView& tableView) {
    // Empty insets are zero on all four sides, for the content and the scroll indicators alike.
    tableView.setContentInset({});
    tableView.setScrollIndicatorInsets({});
    tableView.setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    tableView.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView.setSeparatorColor(ui::Color::clear());
}

} // namespace ZQCCategory
