#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class ZQCImageView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The activity's title with its publisher, the "群主" tag for the viewer's
// own activity and "(活动已结束)" once it ended.
class ZQCGActivitiesTitleCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCGActivitiesTitleCell)

public:
    static constexpr double kRowHeightWithoutTitle = 65;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object* object);
    // The title's height in bold 18 pt within 236 x 100, wrapping anywhere.
    static double titleHeight(const std::string& title);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    uint64_t tableViewCellSeparatorLocation() override { return 2; }

    const std::shared_ptr<ui::Label>& activitiesTitleLable() const { return activitiesTitleLable_; }
    const std::shared_ptr<ZQCImageView>& portraitImageView() const { return portraitImageView_; }
    const std::shared_ptr<ui::Label>& nameLable() const { return nameLable_; }
    const std::shared_ptr<ui::ImageView>& groupOwnerIcon() const { return groupOwnerIcon_; }
    const std::shared_ptr<ui::Label>& activitiesStatusLable() const { return activitiesStatusLable_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> activitiesTitleLable_;
    std::shared_ptr<ZQCImageView> portraitImageView_;
    std::shared_ptr<ui::Label> nameLable_;
    std::shared_ptr<ui::ImageView> groupOwnerIcon_;
    std::shared_ptr<ui::Label> activitiesStatusLable_;
};
