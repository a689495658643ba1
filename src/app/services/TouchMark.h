#pragma once

#include "platform/ui/view/Touch.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class TableViewCell;
class Window;
} // namespace ui

// Touches on buttons and table cells, recorded in the trail (ZQCUILog).
namespace TouchMark {

// "btn-<title>-<parent class>-x<x>-y<y>": the title ("(null)" without
// one), the class of the button's parent view (empty without one) and the
// first touch in the key window, with one decimal.
void buttonTouchesBegan(const ui::Button& button, const ui::Touches& touches);
// "cell-<cell class>".
void cellTouchesBegan(const ui::TableViewCell& cell);

// Records every touch that begins on a button or a cell of `window`; the
// views still receive their touches as before.
void install(ui::Window& window);

} // namespace TouchMark
