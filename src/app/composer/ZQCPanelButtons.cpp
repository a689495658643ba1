/*
 * Builds the picture-and-caption buttons of the panels from a Look, and the marker dot that goes
 * on them. The caller adds the returned views to its own and places the dot.
 */
#include "app/composer/ZQCPanelButtons.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace ZQCPanelButtons {

namespace {

// The outer 10 units on each side keep their size when the background is stretched, so its corners
// are not distorted at any button size.
constexpr ui::EdgeInsets kCaps{10, 10, 10, 10};

// Gives null when the skin has no such picture, and the button then gets no background for that
// state.
std::shared_ptr<const ui::Image> stretched(const char* key) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage(kCaps) : nullptr;
}

} // namespace

std::shared_ptr<ui::Button> make(const Look& look, std::function<void()> action) {
    auto button = ui::Button::create(ui::ButtonType::Custom, look.frame);
    button->setBackgroundImage(stretched("bg_pb_add_n"), ui::ControlState::Normal);
    button->setBackgroundImage(stretched("bg_pb_add_s"), ui::ControlState::Highlighted);
    auto icon = ui::ImageView::create(look.iconFrame);
    icon->setImage(ZQCSkinImage::imageForKey(look.icon));
    button->addSubview(icon);
    auto caption = ui::Label::create(look.captionFrame);
    caption->setFont(ui::Font::systemFont(11));
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setBackgroundColor(ui::Color::clear());
    caption->setTextColor(ZQCResColor::contColorForKey(look.captionColorKey));
    caption->setText(look.caption);
    button->addSubview(caption);
    // The handler owns the action, and with it whatever the action captured. The action must hold
    // a function, as it is called without a check.
    button->addTarget([action = std::move(action)](ui::Control&, const ui::Event&) { action(); },
                      ui::ControlEvent::TouchUpInside);
    return button;
}

std::shared_ptr<ui::ImageView> makeDot() {
    auto image = ZQCSkinImage::imageForKey("icon_maintab_prompt_new");
    // Without a skin picture the dot still gets a size of 11 by 12, so owners can position it by
    // its frame.
    const auto size = image ? image->size() : ui::Size{11, 12};
    auto dot = ui::ImageView::create(ui::Rect{0, 0, size.width, size.height});
    dot->setImage(image);
    dot->setHidden(true);
    return dot;
}

} // namespace ZQCPanelButtons
