/*
 * Holds the tails of the list page and the sections derived from them. The owner fills or changes
 * the array, calls setupTailDataSource() and then reloads the table; neither the setter nor the
 * mutable accessor rebuilds the sections.
 */
#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include <memory>
#include <vector>

class ZQCTailItem;

// The tail list page's rows: one section per tail, then, while at most two
// tails exist, a section for the add row.
class ZQCTailListDataSource : public ZQCTableViewDataSource {
public:
    // Governs both the add row here and the page's footer with the number of tails left.
    static constexpr size_t kMaxTails = 3;
    static constexpr const char* kAddRowIdentifier = "ZQCTailAddCell";

    static std::shared_ptr<ZQCTailListDataSource> create() { return std::make_shared<ZQCTailListDataSource>(); }

    // Gives direct access to the stored array, so that the page can add or erase a tail in place.
    std::vector<std::shared_ptr<ZQCTailItem>>& tailArray() { return tailArray_; }
    const std::vector<std::shared_ptr<ZQCTailItem>>& tailArray() const { return tailArray_; }
    void setTailArray(std::vector<std::shared_ptr<ZQCTailItem>> tails) { tailArray_ = std::move(tails); }

    void setupTailDataSource();
    bool isAddRowSection(long section) const;

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool canMoveRow(ui::TableView&, const ui::IndexPath&) override { return false; }
    // Names the commit of a row edit as the one operation answered here; selection, headers and
    // footers are named by the page.
    ZQCTableOperations answeredOperations() const override { return ZQCTableOperationCommitEditingStyleForObject; }

private:
    std::vector<std::shared_ptr<ZQCTailItem>> tailArray_;
};
