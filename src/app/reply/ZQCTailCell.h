#pragma once

#include "app/cells/ZQCTableViewCell.h"
#include "app/cells/ZQCTableViewCellClass.h"

#include <memory>

class ZQCBelow7RichTextView;
namespace ui {
class ImageView;
} // namespace ui

// A tail of the tail list page, drawn in its own font and colour in a row
// of at least 75 points.
class ZQCTailCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCTailCell)
public:
    static constexpr double kMinRowHeight = 75;
    static constexpr double kAddRowHeight = 55;

    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& backImgView() const { return backImgView_; }
    const std::shared_ptr<ui::ImageView>& selectedBackImgView() const { return selectedBackImgView_; }
    const std::shared_ptr<ZQCBelow7RichTextView>& richTextView() const { return richTextView_; }

protected:
    explicit ZQCTailCell(const ZQCCellInit& init);

private:
    std::shared_ptr<ui::ImageView> backImgView_;
    std::shared_ptr<ui::ImageView> selectedBackImgView_;
    std::shared_ptr<ZQCBelow7RichTextView> richTextView_;
};
