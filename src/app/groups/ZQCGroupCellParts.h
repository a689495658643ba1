#pragma once

#include <memory>

namespace ui {
class Label;
struct Rect;
} // namespace ui

// Pieces the group message rows share.
namespace ZQCGroupCellParts {

// The window's width, which the rows are laid out across.
double windowWidth();
// A clear label in the system font of `size`, coloured by the skin's
// content colour `colourKey`.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, const char* colourKey, double size);

} // namespace ZQCGroupCellParts
