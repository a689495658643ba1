/*
 * Declares a table cell of one fixed height, made of a level label, a list of star images, a
 * member limit label and a line view. The setters take optional texts, while the getters hand back
 * plain strings. The cell owns its subviews and lends them out through read-only accessors.
 */
#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One level of the grade page: "LV<n>", its stars and its member limit.
class ZQCGroupGradeViewCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCGroupGradeViewCell)

public:
    static constexpr double kRowHeight = 45;
    static constexpr const char* kReuseIdentifier = "ZQCGroupGradeViewCellReuseIdentifier";

    // Both arguments are ignored, so a longer text never makes its row taller.
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    static std::shared_ptr<ZQCGroupGradeViewCell> create();

    void setGrade(const std::optional<std::string>& grade);
    void setMaxMemberNum(const std::optional<std::string>& maxMemberNum);
    void setAtLast(bool atLast);
    std::string grade() const;
    std::string maxMemberNum() const;
    bool atLast() const { return atLast_; }

    // A reference into the cell: copy the pointer if the label has to outlive it.
    const std::shared_ptr<ui::Label>& labelLV() const { return labelLV_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& imgStars() const { return imgStars_; }
    const std::shared_ptr<ui::Label>& labelMemberLimit() const { return labelMemberLimit_; }
    const std::shared_ptr<ui::ImageView>& bottomLine() const { return bottomLine_; }

    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorNone; }
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    // A new cell does not count as the last one until setAtLast is called.
    bool atLast_ = false;
    std::shared_ptr<ui::Label> labelLV_;
    std::vector<std::shared_ptr<ui::ImageView>> imgStars_;
    std::shared_ptr<ui::Label> labelMemberLimit_;
    std::shared_ptr<ui::ImageView> bottomLine_;
};
