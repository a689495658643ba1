#pragma once

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Lays a collection's items out in lines, as text flows: along the width for
// vertical scrolling (along the height for horizontal), a new line when the
// next item would not fit within the section insets with the minimum spacing
// between items. A line of several items is spread from edge to edge, the
// space between them grown evenly; a line of one item is centred. Items sit
// centred across their line; lines are minimumLineSpacing apart. Each section
// is its header, its inset lines and its footer; an empty section is only its
// header and footer.
class CollectionViewFlowLayout {
public:
    struct Placement {
        std::vector<std::vector<Rect>> items; // per section, per item
        std::vector<Rect> headers;
        std::vector<Rect> footers;
        Size contentSize;
    };

    static std::shared_ptr<CollectionViewFlowLayout> create() { return std::make_shared<CollectionViewFlowLayout>(); }

    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size) { itemSize_ = size; }
    double minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(double spacing) { minimumLineSpacing_ = spacing; }
    double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(double spacing) { minimumInteritemSpacing_ = spacing; }
    const EdgeInsets& sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets& inset) { sectionInset_ = inset; }
    CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(CollectionViewScrollDirection direction) { scrollDirection_ = direction; }
    // Only the height counts when scrolling vertically, the width otherwise.
    Size headerReferenceSize() const { return headerReferenceSize_; }
    void setHeaderReferenceSize(Size size) { headerReferenceSize_ = size; }
    Size footerReferenceSize() const { return footerReferenceSize_; }
    void setFooterReferenceSize(Size size) { footerReferenceSize_ = size; }

    // Places items of `sizes` (per section, per item) in a view of `viewSize`.
    Placement place(const std::vector<std::vector<Size>>& sizes, Size viewSize) const;

private:
    Placement placeVertically(const std::vector<std::vector<Size>>& sizes, double width, const EdgeInsets& inset,
                              double headerHeight, double footerHeight) const;

    Size itemSize_{50, 50};
    double minimumLineSpacing_ = 10;
    double minimumInteritemSpacing_ = 10;
    EdgeInsets sectionInset_;
    CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;
    Size headerReferenceSize_;
    Size footerReferenceSize_;
};

} // namespace ui
