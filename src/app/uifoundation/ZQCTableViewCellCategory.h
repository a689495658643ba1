#pragma once

namespace ui {
class TableViewCell;
}

// Entrance and exit animations of list cells, each after a delay in seconds.
namespace ZQCCategory {

// From transparent and 1.08 times larger back to the cell's own look, 0.3 s.
void doCellAppearAnimationWithDelay(ui::TableViewCell& cell, float delay);
// To transparent at 0.92 times the size, 0.45 s ease-out; then the scale
// is undone.
void doCellDisappearAnimationWithDelay(ui::TableViewCell& cell, float delay);
// In from 5 points right and 10 down, to full opacity, 0.25 s ease-out.
void fadeInWithDelay(ui::TableViewCell& cell, float delay);

} // namespace ZQCCategory
