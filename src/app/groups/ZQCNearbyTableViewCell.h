#pragma once

#include "app/groups/ZQCGroupListBaseCell.h"

#include <memory>
#include <optional>
#include <string>

class ZQCNearbyGroupItem;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A group near the searched position: the base row with the distance at the
// right and a badge for a group whose owner is marked, a new group or a
// recently active one, in that order of precedence.
class ZQCNearbyTableViewCell final : public ZQCGroupListBaseCell {
    ZQC_TABLE_VIEW_CELL(ZQCNearbyTableViewCell)

public:
    // "<100m" to "<900m" by whole hundreds, "<1km" from 900 m, else "%1.1fkm".
    static std::string getDistanceStr(double metres);
    // The badge picture of the group, or nothing.
    static std::optional<std::string> badgeImageKey(const ZQCNearbyGroupItem& group);

    ~ZQCNearbyTableViewCell() override;
    // Binds a ZQCNearbyTableViewItem; ignores anything else.
    void setObject(const std::shared_ptr<base::Object>& object) override;

    const std::shared_ptr<ui::Label>& distanceLabel() const { return distanceLabel_; }
    const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }
    // The key of the badge shown; nothing while it is hidden.
    const std::optional<std::string>& badgeKey() const { return badgeKey_; }

protected:
    using ZQCGroupListBaseCell::ZQCGroupListBaseCell;
    void initView() override;

private:
    std::shared_ptr<ui::Label> distanceLabel_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::optional<std::string> badgeKey_;
    // The distance label's place on the name's line.
    double distanceTop_ = 0;
};
