#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The invitation to find forums, shown while the user likes none: a
// picture, a line of text and a button to which callers attach their action.
class ZQCFavoriteFormViewGuideButton : public ui::View {
public:
    static constexpr const char* kText = "亲，你还没有关注任何吧哦！";
    static constexpr const char* kButtonTitle = "寻找更多感兴趣的吧";
    static constexpr double kPictureSide = 230;
    static constexpr double kButtonHeight = 40;

    static std::shared_ptr<ZQCFavoriteFormViewGuideButton> create(const ui::Rect& frame);

    // Builds the views once and places them across the screen's width.
    void layoutUI();
    // Text colours from the current skin, also after a skin change.
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& exploreImageView() const { return exploreImageView_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::Button>& exploreButton() const { return exploreButton_; }

protected:
    explicit ZQCFavoriteFormViewGuideButton(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::shared_ptr<ui::ImageView> exploreImageView_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::Button> exploreButton_;
};
