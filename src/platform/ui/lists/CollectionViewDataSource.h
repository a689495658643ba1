#pragma once

#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/view/Geometry.h"

#include <memory>

namespace ui {

class CollectionView;

// Supplies a collection view's items.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual long numberOfSections(CollectionView& /*collectionView*/) { return 1; }
    virtual long numberOfItems(CollectionView& collectionView, long section) = 0;
    // Usually collectionView.dequeueReusableCell() with a registered identifier.
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collectionView,
                                                            const IndexPath& indexPath) = 0;
};

} // namespace ui
