#pragma once

#include "app/cells/ZQCBaseCell.h"

#include <memory>
#include <string>

namespace base {
class Object;
}

namespace ui {
class TableView;
class TableViewCell;
} // namespace ui

// A list cell class as the data source sees it: its name (the reuse
// identifier), how to make one, and the row height it gives an object.
// Every cell class declares its own with ZQC_TABLE_VIEW_CELL; the data
// source picks one per row object, and that one class both draws the row
// and answers its height.
class ZQCTableViewCellClass {
public:
    using RowHeight = double (*)(ui::TableView* tableView, const base::Object* object);

    template <class Cell> static ZQCTableViewCellClass of(const char* name) {
        return ZQCTableViewCellClass(name, &make<Cell>, &Cell::tableViewRowHeightForObject);
    }

    const std::string& name() const { return name_; }
    // A new cell: in a list style, built in that style (then its
    // extraSetup()), else in the platform style (then its setupUI()).
    std::shared_ptr<ui::TableViewCell> makeCell(const ZQCCellInit& init) const { return make_(init); }
    double rowHeightForObject(ui::TableView* tableView, const base::Object* object) const {
        return rowHeight_(tableView, object);
    }

    bool operator==(const ZQCTableViewCellClass& other) const { return this == &other; }

private:
    using Make = std::shared_ptr<ui::TableViewCell> (*)(const ZQCCellInit& init);

    ZQCTableViewCellClass(const char* name, Make make, RowHeight rowHeight)
        : name_(name), make_(make), rowHeight_(rowHeight) {}

    template <class Cell> static std::shared_ptr<ui::TableViewCell> make(const ZQCCellInit& init) {
        auto cell = std::shared_ptr<Cell>(new Cell(init));
        static_cast<ZQCBaseCell&>(*cell).finishInit(init);
        return cell;
    }

    std::string name_;
    Make make_;
    RowHeight rowHeight_;
};

// Declares a list cell class: `cellClass()` (made once) and the cell's own
// class for binding. The class gives a constructor taking a ZQCCellInit
// (views are added in setupUI() or extraSetup(), once the cell is owned) and
// may hide the static tableViewRowHeightForObject().
//
//   class ZQCForumCell : public ZQCTableViewCell {
//       ZQC_TABLE_VIEW_CELL(ZQCForumCell)
//   public:
//       static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return 72; }
//       void setObject(const std::shared_ptr<base::Object>& object) override;
//   protected:
//       using ZQCTableViewCell::ZQCTableViewCell;
//   };
#define ZQC_TABLE_VIEW_CELL(Class)                                                                                     \
public:                                                                                                                \
    static const ZQCTableViewCellClass& cellClass() {                                                                  \
        static const ZQCTableViewCellClass declared = ZQCTableViewCellClass::of<Class>(#Class);                        \
        return declared;                                                                                               \
    }                                                                                                                  \
    const ZQCTableViewCellClass& ownCellClass() const override {                                                       \
        return cellClass();                                                                                            \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    friend class ZQCTableViewCellClass;
