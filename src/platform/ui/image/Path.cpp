/*
 * Adds a rectangle as one closed sub-path, starting at its minimum corner and going along the
 * minimum-y edge first, and counts sub-paths by their move elements.
 */
#include "platform/ui/image/Path.h"

#include <algorithm>

namespace ui {

void Path::addRect(const Rect& rect) {
    moveTo({rect.minX(), rect.minY()});
    lineTo({rect.maxX(), rect.minY()});
    lineTo({rect.maxX(), rect.maxY()});
    lineTo({rect.minX(), rect.maxY()});
    closeSubpath();
}

size_t Path::subpathCount() const {
    return static_cast<size_t>(std::count_if(elements_.begin(), elements_.end(),
                                             [](const Element& e) { return e.kind == Element::Kind::move; }));
}

} // namespace ui
