#pragma once

#include "platform/ui/view/Geometry.h"

#include <memory>

class ZQCBadgeView;

namespace ui {
class View;
} // namespace ui

// A count badge attached to any view (gift and stranger cells): made on
// first use at a frame the view remembers, kept with the view, and cleared on
// request. What is attached lives as long as the view does.
namespace ZQCViewBadge {

// Remembers the frame for a badge made later.
void setBadgeViewFrame(ui::View& view, const ui::Rect& frame);
// The remembered frame; all zero when none.
ui::Rect badgeViewFrame(const ui::View& view);
// The attached badge; without one, a new badge at the remembered frame,
// added as a subview and attached.
std::shared_ptr<ZQCBadgeView> badgeView(ui::View& view);
void setBadgeView(ui::View& view, std::shared_ptr<ZQCBadgeView> badge);
// Removes the attached badge from its superview and detaches it.
void clearBadgeView(ui::View& view);
// How many views have something attached, for tests.
size_t attachedCountForTesting();

} // namespace ZQCViewBadge
