#pragma once

#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/lists/ScrollViewDelegate.h"

namespace ui {

class CollectionView;

// Hears what a collection view does; also its scroll view delegate and the
// flow layout's source of item sizes. Every default is the platform's answer
// for a delegate that does not implement the operation.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual bool shouldSelectItem(CollectionView& /*collectionView*/, const IndexPath& /*indexPath*/) { return true; }
    virtual void didSelectItem(CollectionView& /*collectionView*/, const IndexPath& /*indexPath*/) {}
    virtual void didDeselectItem(CollectionView& /*collectionView*/, const IndexPath& /*indexPath*/) {}
    virtual void willDisplayCell(CollectionView& /*collectionView*/, CollectionViewCell& /*cell*/,
                                 const IndexPath& /*indexPath*/) {}
    virtual void didEndDisplayingCell(CollectionView& /*collectionView*/, CollectionViewCell& /*cell*/,
                                      const IndexPath& /*indexPath*/) {}

    // Without an answer every item has the flow layout's itemSize().
    virtual bool answersSizeForItem() const { return false; }
    virtual Size sizeForItem(CollectionView& /*collectionView*/, const IndexPath& /*indexPath*/) { return {}; }
};

} // namespace ui
