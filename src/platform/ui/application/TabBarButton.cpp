/*
 * Draws one tab from subviews that are built once and refilled by each show(). Since text and
 * picture affect the sizes, show() also asks for a new layout. Layout works upwards from the
 * title, gives the picture the space left over, and places the badge independently of both.
 */
#include "platform/ui/application/TabBarButton.h"

#include "platform/ui/application/TabBarItem.h"

#include <algorithm>

namespace ui {

namespace {

constexpr Color kSelectedColor = Color::rgb255(0, 122, 255);
constexpr Color kTitleColor = Color::rgb255(146, 146, 146);
constexpr Color kBadgeColor = Color::rgb255(255, 59, 48);

} // namespace

std::shared_ptr<TabBarButton> TabBarButton::create() {
    std::shared_ptr<TabBarButton> button(new TabBarButton);
    button->build();
    return button;
}

TabBarButton::TabBarButton() : Control({}) {
}

void TabBarButton::build() {
    imageView_ = ImageView::create();
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::systemFont(kTitleFontSize));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    badgeView_ = View::create();
    badgeView_->setBackgroundColor(kBadgeColor);
    // Half the height rounds the ends fully, so a badge at its minimum width of 18 is a circle.
    badgeView_->layer().setCornerRadius(kBadgeHeight / 2);
    // Touches on the badge are the tab's.
    badgeView_->setUserInteractionEnabled(false);
    badgeView_->setHidden(true);
    badgeLabel_ = Label::create();
    badgeLabel_->setFont(Font::systemFont(kBadgeFontSize));
    badgeLabel_->setTextColor(Color::opaqueWhite());
    badgeLabel_->setTextAlignment(TextAlignment::Center);
    badgeView_->addSubview(badgeLabel_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    addSubview(badgeView_);
}

void TabBarButton::show(const TabBarItem& item, bool selected) {
    setEnabled(item.isEnabled());
    setSelected(selected);
    imageView_->setImage(selected ? item.selectedImage() : item.image());
    titleLabel_->setText(item.title());
    titleLabel_->setTextColor(selected ? kSelectedColor : kTitleColor);
    // Only a missing value hides the badge; an empty string still shows it, as a bare circle.
    badgeView_->setHidden(!item.badgeValue());
    badgeLabel_->setText(item.badgeValue().value_or(std::string()));
    setNeedsLayout();
}

void TabBarButton::layoutSubviews() {
    const double width = bounds().width();
    const double height = bounds().height();
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({});
    title.width = std::min(title.width, width);
    // In a height of 49, a title 12 tall starts at 34, and a picture 25 tall then sits at 4.5.
    // Without a title the picture is centred in the full height.
    double titleTop = title.height > 0 ? height - kTitleBottomMargin - title.height : height;
    titleLabel_->setFrame(Rect((width - title.width) / 2, titleTop, title.width, title.height));

    Size image = imageView_->image() ? imageView_->sizeThatFits({}) : Size{};
    // A button too short for its title makes titleTop negative; the picture's height then becomes
    // 0.
    image.height = std::min(image.height, std::max(titleTop, 0.0));
    imageView_->setFrame(Rect((width - image.width) / 2, (titleTop - image.height) / 2, image.width, image.height));

    Size text = badgeLabel_->text().empty() ? Size{} : badgeLabel_->sizeThatFits({});
    // Text 7 wide would need 17, so the minimum of 18 applies; text 20 wide gives 30.
    double badgeWidth = std::max(text.width + 2 * kBadgePadding, kBadgeHeight);
    // In a tab 64 wide the badge starts at 38, but one 30 wide is pulled back to 34 to end at the
    // right edge.
    double badgeX = std::min(width / 2 + kBadgeOffset, width - badgeWidth);
    badgeView_->setFrame(Rect(badgeX, kBadgeTop, badgeWidth, kBadgeHeight));
    badgeLabel_->setFrame(
        Rect((badgeWidth - text.width) / 2, (kBadgeHeight - text.height) / 2, text.width, text.height));
}

} // namespace ui
