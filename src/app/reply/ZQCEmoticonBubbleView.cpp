/*
 * Builds the bubble's background and a centred loading spinner, and starts or stops that spinner
 * on request. create() runs setupUI() once, so the show and hide methods can rely on the spinner
 * being there.
 */
#include "app/reply/ZQCEmoticonBubbleView.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageView.h"

#include <cmath>

std::shared_ptr<ZQCEmoticonBubbleView> ZQCEmoticonBubbleView::create(const ui::Rect& frame) {
    auto bubble = std::shared_ptr<ZQCEmoticonBubbleView>(new ZQCEmoticonBubbleView(frame));
    bubble->setupUI();
    return bubble;
}

ZQCEmoticonBubbleView::ZQCEmoticonBubbleView(const ui::Rect& frame) : ui::View(frame) {
}

void ZQCEmoticonBubbleView::setupUI() {
    backgroundImageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("bg_expression_bubble"));
    backgroundImageView_->setFrame({0, 0, bounds().width(), bounds().height()});
    addSubview(backgroundImageView_);
    // Keeps the background under whatever an owner adds to the bubble.
    sendSubviewToBack(backgroundImageView_);
    previewImageView_ = ui::ImageView::create(ui::Rect{10, 5, 90, 90});
    loadingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::White);
    loadingIndicator_->setHidesWhenStopped(true);
    loadingIndicator_->setFrame({0, 0, 40, 40});
    // With all four margins flexible, the spinner stays centred when the bubble is resized.
    loadingIndicator_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin |
                                           ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin |
                                           ui::Autoresizing::FlexibleBottomMargin);
    addSubview(loadingIndicator_);
    // Rounding down keeps the centre on whole points: a width of 105 gives 52, not 52.5.
    loadingIndicator_->setCenter({std::floor(frame().width() / 2), std::floor(frame().height() / 2)});
}

void ZQCEmoticonBubbleView::showLoadingIndicator() {
    // A preview added after setupUI() would otherwise cover the spinner.
    bringSubviewToFront(loadingIndicator_);
    SafeAnimation::safeStartAnimating(*loadingIndicator_);
}

void ZQCEmoticonBubbleView::hideLoadingIndicator() {
    SafeAnimation::safeStopAnimating(*loadingIndicator_);
}
