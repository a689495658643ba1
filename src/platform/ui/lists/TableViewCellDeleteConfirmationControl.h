#pragma once

#include "platform/ui/controls/Control.h"

#include <memory>
#include <string>

namespace ui {

class Label;

// The red button at the right of a row that deletes it, titled by the
// table's delegate. Its own type so that callers can find it among a cell's
// views.
class TableViewCellDeleteConfirmationControl : public Control {
public:
    static constexpr double kMinimumWidth = 82;
    // Between the title and each end.
    static constexpr double kTitlePadding = 15;
    static constexpr double kTitleFontSize = 15;

    static std::shared_ptr<TableViewCellDeleteConfirmationControl> create(const std::string& title);

    const std::shared_ptr<Label>& titleLabel() const { return title_; }

    // As wide as the title and its padding, kMinimumWidth at least.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

protected:
    TableViewCellDeleteConfirmationControl();

private:
    std::shared_ptr<Label> title_;
};

} // namespace ui
