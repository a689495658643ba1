#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include "platform/ui/view/Geometry.h"

// The row of the settings tables: an arrow as accessory unless the row has
// its own, and hooks for its backgrounds, which the base leaves alone.
class ZQCBaseSettingCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCBaseSettingCell)

public:
    // Puts "icon_arrow" as accessory when there is none, then shows it.
    void setupAccessoryView();
    virtual void setupBackgroundView(const ui::IndexPath&) {}
    virtual void setupSelectedBackgroundView(const ui::IndexPath&) {}

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
};
