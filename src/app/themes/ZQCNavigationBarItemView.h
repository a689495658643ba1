#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace ui {
class Button;
class ImageView;
} // namespace ui

// Two 44-point buttons side by side for the right end of a navigation bar,
// each holding a 30-point picture; the owner sets pictures and actions.
class ZQCNavigationBarItemView : public ui::View {
public:
    static constexpr double kWidth = 88;
    static constexpr double kHeight = 44;
    static constexpr double kButtonSide = 44;
    static constexpr double kImageSide = 30;

    // The type changes nothing of the layout.
    static std::shared_ptr<ZQCNavigationBarItemView> initWithType(int32_t type);

    const std::shared_ptr<ui::Button>& firstRightBtn() const { return firstRightBtn_; }
    const std::shared_ptr<ui::Button>& secondRightBtn() const { return secondRightBtn_; }
    const std::shared_ptr<ui::ImageView>& firstImage() const { return firstImage_; }
    const std::shared_ptr<ui::ImageView>& secondImage() const { return secondImage_; }

protected:
    using ui::View::View;

private:
    void buildSubviews();

    std::shared_ptr<ui::Button> firstRightBtn_;
    std::shared_ptr<ui::Button> secondRightBtn_;
    std::shared_ptr<ui::ImageView> firstImage_;
    std::shared_ptr<ui::ImageView> secondImage_;
};
