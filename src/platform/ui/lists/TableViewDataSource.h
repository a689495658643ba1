#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableView;

// Supplies a table's rows. Every default is the platform's answer for a data
// source that does not implement the operation; where the table behaves
// differently when an operation is missing, an answers…() query says whether
// it is there.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual long numberOfSections(TableView& /*tableView*/) { return 1; }
    virtual long numberOfRows(TableView& tableView, long section) = 0;
    // Usually a cell from tableView.dequeueReusableCell(), else a new one.
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, const IndexPath& indexPath) = 0;

    // None means no title (an empty title is still a title).
    virtual std::optional<std::string> titleForHeader(TableView& /*tableView*/, long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooter(TableView& /*tableView*/, long /*section*/) {
        return std::nullopt;
    }
    // The index beside the table; empty for none.
    virtual std::vector<std::string> sectionIndexTitles(TableView& /*tableView*/) { return {}; }
    virtual long sectionForSectionIndexTitle(TableView& /*tableView*/, const std::string& /*title*/, long index) {
        return index;
    }

    virtual bool canEditRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) { return true; }
    // Rows can be deleted by a swipe only when this is answered.
    virtual bool answersCommitEditingStyle() const { return false; }
    virtual void commitEditingStyle(TableView& /*tableView*/, TableViewCellEditingStyle /*style*/,
                                    const IndexPath& /*indexPath*/) {}

    // Rows show a reorder control only when this is answered.
    virtual bool answersMoveRow() const { return false; }
    virtual bool canMoveRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) { return true; }
    // The user moved a row: update the model; the table has already moved it.
    virtual void moveRow(TableView& /*tableView*/, const IndexPath& /*from*/, const IndexPath& /*to*/) {}
};

} // namespace ui
