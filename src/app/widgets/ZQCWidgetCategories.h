#pragma once

#include <memory>

namespace ui {
class ActionSheet;
class ActivityIndicatorView;
class Button;
class ImageView;
class View;
} // namespace ui

// Starting and stopping that do nothing when the state already holds, so a
// running spinner or picture sequence never restarts from its first frame.
namespace SafeAnimation {

void safeStartAnimating(ui::ActivityIndicatorView& view);
void safeStopAnimating(ui::ActivityIndicatorView& view);
void safeStartAnimating(ui::ImageView& view);
void safeStopAnimating(ui::ImageView& view);

} // namespace SafeAnimation

// Buttons in the flat style of system 7.
namespace iOS7Style {

// The system button from system 7; before it a clear custom button with the
// system's blue titles.
std::shared_ptr<ui::Button> buttonWith7Style();
// A clear custom button with light grey titles (content colour "F" while
// pressed) in the system font of 15 points.
std::shared_ptr<ui::Button> navigationButtonWith7Style();
// A clear background and the blue titles of buttonWith7Style().
void adjustButtonTo7Style(ui::Button& button);

} // namespace iOS7Style

// An action sheet that can always be shown.
namespace ZQCSafe {

// Shows the sheet in `view` when that view is in a window, else in the
// application's key window; with neither, nothing is shown.
void safeShowInView(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& view);

} // namespace ZQCSafe
