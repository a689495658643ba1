#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
} // namespace ui

// The place line of a post: a pin and the place's name as a button. Icon
// type 1 shows the name in the link colour and runs the block when tapped;
// 0 in the content colour; -1 shows no pin and grey text, as the thread
// rows put it after the post time. Main thread.
class ZQCLBSLocationView : public ui::View {
public:
    static constexpr double kHeight = 15;
    static constexpr double kTitleFontSize = 12;
    static constexpr double kPinGap = 5;

    static std::shared_ptr<ZQCLBSLocationView> create(const ui::Rect& frame = {});

    // 15 for every icon type.
    static double calHeight(int64_t iconType);
    double calHeight() const { return calHeight(iconType_); }

    int64_t iconType() const { return iconType_; }
    void setLocationViewBlock(std::function<void()> block) { locationViewBlock_ = std::move(block); }
    const std::shared_ptr<ui::ImageView>& locationIconView() const { return locationIconView_; }
    const std::shared_ptr<ui::Button>& locationButton() const { return locationButton_; }

    // Shows `text` as the place, sized to the text and cut in the middle
    // when the line is too narrow.
    void setLocationText(const std::string& text, int64_t iconType);
    void onLocationButtonPressed();

protected:
    using ui::View::View;

private:
    void layoutUI();

    int64_t iconType_ = 0;
    std::function<void()> locationViewBlock_;
    std::shared_ptr<ui::ImageView> locationIconView_;
    std::shared_ptr<ui::Button> locationButton_;
};
