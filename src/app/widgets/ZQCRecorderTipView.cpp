/*
 * Shows a small text bubble that sizes itself to its title and fades in and out. shown_ holds the
 * wanted state and flips before each fade starts, so the end of an old fade can tell whether it
 * still applies. A timed hide waits on the main run loop under the key {this, "hide"}; show(),
 * hide() and a changed title each cancel it first.
 */
#include "app/widgets/ZQCRecorderTipView.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <cmath>

namespace {

ui::Rect standardFrame(double panelWidth) {
    return {std::floor((panelWidth - ZQCRecorderTipView::kWidth) / 2), 8, ZQCRecorderTipView::kWidth,
            ZQCRecorderTipView::kHeight};
}

} // namespace

std::shared_ptr<ZQCRecorderTipView> ZQCRecorderTipView::create(double panelWidth) {
    std::shared_ptr<ZQCRecorderTipView> tip(new ZQCRecorderTipView(panelWidth));
    tip->addSubview(tip->tipLabel_);
    return tip;
}

ZQCRecorderTipView::ZQCRecorderTipView(double panelWidth)
    : ui::ImageView(standardFrame(panelWidth)), panelWidth_(panelWidth) {
    setImage(ZQCSkinImage::imageForKey("bg_posts_record"));
    setContentMode(ui::ContentMode::ScaleToFill);
    setHidden(true);
    tipLabel_ = ui::Label::create({5, 0, kWidth - 8, 22});
    tipLabel_->setBackgroundColor(ui::Color::clear());
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setFont(ui::Font::systemFont(14));
    tipLabel_->setTextColor(ui::Color::opaqueWhite());
}

ZQCRecorderTipView::~ZQCRecorderTipView() {
    // Drops whatever still waits under this object's address, which is the key the run loop knows
    // it by.
    base::RunLoop::main().cancelPerforms(this);
}

void ZQCRecorderTipView::setTitle(const std::string& text) {
    // The same text returns before cancelHide(), so a pending timed hide stays. An empty text
    // always passes.
    if (text == text_ && !text_.empty())
        return;
    cancelHide();
    auto bubble = standardFrame(panelWidth_);
    ui::Rect label(5, 0, bubble.width() - 8, 22);
    const auto engine = ui::TextEngine::current();
    fontSize_ = 14;
    if (engine->sizeOfText(text, ui::Font::systemFont(14)).width > label.width()) {
        // Too wide: a smaller font in a bubble widened about its centre.
        fontSize_ = 12;
        // With 86 points for the label and a text 100 wide at size 12, grow is 14: the bubble
        // moves 12 left and becomes 118 wide, the label 110. The shift is half the added width,
        // which holds the centre.
        const double grow = engine->sizeOfText(text, ui::Font::systemFont(12)).width - label.width();
        bubble.origin.x -= grow / 2 + 5;
        bubble.size.width += grow + 10;
        label = ui::Rect(4, 2, bubble.width() - 8, 22);
    }
    setFrame(bubble);
    tipLabel_->setFrame(label);
    tipLabel_->setFont(ui::Font::systemFont(fontSize_));
    text_ = text;
    tipLabel_->setText(text);
}

void ZQCRecorderTipView::show() {
    // Comes before the shown_ test so that showing a visible bubble again also cancels its timed
    // hide.
    cancelHide();
    if (shown_)
        return;
    shown_ = true;
    setHidden(false);
    setAlpha(0);
    auto self = base::weakFrom(static_cast<ui::View&>(*this));
    ui::ViewAnimation::animate(kFadeDuration, [self] {
        if (auto view = self.lock())
            view->setAlpha(1);
    });
}

void ZQCRecorderTipView::showForTime(double seconds) {
    // Cancels the earlier hide, so the last call's time counts.
    show();
    auto weak = base::weakFrom(static_cast<ui::View&>(*this));
    base::RunLoop::main().performAfter({this, "hide"}, seconds, [weak] {
        if (auto view = std::static_pointer_cast<ZQCRecorderTipView>(weak.lock()))
            view->hide();
    });
}

void ZQCRecorderTipView::hide() {
    cancelHide();
    if (!shown_)
        return;
    shown_ = false;
    auto weak = base::weakFrom(static_cast<ui::View&>(*this));
    ui::ViewAnimation::animate(
        kFadeDuration,
        [weak] {
            if (auto view = weak.lock())
                view->setAlpha(0);
        },
        [weak](bool) {
            auto view = std::static_pointer_cast<ZQCRecorderTipView>(weak.lock());
            // A show during the fade keeps the bubble.
            if (view && !view->shown_)
                view->setHidden(true);
        });
}

void ZQCRecorderTipView::cancelHide() {
    base::RunLoop::main().cancelPerforms({this, "hide"});
}
