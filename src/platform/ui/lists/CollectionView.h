#pragma once

#include "platform/ui/lists/CellReusePool.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegate.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

// A scrolling collection of items placed by a flow layout, asked of a data
// source and a delegate (both held weakly).
//
// Loading (on the first layout or query after a data source is set, and at
// once on reloadData()) asks numberOfSections, numberOfItems for every
// section and, when the delegate answers, every item's size; cells are made
// only for the items in view and wait for reuse under their identifier when
// they scroll out. A tap on an item selects it through the delegate.
class CollectionView : public ScrollView {
public:
    using CellFactory = CellReusePool<CollectionViewCell>::Factory;

    static std::shared_ptr<CollectionView> create(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
    // Takes effect at the next load.
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    // Also the scroll view's delegate.
    std::shared_ptr<CollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    void registerClass(CellFactory factory, const std::string& identifier);
    // A cell waiting under `identifier` (after its prepareForReuse()), else a
    // new one from the registered factory, else none.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier);

    void reloadData();
    long numberOfSections();
    long numberOfItems(long section);

    // The null rectangle for an item that does not exist.
    Rect frameForItem(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    // Cells of the items in view only.
    std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();

    // Selecting from code tells the delegate nothing.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    void selectItem(const IndexPath& indexPath);
    void deselectItem(const IndexPath& indexPath);

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

protected:
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);

    void contentOffsetDidChange() override;

private:
    void loadIfNeeded();
    void load();
    void tile();
    void recycle(const IndexPath& indexPath, const std::shared_ptr<CollectionViewCell>& cell);
    void recycleAllCells();
    void setItemSelected(const IndexPath& indexPath, bool selected);

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
    CellReusePool<CollectionViewCell> reusePool_;

    bool loaded_ = false;
    Size loadedSize_;
    CollectionViewFlowLayout::Placement placement_;
    VisibleCells<CollectionViewCell> visibleCells_;
    bool tiling_ = false;

    std::set<IndexPath> selected_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    std::optional<IndexPath> touchedItem_;
};

} // namespace ui
