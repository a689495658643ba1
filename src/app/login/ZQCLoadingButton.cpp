/*
 * Builds a button with a spinner placed for its loading title. That title is only measured here:
 * whoever starts the animation also sets the title, and puts the old one back after stopping it.
 */
#include "app/login/ZQCLoadingButton.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/TextEngine.h"

#include <cstdio>
#include <vector>

namespace {

constexpr double kLoadingSpinnerSize = 12;
constexpr double kLoadingSpinnerTop = 16;
constexpr double kLoadingSpinnerGap = 20;
constexpr int kLoadingSpinnerFrames = 12;

} // namespace

std::shared_ptr<ZQCLoadingButton> ZQCLoadingButton::create(const ui::Rect& frame, const std::string& loadingTitle) {
    auto button = std::shared_ptr<ZQCLoadingButton>(new ZQCLoadingButton(frame));
    button->build();
    button->setBackgroundImage(ZQCSkinImage::imageForKey("Pass_btn_normal.png"), ui::ControlState::Normal);
    button->setBackgroundImage(ZQCSkinImage::imageForKey("Pass_btn_pressed.png"), ui::ControlState::Highlighted);
    button->setBackgroundImage(ZQCSkinImage::imageForKey("Pass_btn_disabled.png"), ui::ControlState::Disabled);
    const auto font = ui::Font::boldSystemFont(16);
    button->titleLabel()->setFont(font);
    button->setTitleColor(ui::Color::opaqueWhite());

    // Centred, the loading title leaves the spinner room on its left.
    const double titleWidth = ui::TextEngine::current()->sizeOfText(loadingTitle, font).width;
    // With a frame 304 wide and a title 80 wide, x is 96: the spinner ends at 108 and the centred
    // title begins at 112.
    const double x = (frame.width() - titleWidth - kLoadingSpinnerSize - kLoadingSpinnerGap) / 2;
    button->loadingImageView_ =
        ui::ImageView::create(ui::Rect(x, kLoadingSpinnerTop, kLoadingSpinnerSize, kLoadingSpinnerSize));
    std::vector<std::shared_ptr<const ui::Image>> frames;
    for (int i = 1; i <= kLoadingSpinnerFrames; ++i) {
        char key[24];
        // The number is padded to three digits, from "loading_001.png" to "loading_012.png", which
        // fits the buffer with its closing zero.
        std::snprintf(key, sizeof key, "loading_%03d.png", i);
        frames.push_back(ZQCSkinImage::imageForKey(key));
    }
    button->loadingImageView_->setAnimationImages(std::move(frames));
    // Twelve frames in four seconds leave each one on screen for a third of a second.
    button->loadingImageView_->setAnimationDuration(kLoadingDuration);
    // Zero means no limit: the spinner turns until stopLoadingAnimation.
    button->loadingImageView_->setAnimationRepeatCount(0);
    button->addSubview(button->loadingImageView_);
    return button;
}

void ZQCLoadingButton::startLoadingAnimation() {
    loadingImageView_->startAnimating();
}

void ZQCLoadingButton::stopLoadingAnimation() {
    loadingImageView_->stopAnimating();
}
