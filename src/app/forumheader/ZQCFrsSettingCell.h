#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>

namespace ui {
class Label;
}

// A setting row in the side panels' dark look: a title, a small message, a
// detail on the right and a bottom line. The owner may keep its delegate and
// the row's index path here; the cell does not use them.
class ZQCFrsSettingCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsSettingCell)
public:
    std::weak_ptr<void> delegate;
    std::optional<ui::IndexPath> path;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::View> bottomLine_;
    std::shared_ptr<ui::Label> detailLabel_;
};
