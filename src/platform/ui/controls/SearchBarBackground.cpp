/*
 * Creates the background through its inherited protected constructor, handing it out as a shared
 * pointer.
 */
#include "platform/ui/controls/SearchBarBackground.h"

namespace ui {

std::shared_ptr<SearchBarBackground> SearchBarBackground::create(const Rect& frame) {
    return std::shared_ptr<SearchBarBackground>(new SearchBarBackground(frame));
}

} // namespace ui
