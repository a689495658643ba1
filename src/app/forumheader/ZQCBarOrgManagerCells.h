/*
 * Declares the header, member-row and spacer cells of the list. Each pairs a fixed height with a
 * static function that grants it only to the cell's own item type, so a height can be asked for
 * without a cell instance. The views are made in setupUI and kept for the cell's life, while
 * setObject only rebinds them.
 */
#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

class ZQCBarOrgManagerCellSubView;
class ZQCBarOrgManagerDelegate;

namespace ui {
class Label;
}

// A role's header in the bar-manager list, 35 high: "%@ (%@)" with the role
// and its count, a bottom line inset 12 on both sides.
class ZQCBarOrgManagerHeaderCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCBarOrgManagerHeaderCell)
public:
    static constexpr double kRowHeight = 35;
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object* object);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    uint64_t tableViewCellSeparatorLocation() override { return 3; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 12, 0, 12}; }

    const std::shared_ptr<ui::Label>& sectionLabel() const { return sectionLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    // Null until setupUI has run; setObject writes to it without a check.
    std::shared_ptr<ui::Label> sectionLabel_;
};

// A row of two members, 70 high; a tap on a member goes to the delegate.
class ZQCBarOrgManagerCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCBarOrgManagerCell)
public:
    static constexpr double kRowHeight = 70;
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object* object);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    // Replaces any earlier delegate, so it can be called again each time the cell is shown.
    void setDelegate(std::weak_ptr<ZQCBarOrgManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    uint64_t tableViewCellSeparatorLocation() override { return 4; }

    const std::shared_ptr<ZQCBarOrgManagerCellSubView>& leftSubView() const { return leftSubView_; }
    const std::shared_ptr<ZQCBarOrgManagerCellSubView>& rightSubView() const { return rightSubView_; }
    // Takes the half that was tapped and reads the member from it at that moment, so a reused cell
    // reports the member it shows now.
    void tapSubView(const ZQCBarOrgManagerCellSubView& half);

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    // Weak, so a cell never keeps its page alive; a tap after the page has gone is dropped.
    std::weak_ptr<ZQCBarOrgManagerDelegate> delegate_;
    std::shared_ptr<ZQCBarOrgManagerCellSubView> leftSubView_;
    // Held here even while detached from the view tree, which lets a later row with two members
    // add the same view back.
    std::shared_ptr<ZQCBarOrgManagerCellSubView> rightSubView_;
};

// The 10-point spacer after a role.
class ZQCBarOrgManagerFooterCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCBarOrgManagerFooterCell)
public:
    static constexpr double kRowHeight = 10;
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object* object);
    uint64_t tableViewCellSeparatorLocation() override { return 4; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;
};
