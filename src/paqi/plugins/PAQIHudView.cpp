/*
 * Draws a dark rounded box with a caption and an optional picture, spinner or progress bar in the
 * middle of a view that covers its superview. build makes all the subviews once, and the setters
 * then just change their state and ask for a new layout. layoutSubviews works out the box from the
 * caption's size and from whether an accessory is visible, so the result does not depend on the
 * order of the setters. show fits the view to its superview and lays it out at once.
 */
#include "paqi/plugins/PAQIHudView.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

// The caption gets at most 280 - 2 * 16 = 248 points of width, or 248 - 37 - 10 = 201 when an
// accessory stands beside it.
constexpr double kMargin = 16;
constexpr double kAccessorySide = 37;
constexpr double kGap = 10;
constexpr double kMinWidth = 140;
constexpr double kMaxWidth = 280;
constexpr double kFontSize = 15;
constexpr double kCornerRadius = 8;
constexpr double kBarHeight = 4;

} // namespace

std::shared_ptr<PAQIHudView> PAQIHudView::create() {
    std::shared_ptr<PAQIHudView> view(new PAQIHudView());
    view->build();
    return view;
}

PAQIHudView::PAQIHudView() : ui::View(ui::Rect{}) {
}

// Must run before the setters and layoutSubviews, which use these subviews without a null check.
void PAQIHudView::build() {
    setUserInteractionEnabled(true);
    box_ = ui::View::create();
    box_->setBackgroundColor(ui::Color::white(0, 0.8));
    box_->layer().setCornerRadius(kCornerRadius);
    addSubview(box_);
    label_ = ui::Label::create();
    label_->setFont(ui::Font::boldSystemFont(kFontSize));
    label_->setTextColor(ui::Color::opaqueWhite());
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setNumberOfLines(0);
    box_->addSubview(label_);
    imageView_ = ui::ImageView::create();
    imageView_->setHidden(true);
    box_->addSubview(imageView_);
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    // A stopped spinner hides itself, so setActivity needs no separate hiding.
    indicator_->setHidesWhenStopped(true);
    box_->addSubview(indicator_);
    // The progress bar: a track and the part filled.
    track_ = ui::View::create();
    track_->setBackgroundColor(ui::Color::white(1, 0.3));
    track_->layer().setCornerRadius(kBarHeight / 2);
    track_->setHidden(true);
    box_->addSubview(track_);
    fill_ = ui::View::create();
    fill_->setBackgroundColor(ui::Color::opaqueWhite());
    fill_->layer().setCornerRadius(kBarHeight / 2);
    // The filled part lies inside the track, so hiding the track hides both, and its frame is in
    // the track's coordinates.
    track_->addSubview(fill_);
}

const std::string& PAQIHudView::caption() const {
    return label_->text();
}

void PAQIHudView::setCaption(std::string caption) {
    label_->setText(std::move(caption));
    setNeedsLayout();
}

void PAQIHudView::setImage(std::shared_ptr<const ui::Image> image) {
    // Reads the pointer before the next line moves it away; a null image hides the picture and
    // frees its slot in the layout.
    imageView_->setHidden(!image);
    imageView_->setImage(std::move(image));
    setNeedsLayout();
}

void PAQIHudView::setActivity(bool on) {
    if (on)
        indicator_->startAnimating();
    else
        indicator_->stopAnimating();
    setNeedsLayout();
}

bool PAQIHudView::showsActivity() const {
    return indicator_->isAnimating();
}

void PAQIHudView::setProgress(double progress) {
    // Values outside the range are cut: 1.2 becomes 1 and -0.5 becomes 0, so the fill never
    // outgrows its track.
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsLayout();
}

void PAQIHudView::setShowsProgress(bool shows) {
    showsProgress_ = shows;
    track_->setHidden(!shows);
    setNeedsLayout();
}

void PAQIHudView::setAccessoryPosition(int position) {
    accessoryPosition_ = position;
    setNeedsLayout();
}

void PAQIHudView::show() {
    // The frame is taken from the superview at this moment, so the HUD must be added to its view
    // before the call.
    if (auto parent = superview())
        setFrame(parent->bounds());
    setHidden(false);
    layoutIfNeeded();
}

void PAQIHudView::layoutSubviews() {
    // Picture, spinner and bar share one slot, and one of them showing is enough to reserve it.
    const bool hasAccessory = !imageView_->isHidden() || indicator_->isAnimating() || showsProgress_;
    const bool beside = accessoryPosition_ == 2;
    double textWidth = kMaxWidth - 2 * kMargin - (hasAccessory && beside ? kAccessorySide + kGap : 0);
    ui::Size text = label_->sizeThatFits(ui::Size{textWidth, 1000});
    text.width = std::min(text.width, textWidth);
    // A 60 point caption alone needs 60 + 32 = 92 and gets the minimum of 140; a 200 point one
    // gets 232. The upper limit holds because the text was already cut to textWidth: 201 + 32 + 47
    // = 280.
    double width = std::max(kMinWidth, text.width + 2 * kMargin + (hasAccessory && beside ? kAccessorySide + kGap : 0));
    // With a caption 20 high, the box is 32 + 20 + 47 = 99 high with the accessory above, 32 + 37
    // = 69 with it beside, and 52 without one.
    double height = 2 * kMargin + (beside ? std::max(text.height, hasAccessory ? kAccessorySide : 0.0)
                                          : text.height + (hasAccessory ? kAccessorySide + kGap : 0));
    box_->setFrame(ui::Rect{(bounds().size.width - width) / 2, (bounds().size.height - height) / 2, width, height});
    ui::Rect accessory = beside ? ui::Rect{kMargin, (height - kAccessorySide) / 2, kAccessorySide, kAccessorySide}
                                : ui::Rect{(width - kAccessorySide) / 2, kMargin, kAccessorySide, kAccessorySide};
    imageView_->setFrame(accessory);
    indicator_->setFrame(accessory);
    // The bar is centred in the height of the 37 point slot. Beside the caption it is as wide as
    // the slot; above it, it spans the box between the margins, 108 points in a box of 140.
    const double barY = accessory.origin.y + (kAccessorySide - kBarHeight) / 2;
    const ui::Rect bar = beside ? ui::Rect{accessory.origin.x, barY, kAccessorySide, kBarHeight}
                                : ui::Rect{kMargin, barY, width - 2 * kMargin, kBarHeight};
    track_->setFrame(bar);
    fill_->setFrame(ui::Rect{0, 0, bar.size.width * progress_, kBarHeight});
    // Beside an accessory the text starts at 16 + 37 + 10 = 63 from the left; below one, it starts
    // 63 from the top. In the other direction it is centred.
    double textX = beside && hasAccessory ? kMargin + kAccessorySide + kGap : (width - text.width) / 2;
    double textY = beside || !hasAccessory ? (height - text.height) / 2 : kMargin + kAccessorySide + kGap;
    label_->setFrame(ui::Rect{textX, textY, text.width, text.height});
}
