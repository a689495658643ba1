#pragma once

#include "app/items/ZQCTableViewItem.h"
#include "app/cells/ZQCTableViewCell.h"
#include "app/uifoundation/ZQCTableViewController.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>

namespace ui {
class NavigationController;
}

// The row of the style demonstration.
class ZQCTableViewStyleDemoItem : public ZQCTableViewItem {
public:
    BASE_OBJECT(ZQCTableViewStyleDemoItem, ZQCTableViewItem)
};

// Binds like its parent; the "StyleList2" accessory picture is 30 × 30,
// centred in its column and raised by 5 points.
class ZQCTableViewStyleDemoCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCTableViewStyleDemoCell)
public:
    void setObject(const std::shared_ptr<base::Object>& object) override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
};

// The five built-in list styles, a section each.
class ZQCTableViewStyleDemoDataSource : public ZQCTableViewDataSource {
public:
    ZQCTableViewStyleDemoDataSource();
    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};

// A screen showing the built-in list styles; nothing in the system opens it.
class ZQCTableViewStyleDemoViewController : public ZQCTableViewController {
public:
    static constexpr const char* kTitle = "TableView Style Demo";

    static std::shared_ptr<ZQCTableViewStyleDemoViewController> create();
    static void pushDemoViewController(const std::shared_ptr<ui::NavigationController>& navigation);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    ZQCTableOperations answeredOperations() const override;
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    std::shared_ptr<ui::View> headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;
};
