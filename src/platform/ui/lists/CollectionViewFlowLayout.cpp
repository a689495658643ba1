/*
 * Turns item sizes into frames for a whole collection in one pass, changing no stored state.
 * place() picks the axis: vertical flow goes straight to placeVertically(), horizontal flow
 * exchanges the axes on the way in and back again on the way out. placeVertically() moves one y
 * cursor down through each section, and where it ends is the content height.
 */
#include "platform/ui/lists/CollectionViewFlowLayout.h"

#include <algorithm>

namespace ui {

namespace {

Size transposed(Size size) {
    return {size.height, size.width};
}

Rect transposed(const Rect& rect) {
    return Rect(rect.y(), rect.x(), rect.height(), rect.width());
}

} // namespace

CollectionViewFlowLayout::Placement CollectionViewFlowLayout::place(const std::vector<std::vector<Size>>& sizes,
                                                                    Size viewSize) const {
    if (scrollDirection_ == CollectionViewScrollDirection::Vertical)
        return placeVertically(sizes, viewSize.width, sectionInset_, headerReferenceSize_.height,
                               footerReferenceSize_.height);
    // Horizontal flow is vertical flow with the axes exchanged.
    std::vector<std::vector<Size>> flipped = sizes;
    for (auto& section : flipped) {
        for (auto& size : section)
            size = transposed(size);
    }
    // The insets trade places with the axes, left with top and right with bottom, to match the
    // flipped sizes.
    EdgeInsets inset{sectionInset_.left, sectionInset_.top, sectionInset_.right, sectionInset_.bottom};
    Placement placement =
        placeVertically(flipped, viewSize.height, inset, headerReferenceSize_.width, footerReferenceSize_.width);
    for (auto& section : placement.items) {
        for (auto& rect : section)
            rect = transposed(rect);
    }
    for (auto* rects : {&placement.headers, &placement.footers}) {
        for (auto& rect : *rects)
            rect = transposed(rect);
    }
    placement.contentSize = transposed(placement.contentSize);
    return placement;
}

CollectionViewFlowLayout::Placement
CollectionViewFlowLayout::placeVertically(const std::vector<std::vector<Size>>& sizes, double width,
                                          const EdgeInsets& inset, double headerHeight, double footerHeight) const {
    Placement placement;
    const double available = width - inset.left - inset.right;
    double y = 0;
    for (const auto& section : sizes) {
        placement.headers.push_back(Rect(0, y, width, headerHeight));
        y += headerHeight;
        // An empty section still adds its empty list below, so items, headers and footers share
        // the same section index.
        std::vector<Rect> frames(section.size());
        if (!section.empty()) {
            y += inset.top;
            size_t first = 0;
            while (first < section.size()) {
                // Take items while they fit; the first always goes in.
                size_t end = first + 1;
                double used = section[first].width;
                // With 300 available, spacing 10 and items 90 wide, used grows 90, 190, 290; a
                // fourth would need 390 and starts the next line.
                while (end < section.size() && used + minimumInteritemSpacing_ + section[end].width <= available) {
                    used += minimumInteritemSpacing_ + section[end].width;
                    ++end;
                }
                double lineHeight = 0;
                double itemsWidth = 0;
                for (size_t i = first; i < end; ++i) {
                    lineHeight = std::max(lineHeight, section[i].height);
                    itemsWidth += section[i].width;
                }
                size_t count = end - first;
                // Those three items leave 300 - 270 = 30, so each gap is 15. A single item has no
                // gap, which also avoids dividing by zero.
                double gap = count > 1 ? (available - itemsWidth) / static_cast<double>(count - 1) : 0;
                // An item wider than the available width starts at the left inset and runs over on
                // the right, since the offset never goes below zero.
                double x = inset.left + (count == 1 ? std::max(0.0, (available - itemsWidth) / 2) : 0);
                for (size_t i = first; i < end; ++i) {
                    const Size& size = section[i];
                    frames[i] = Rect(x, y + (lineHeight - size.height) / 2, size.width, size.height);
                    x += size.width + gap;
                }
                y += lineHeight;
                first = end;
                // Spacing goes only between lines, so the last one is followed directly by the
                // bottom inset.
                if (first < section.size())
                    y += minimumLineSpacing_;
            }
            y += inset.bottom;
        }
        placement.items.push_back(std::move(frames));
        placement.footers.push_back(Rect(0, y, width, footerHeight));
        y += footerHeight;
    }
    placement.contentSize = {width, y};
    return placement;
}

} // namespace ui
