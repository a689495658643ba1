/*
 * Builds a pin and a text button once, then refits the button whenever a new place is set. The
 * pin's frame decides where the button starts and how much room its title gets, so layoutUI has to
 * run before setLocationText; create sees to that. A tap travels from the button through a weak
 * reference to onLocationButtonPressed, which runs the owner's block if one is set.
 */
#include "app/cells/ZQCLBSLocationView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>

std::shared_ptr<ZQCLBSLocationView> ZQCLBSLocationView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCLBSLocationView> view(new ZQCLBSLocationView(frame));
    view->layoutUI();
    return view;
}

double ZQCLBSLocationView::calHeight(int64_t) {
    return kHeight;
}

void ZQCLBSLocationView::layoutUI() {
    const auto size = frame().size;
    auto pin = ZQCSkinImage::imageForKey("icon_frs_pin");
    // Without a skin picture the pin is 0 × 0, and the button then starts at kPinGap, 5 pt from
    // the left.
    const ui::Size pinSize = pin ? pin->size() : ui::Size{};
    locationIconView_ = ui::ImageView::create({0, (size.height - pinSize.height) / 2, pinSize.width, pinSize.height});
    locationIconView_->setImage(pin);
    addSubview(locationIconView_);

    const double left = locationIconView_->frame().maxX() + kPinGap;
    locationButton_ = ui::Button::create(ui::ButtonType::Custom, {left, 0, size.width - left, size.height});
    locationButton_->setTitleColor(ZQCResColor::linkTipColorForKey("C"));
    if (auto highlighted = ZQCSkinImage::imageForKey("btn_jb_unfold_s"))
        locationButton_->setBackgroundImage(highlighted->resizableImage({10, 10, 10, 10}),
                                            ui::ControlState::Highlighted);
    locationButton_->titleLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
    locationButton_->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateMiddle);
    // The view owns the button and the button keeps the handler, so a strong reference here would
    // form a cycle and the view would not be freed.
    std::weak_ptr<ZQCLBSLocationView> weak = std::static_pointer_cast<ZQCLBSLocationView>(sharedView());
    locationButton_->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto self = weak.lock())
                self->onLocationButtonPressed();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(locationButton_);
}

void ZQCLBSLocationView::setLocationText(const std::string& text, int64_t iconType) {
    iconType_ = iconType;
    // An earlier call with type -1 may have hidden the pin.
    locationIconView_->setHidden(false);
    if (iconType == 0)
        locationButton_->setTitleColor(ZQCResColor::contColorForKey("C"));
    else if (iconType == 1)
        locationButton_->setTitleColor(ZQCResColor::linkTipColorForKey("C"));

    const double room = std::max(0.0, frame().width() - (locationIconView_->frame().maxX() + kPinGap));
    const auto textSize =
        ui::TextEngine::current()->sizeOfText(text, ui::Font::systemFont(kTitleFontSize), {room, 0});
    auto button = locationButton_->frame();
    button.origin.x = locationIconView_->frame().maxX() + kPinGap;
    // With a 10 pt pin in a 200 pt frame the room is 185: a 60 pt text gets a button of 65, a 300
    // pt text one of 185.
    button.size.width = std::min(textSize.width + 5, room);
    locationButton_->setTitle(text);
    if (iconType == -1) {
        // The button takes over the pin's place but keeps the width reckoned with the pin in
        // front.
        button.origin.x = locationIconView_->frame().x();
        locationIconView_->setHidden(true);
        locationButton_->setTitleColor(ZQCResColor::contColorForKey("D"));
    }
    locationButton_->setFrame(button);
}

void ZQCLBSLocationView::onLocationButtonPressed() {
    if (locationViewBlock_)
        locationViewBlock_();
}
