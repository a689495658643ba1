#pragma once

#include <functional>
#include <memory>

namespace ui {
class TableView;
class View;
class ViewController;
} // namespace ui

// Bar buttons, back buttons, popping and table looks for any screen, also
// those that are not base screens (the tab bar controller).
namespace ZQCCategory {

using Action = std::function<void()>;

void setLeftBarItem(ui::ViewController& controller, const std::shared_ptr<ui::View>& view);
void setRightBarItem(ui::ViewController& controller, const std::shared_ptr<ui::View>& view);
void setTitleView(ui::ViewController& controller, const std::shared_ptr<ui::View>& view);

// The left back button; without an action it pops one screen (or, for the
// back-to-root forms, to the root). Actions run only while the screen lives.
void setBackButton(ui::ViewController& controller);
void setBackButtonNotPressedStyle(ui::ViewController& controller, Action action = {});
void setBackToRootButtonNotPressedStyle(ui::ViewController& controller, Action action = {});

// Each dismisses the progress HUD first.
void popToRootNavigationControllerWithAnimate(ui::ViewController& controller);
void popNavigationControllerWithAnimate(ui::ViewController& controller);

void safePresentModalViewController(ui::ViewController& controller,
                                    const std::shared_ptr<ui::ViewController>& presented, bool animated);
void safeDismissModalViewControllerAnimated(ui::ViewController& controller, bool animated);

// The two list looks: no platform separators; a grouped list on the
// background colour "C", a plain one on "F" with no insets.
void groupStyleTableView7Style(ui::TableView& tableView);
void layoutTableView7Style(ui::TableView& tableView);

} // namespace ZQCCategory
