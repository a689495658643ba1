/*
 * Draws a pill-shaped button from two discs and a middle strip, and widens it to the left to
 * reveal a title beside the icon. expand() and contract() are chains of three linear animations,
 * each stage started by the completion of the one before. isAnimating_ bars a second chain while
 * one runs, and expanded_ changes only when a chain ends. Resizing the button's frame is enough to
 * stretch the background, because the parts follow through their autoresizing masks.
 */
#include "app/widgets/ZQCExpandableButton.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCExpandableButton> ZQCExpandableButton::create(const ui::Rect& frame) {
    auto button = std::shared_ptr<ZQCExpandableButton>(new ZQCExpandableButton(frame));
    button->build();
    // Must run before the button is handed out, because the setters use the parts without testing
    // for null.
    button->setupSubviews();
    return button;
}

void ZQCExpandableButton::setupSubviews() {
    double r = bounds().size.height / 2;
    double width = bounds().size.width;
    // Each half disc is a whole disc in a holder that does not clip: the
    // strip and the other disc cover the half that shows through.
    leftPanelView_ = ui::View::create({0, 0, r, r});
    leftDisc_ = ui::View::create({0, 0, 2 * r, 2 * r});
    leftDisc_->layer().setCornerRadius(r);
    leftPanelView_->addSubview(leftDisc_);
    rightPanelView_ = ui::View::create({width - r, 0, r, r});
    // Keeps the right cap at the right edge while the strip between the caps takes up the added
    // width.
    rightPanelView_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    rightDisc_ = ui::View::create({-r, 0, 2 * r, 2 * r});
    rightDisc_->layer().setCornerRadius(r);
    rightPanelView_->addSubview(rightDisc_);
    // Overlaps each cap by half a point to hide the seams. At 100 by 40, r is 20 and the strip
    // runs from 19.5 to 80.5.
    middleView_ = ui::View::create({r - 0.5, 0, width - 2 * r + 1, 2 * r});
    middleView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    customImageView_ = ui::ImageView::create();
    customTitleLabel_ = ui::Label::create({0, 0, width, bounds().size.height});
    customTitleLabel_->setBackgroundColor(ui::Color::clear());
    customTitleLabel_->setTextColor(ui::Color::opaqueWhite());
    customTitleLabel_->setFont(ui::Font::systemFont(14));
    customTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    customTitleLabel_->setHidden(true);
    // List order is stacking order, so the icon and title lie above the coloured parts.
    // Interaction is off so that touches go to the button itself.
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             leftPanelView_, rightPanelView_, middleView_, customImageView_, customTitleLabel_}) {
        part->setUserInteractionEnabled(false);
        if (part != customTitleLabel_)
            part->setBackgroundColor(ui::Color::clear());
        addSubview(part);
    }
}

void ZQCExpandableButton::setFillColor(const ui::Color& color) {
    if (fillColor_ == color)
        return;
    fillColor_ = color;
    // The discs are coloured, not their holders, whose square corners would otherwise show.
    leftDisc_->setBackgroundColor(color);
    rightDisc_->setBackgroundColor(color);
    middleView_->setBackgroundColor(color);
}

void ZQCExpandableButton::setIconImage(std::shared_ptr<const ui::Image> image) {
    // Read before the move below empties the pointer. A null image gives a zero size.
    auto size = image ? image->size() : ui::Size{};
    customImageView_->setImage(std::move(image));
    customImageView_->setFrame({{0, 0}, size});
    // Centred in the width at the time of the call; set on a widened button, the icon would sit
    // further right and leave the title less room.
    customImageView_->setCenter({bounds().size.width / 2, bounds().size.height / 2});
}

void ZQCExpandableButton::setAutoHandleExpand(bool handle) {
    if (handle == autoHandleExpand_)
        return;
    autoHandleExpand_ = handle;
    if (handle) {
        // The returned action is kept so that switching off removes just this handler; the early
        // return above prevents adding it twice.
        autoAction_ = addTarget(base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { handleAutoExpand(); },
                                ui::ControlEvent::TouchUpInside);
    } else if (autoAction_) {
        removeAction(*autoAction_);
        autoAction_.reset();
    }
}

void ZQCExpandableButton::handleAutoExpand() {
    if (expanded_)
        contract();
    else
        expand();
}

void ZQCExpandableButton::setEnableExpandAnimation(bool enable) {
    if (enable == enableExpandAnimation_)
        return;
    enableExpandAnimation_ = enable;
    hideAnimationSubview(!enable);
}

void ZQCExpandableButton::hideAnimationSubview(bool hide) {
    for (const auto& part : {leftPanelView_, rightPanelView_, middleView_})
        part->setHidden(hide);
    customTitleLabel_->setHidden(hide);
}

