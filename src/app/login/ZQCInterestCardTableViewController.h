/*
 * A table controller whose card kind steers both its layout and the marks on its forums, and whose
 * total is moved by callbacks from its rows. Callers set the kind first, then pass the forums, and
 * read the total later.
 */
#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include <cstdint>
#include "platform/base/Value.h"

#include <memory>

// The forum list of an interest card (ranking or forum list). It counts the
// likes its rows make.
class ZQCInterestCardTableViewController final : public ZQCTableViewController {
public:
    static std::shared_ptr<ZQCInterestCardTableViewController> create();

    int64_t cardType() const { return cardType_; }
    void setCardType(int64_t cardType) { cardType_ = cardType; }
    int32_t followingForumCount() const { return followingForumCount_; }

    void setDataSourceArray(const std::shared_ptr<base::Array>& forums);

    void createDataSource() override;
    void viewDidLoad() override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;

protected:
    // Lets the base's create template reach the protected constructor.
    friend class ZQCTableViewController;
    explicit ZQCInterestCardTableViewController(ui::TableViewStyle style) : ZQCTableViewController(style) {}

private:
    int64_t cardType_ = 0;
    // Goes back to 0 in viewDidLoad, so it covers the values reported since then.
    int32_t followingForumCount_ = 0;
};
