#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <array>
#include <memory>

class ZQCEmojiViewCellIconView;

// A row of the pack grid: four 55-point emoticons, the slots past the row's
// entries left empty (also when the cell showed a full row before).
class ZQCEmojiViewCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCEmojiViewCell)

public:
    static constexpr double kRowHeight = 70;
    static constexpr double kIconSide = 55;
    static constexpr double kIconTop = 10;

    // The gap before and between the icons in a window `width` wide.
    static double iconGap(double width);
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorNone; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    // Selects or clears the icon of `column` (0 to 3).
    void setEmoticonSelected(bool selected, long column);
    const std::array<std::shared_ptr<ZQCEmojiViewCellIconView>, 4>& icons() const { return icons_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::array<std::shared_ptr<ZQCEmojiViewCellIconView>, 4> icons_;
};
