#pragma once

#include "app/cells/ZQCTableViewCell.h"

// The base of the forum page's single-purpose rows (gift code, news, forum
// game, tickets, star activities): the skin's common background at every
// layout pass, and one bottom line inset 12 from the left.
class ZQCFrsHostCell : public ZQCTableViewCell {
public:
    static constexpr double kSeparatorInset = 12;

    uint64_t tableViewCellSeparatorLocation() override;
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override;
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
};
