#pragma once

#include "platform/ui/controls/Button.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A round icon button that stretches to the left into a pill showing a short
// title beside its icon, and shrinks back. The pill is two half discs and a
// strip between them in one colour; each change runs as chained animations
// whose lengths are shares of expandDuration().
class ZQCExpandableButton : public ui::Button {
public:
    using Completion = std::function<void(bool finished)>;

    static constexpr double kDefaultExpandDuration = 0.7f;

    static std::shared_ptr<ZQCExpandableButton> create(const ui::Rect& frame);

    bool enableExpandAnimation() const { return enableExpandAnimation_; }
    // Off hides the pill's parts.
    void setEnableExpandAnimation(bool enable);
    const std::optional<ui::Color>& fillColor() const { return fillColor_; }
    void setFillColor(const ui::Color& color);
    double expandWidth() const { return expandWidth_; }
    void setExpandWidth(double width) { expandWidth_ = width; }
    bool expanded() const { return expanded_; }
    bool isAnimating() const { return isAnimating_; }
    double expandDuration() const { return expandDuration_; }
    void setExpandDuration(double duration) { expandDuration_ = duration; }
    bool autoHandleExpand() const { return autoHandleExpand_; }
    // On, a tap toggles between expanded and contracted.
    void setAutoHandleExpand(bool handle);
    const std::shared_ptr<ui::Label>& customTitleLabel() const { return customTitleLabel_; }
    const std::shared_ptr<ui::ImageView>& customImageView() const { return customImageView_; }
    // The icon at its own size, centred.
    void setIconImage(std::shared_ptr<const ui::Image> image);

    // Ignored (the completion uncalled) while animating, in the target state
    // already, or with the animation disabled.
    void expand(Completion completion = nullptr);
    void contract(Completion completion = nullptr);
    void handleAutoExpand();

protected:
    explicit ZQCExpandableButton(const ui::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {}

private:
    void setupSubviews();
    void hideAnimationSubview(bool hide);
    ui::Rect titleFrame(double width) const;

    bool enableExpandAnimation_ = false;
    std::optional<ui::Color> fillColor_;
    double expandWidth_ = 0;
    bool expanded_ = false;
    bool autoHandleExpand_ = false;
    std::optional<ui::Control::ActionId> autoAction_;
    double expandDuration_ = kDefaultExpandDuration;
    bool isAnimating_ = false;
    std::shared_ptr<ui::View> leftPanelView_;
    std::shared_ptr<ui::View> rightPanelView_;
    std::shared_ptr<ui::View> leftDisc_;
    std::shared_ptr<ui::View> rightDisc_;
    std::shared_ptr<ui::View> middleView_;
    std::shared_ptr<ui::ImageView> customImageView_;
    std::shared_ptr<ui::Label> customTitleLabel_;
};
