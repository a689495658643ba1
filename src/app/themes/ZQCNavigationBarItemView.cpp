/*
 * Lays out two equal buttons, the second starting where the first ends, each with an image view as
 * its subview.
 */
#include "app/themes/ZQCNavigationBarItemView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"

std::shared_ptr<ZQCNavigationBarItemView> ZQCNavigationBarItemView::initWithType(int32_t /*type*/) {
    auto view = std::shared_ptr<ZQCNavigationBarItemView>(new ZQCNavigationBarItemView({0, 0, kWidth, kHeight}));
    view->buildSubviews();
    return view;
}

void ZQCNavigationBarItemView::buildSubviews() {
    // In the button's own coordinates, so one rectangle serves both: 8 + 30 leaves 6 points on the
    // right, 7 + 30 leaves 7 below.
    const ui::Rect inner{8, 7, kImageSide, kImageSide};
    firstRightBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kButtonSide, kButtonSide});
    firstImage_ = ui::ImageView::create(inner);
    firstRightBtn_->addSubview(firstImage_);
    addSubview(firstRightBtn_);
    secondRightBtn_ = ui::Button::create(ui::ButtonType::Custom, {kButtonSide, 0, kButtonSide, kButtonSide});
    secondImage_ = ui::ImageView::create(inner);
    secondRightBtn_->addSubview(secondImage_);
    addSubview(secondRightBtn_);
}
