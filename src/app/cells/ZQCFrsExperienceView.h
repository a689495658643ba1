#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {
class Image;
class ImageView;
class Label;
} // namespace ui

// The bubble over the user's level in the forum header: "经验值: ", the
// current experience in red and, while it is below the next level's,
// "/" and that experience, centred on the bubble picture, which stretches
// when the text is wider. Main thread.
class ZQCFrsExperienceView : public ui::View {
public:
    static constexpr double kFontSize = 12;
    // The labels are centred in the bubble's top part, above its tail.
    static constexpr double kTextBandHeight = 40;

    static std::shared_ptr<ZQCFrsExperienceView> create(const ui::Rect& frame = {});
    static std::shared_ptr<ZQCFrsExperienceView> createWithBgImage(std::shared_ptr<const ui::Image> background,
                                                                   const std::string& currentValue,
                                                                   const std::string& upValue);

    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::Label>& expLabel() const { return expLabel_; }
    const std::shared_ptr<ui::Label>& currentValueLabel() const { return currentValueLabel_; }
    const std::shared_ptr<ui::Label>& totoalValueLabel() const { return totoalValueLabel_; }

protected:
    using ui::View::View;

private:
    void build(std::shared_ptr<const ui::Image> background, const std::string& currentValue,
               const std::string& upValue);

    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Label> expLabel_;
    std::shared_ptr<ui::Label> currentValueLabel_;
    std::shared_ptr<ui::Label> totoalValueLabel_;
};
