/*
 * Declares a table adapter and the interface it pulls its rows from. The adapter stores no places:
 * it asks for a count, then for an item by row, and hands a chosen row back as an index.
 */
#pragma once

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <cstdint>
#include <memory>

class ZQCLocationItem;

// What the place search's results table asks of the picker.
class ZQCLocationSearchControllerDelegate {
public:
    virtual ~ZQCLocationSearchControllerDelegate() = default;

    // Asked again for every count, cell, height and selection callback, so it should be cheap.
    // Values below zero are taken as zero.
    virtual int32_t searchResultTableViewCount() = 0;
    // Asked only while the count is above zero. The answer goes straight to the cell's
    // bindLocationItem(), which ignores null.
    virtual std::shared_ptr<ZQCLocationItem> getSearchTableViewItem(long row) = 0;
    virtual void didSelectedRow(long row) = 0;
};

// The place search's results table: one row per suggestion, or a single
// row that cannot be chosen when there is none.
class ZQCLocationSearchController final : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kResultRowHeight = 54;
    static constexpr double kNoResultRowHeight = 138;
    static constexpr const char* kResultIdentifier = "ZQCLocationSearchTableViewCell";
    static constexpr const char* kNoResultIdentifier = "ZQCLocationSearchNoResultTableViewCell";

    std::shared_ptr<ZQCLocationSearchControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCLocationSearchControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    int32_t resultCount() const;

    // Weak because the picker owns this controller and is also its delegate; a strong pointer
    // would keep both alive for good.
    std::weak_ptr<ZQCLocationSearchControllerDelegate> delegate_;
};
