/*
 * Gives the window width as a double for layout arithmetic and builds ready-styled labels, whose
 * text, line count and superview are left for the caller to set.
 */
#include "app/groups/ZQCGroupCellParts.h"

#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/ui/text/Label.h"

namespace ZQCGroupCellParts {

double windowWidth() {
    return static_cast<double>(getZQCWindowWidth());
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const char* colourKey, double size) {
    auto view = ui::Label::create(frame);
    view->setFont(ui::Font::systemFont(size));
    view->setTextColor(ZQCResColor::contColorForKey(colourKey));
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

} // namespace ZQCGroupCellParts
