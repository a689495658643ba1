/*
 * Gathers small helpers for platform controls: guarded starting and stopping of animations, button
 * styling for systems with and without the system 7 look, and a choice of view to show an action
 * sheet in. The helpers keep no state.
 */
#include "app/widgets/ZQCWidgetCategories.h"

#include "app/themes/ZQCResColor.h"

#include "mxp/ui/Hardware.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/view/Window.h"

namespace SafeAnimation {

void safeStartAnimating(ui::ActivityIndicatorView& view) {
    if (!view.isAnimating())
        view.startAnimating();
}

void safeStopAnimating(ui::ActivityIndicatorView& view) {
    if (view.isAnimating())
        view.stopAnimating();
}

void safeStartAnimating(ui::ImageView& view) {
    if (!view.isAnimating())
        view.startAnimating();
}

void safeStopAnimating(ui::ImageView& view) {
    if (view.isAnimating())
        view.stopAnimating();
}

} // namespace SafeAnimation

namespace iOS7Style {

std::shared_ptr<ui::Button> buttonWith7Style() {
    // The real system button brings its own colours, so adjustButtonTo7Style() is applied just to
    // the custom one.
    if (Hardware::isIOS7())
        return ui::Button::create(ui::ButtonType::System);
    auto button = ui::Button::create(ui::ButtonType::Custom);
    adjustButtonTo7Style(*button);
    return button;
}

std::shared_ptr<ui::Button> navigationButtonWith7Style() {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clear());
    button->setTitleColor(ui::Color::rgba(0.89, 0.89, 0.89, 1));
    // The normal title colour is fixed, while the pressed one comes from the theme at the time of
    // creation.
    button->setTitleColor(ZQCResColor::contColorForKey("F"), ui::ControlState::Highlighted);
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    return button;
}

void adjustButtonTo7Style(ui::Button& button) {
    button.setBackgroundColor(ui::Color::clear());
    button.setTitleColor(ui::Color::rgba(0.09f, 0.53f, 0.98f, 1));
    // The pressed state needs its own paler blue, or a custom button would show no change of title
    // when touched.
    button.setTitleColor(ui::Color::rgba(0.78f, 0.87f, 0.96f, 1), ui::ControlState::Highlighted);
}

} // namespace iOS7Style

namespace ZQCSafe {

void safeShowInView(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& view) {
    // A view outside a window has nothing on screen to hold the sheet, so having a view is not
    // enough.
    if (view && view->window()) {
        sheet.showInView(view);
        return;
    }
    if (auto window = ui::Application::shared().keyWindow())
        sheet.showInView(window);
}

} // namespace ZQCSafe
