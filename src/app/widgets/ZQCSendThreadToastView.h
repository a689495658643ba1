#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The result of a post: a tick, the headline ("发贴成功！" when the server
// sends none) and, when the server sends both, the experience line
// "<pre_msg> <color_msg>" below it. 140 × 101 points.
class ZQCSendThreadToastView : public ui::View {
public:
    static constexpr double kWidth = 140;
    static constexpr double kHeight = 101;
    // Coloured values from here up read "99999+".
    static constexpr int64_t kLargestShownValue = 100000;

    static std::shared_ptr<ZQCSendThreadToastView> create(const ui::Rect& frame);

    // "msg", "pre_msg" and "color_msg"; a value missing or not a string counts
    // as empty.
    void bindData(const base::Value& data);
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& level1Label() const { return level1Label_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ui::Label>& level2Label() const { return level2Label_; }

    void layoutSubviews() override;

protected:
    explicit ZQCSendThreadToastView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build();

    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> level1Label_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::Label> level2Label_;
    base::Value dataInfo_;
};