ui::Rect ZQCExpandableButton::titleFrame(double width) const {
    double iconRight = customImageView_->frame().maxX();
    // The title runs from the icon to the middle of the right cap: width 200, icon edge 32 and cap
    // 20 give 200 - 32 - 10 = 158.
    return {iconRight, 0, width - iconRight - rightPanelView_->frame().size.width / 2, bounds().size.height};
}

void ZQCExpandableButton::expand(Completion completion) {
    // A refused call drops its completion without calling it.
    if (isAnimating_ || expanded_ || !enableExpandAnimation_)
        return;
    customTitleLabel_->setHidden(true);
    isAnimating_ = true;
    setUserInteractionEnabled(false);
    auto target = frame();
    // Moving left by the width gained keeps the right edge still: x 200 and width 40, expanded by
    // 100, become x 100 and width 140, both ending at 240.
    target.origin.x -= expandWidth_;
    target.size.width += expandWidth_;
    // Weak, so a running animation does not keep the button alive. If it goes away, the chain
    // stops and the completion is not called.
    std::weak_ptr<ZQCExpandableButton> weak = base::sharedFrom(*this);
    const double d = expandDuration_;
    constexpr auto kLinear = ui::AnimationOption::CurveLinear;
    // The stages take 0.7, 0.4 and 0.2 of the duration, 1.3 times expandDuration_ in total.
    ui::ViewAnimation::animate(d * 0.7, 0, kLinear, [weak, target] {
        if (auto self = weak.lock())
            self->setFrame(target);
    }, [weak, d, completion](bool) {
        auto self = weak.lock();
        if (!self)
            return;
        auto& title = self->customTitleLabel_;
        title->setHidden(false);
        // A frame is only meaningful under the identity transform, and an earlier contract()
        // leaves the title scaled to 0.1.
        title->setTransform(ui::AffineTransform::identity());
        title->setFrame(self->titleFrame(self->bounds().size.width));
        title->setTransform(ui::AffineTransform::scale(0.1, 0.1));
        ui::ViewAnimation::animate(d * 0.4, 0, kLinear, [title] {
            // Overshoots to 1.2 before settling at 1, which gives the title a small bounce.
            title->setTransform(ui::AffineTransform::scale(1.2, 1.2));
        }, [weak, d, completion, title](bool) {
            ui::ViewAnimation::animate(d * 0.2, 0, kLinear, [title] {
                title->setTransform(ui::AffineTransform::identity());
            }, [weak, completion](bool finished) {
                auto self = weak.lock();
                if (!self)
                    return;
                self->isAnimating_ = false;
                self->setUserInteractionEnabled(true);
                // All state is settled before the completion runs, so it may call contract()
                // directly.
                self->expanded_ = true;
                if (completion)
                    completion(finished);
            });
        });
    });
}

void ZQCExpandableButton::contract(Completion completion) {
    if (isAnimating_ || !expanded_ || !enableExpandAnimation_)
        return;
    isAnimating_ = true;
    setUserInteractionEnabled(false);
    auto target = frame();
    target.origin.x += expandWidth_;
    target.size.width -= expandWidth_;
    auto title = customTitleLabel_;
    title->setTransform(ui::AffineTransform::identity());
    // Laid out anew, in case the icon or the width changed since expanding.
    title->setFrame(titleFrame(bounds().size.width));
    std::weak_ptr<ZQCExpandableButton> weak = base::sharedFrom(*this);
    const double d = expandDuration_;
    constexpr auto kLinear = ui::AnimationOption::CurveLinear;
    // Runs in the reverse order, title first and width last, with stages of 0.1, 0.2 and 0.7 that
    // add up to expandDuration_.
    ui::ViewAnimation::animate(d * 0.1, 0, kLinear, [title] {
        title->setTransform(ui::AffineTransform::scale(1.2, 1.2));
    }, [weak, d, completion, title, target](bool) {
        ui::ViewAnimation::animate(d * 0.2, 0, kLinear, [title] {
            title->setTransform(ui::AffineTransform::scale(0.1, 0.1));
        }, [weak, d, completion, title, target](bool) {
            // Hidden before the button narrows, as its frame was laid out for the full width.
            title->setHidden(true);
            ui::ViewAnimation::animate(d * 0.7, 0, kLinear, [weak, target] {
                if (auto self = weak.lock())
                    self->setFrame(target);
            }, [weak, completion](bool finished) {
                auto self = weak.lock();
                if (!self)
                    return;
                self->isAnimating_ = false;
                self->setUserInteractionEnabled(true);
                self->expanded_ = false;
                if (completion)
                    completion(finished);
            });
        });
    });
}
