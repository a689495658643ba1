#pragma once

#include "platform/ui/view/View.h"

#include <memory>

// The small round dot the shell's buttons and rows carry for news: 9 points,
// the link colour "D", hidden until shown, never in the way of a touch.
namespace ZQCBadgeDot {

inline constexpr double kSide = 9;

std::shared_ptr<ui::View> create(double x, double y);
// The dot's colour for the current skin, after a skin switch.
void recolor(ui::View& dot);

} // namespace ZQCBadgeDot
