#pragma once

#include "platform/ui/controls/Control.h"

#include <memory>

namespace ui {

class Label;
enum class TableViewCellEditingStyle;

// The round minus (delete) or plus (insert) button at the left of a row
// being edited. Its own type so that callers can find it among a cell's
// views.
class TableViewCellEditControl : public Control {
public:
    // The round mark, centred in the control.
    static constexpr double kMarkDiameter = 22;

    static std::shared_ptr<TableViewCellEditControl> create(TableViewCellEditingStyle style);

    TableViewCellEditingStyle editingStyle() const { return style_; }
    void setEditingStyle(TableViewCellEditingStyle style);
    // The round mark and the sign on it.
    const std::shared_ptr<View>& markView() const { return mark_; }
    const std::shared_ptr<Label>& signLabel() const { return sign_; }

    void layoutSubviews() override;

protected:
    explicit TableViewCellEditControl(TableViewCellEditingStyle style);

private:
    void build();
    void showStyle();

    TableViewCellEditingStyle style_;
    std::shared_ptr<View> mark_;
    std::shared_ptr<Label> sign_;
};

} // namespace ui
