#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The forum's chat groups entry: "本吧群组" and the group count.
class ZQCFrsGroupView : public ui::View {
public:
    static constexpr long kCountTag = 60;
    static std::shared_ptr<ZQCFrsGroupView> create(const ui::Rect& frame);

    // Needs "group_count" (number or text).
    void setGroupData(const base::Value& data);
    double heightOfView() const { return 46; }
    // Skin colours and pictures.
    void restyle();

    const std::shared_ptr<ui::Button>& groupBtn() const { return groupBtn_; }
    const std::shared_ptr<ui::Label>& groupLabel() const { return groupLabel_; }

protected:
    using ui::View::View;

private:
    std::shared_ptr<ui::Button> groupBtn_;
    std::shared_ptr<ui::View> groupBtmView_;
    std::shared_ptr<ui::ImageView> groupView_;
    std::shared_ptr<ui::Label> groupLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> arrowView_;
};

// A star forum's activities, one tappable 46-point row each (icon, title,
// arrow); a tap hands the row index to the block.
class ZQCStarActivityView : public ui::View {
public:
    static constexpr double kRowHeight = 46;
    static std::shared_ptr<ZQCStarActivityView> create(const ui::Rect& frame);

    void setStarActivityBlock(std::function<void(int64_t)> block) { starActivityBlock_ = std::move(block); }
    // An array of ZQCStarActivityItem.
    void bindStarActivities(const std::shared_ptr<base::Array>& activities);
    void goToStartActivity(long index);
    int64_t heightOfView() const;
    // Skin colours and pictures of every row.
    void restyle();

    const std::vector<std::shared_ptr<ui::View>>& viewArrays() const { return viewArrays_; }

protected:
    using ui::View::View;

private:
    std::function<void(int64_t)> starActivityBlock_;
    std::shared_ptr<base::Array> starActivities_;
    std::vector<std::shared_ptr<ui::View>> viewArrays_;
};
