#pragma once

#include "app/cells/ZQCBaseCell.h"
#include "app/cells/ZQCTableViewCellClass.h"

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <optional>

namespace base {
class Object;
}

class ZQCTableViewController;

// The base of every list cell: it binds a row object, takes the row height
// its class gives the object, fills the built-in list styles from a
// ZQCTableViewItem and settles which separator lines the row shows.
//
// Subclasses declare themselves with ZQC_TABLE_VIEW_CELL, override
// setObject() (calling this one first) and usually the static
// tableViewRowHeightForObject().
class ZQCTableViewCell : public ZQCBaseCell {
public:
    static const ZQCTableViewCellClass& cellClass();
    virtual const ZQCTableViewCellClass& ownCellClass() const { return cellClass(); }

    // 63, 78, 54, 45, 45 for items of list style 1 to 5, else 44.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    const std::shared_ptr<base::Object>& object() const { return object_; }
    // Binds the object. For a ZQCTableViewItem: the cell takes its class's
    // row height and the layout width, shows the item's picture and texts
    // (a field left unset keeps what the view shows) and its accessory
    // picture centred in the accessory column.
    virtual void setObject(const std::shared_ptr<base::Object>& object);

    const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setIndexPath(std::optional<ui::IndexPath> indexPath) { indexPath_ = std::move(indexPath); }
    std::shared_ptr<ZQCTableViewController> tableViewController() const { return tableViewController_.lock(); }
    void setTableViewController(std::weak_ptr<ZQCTableViewController> controller) {
        tableViewController_ = std::move(controller);
    }

    // An item's location; an item still undecided is given 4 (none) when it
    // is the last of its section and 3 (bottom) otherwise, and keeps that.
    uint64_t tableViewCellSeparatorLocation() override;

protected:
    explicit ZQCTableViewCell(const ZQCCellInit& init) : ZQCBaseCell(init) {}

private:
    friend class ZQCTableViewCellClass;

    std::shared_ptr<base::Object> object_;
    std::optional<ui::IndexPath> indexPath_;
    std::weak_ptr<ZQCTableViewController> tableViewController_;
};
