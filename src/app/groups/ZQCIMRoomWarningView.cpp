/*
 * Builds a bubble from a background picture, a countdown label and a fixed tip, and fades it in
 * over a host view and out again. The factories add the subviews right after construction, so both
 * labels exist before a caller can change the count. No timer runs here: each new number has to
 * come in through updateCountingdown.
 */
#include "app/groups/ZQCIMRoomWarningView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <string>

std::shared_ptr<ZQCIMRoomWarningView> ZQCIMRoomWarningView::create() {
    return create({0, 0, kWidth, kHeight});
}

std::shared_ptr<ZQCIMRoomWarningView> ZQCIMRoomWarningView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCIMRoomWarningView>(new ZQCIMRoomWarningView(frame));
    view->buildSubviews();
    return view;
}

void ZQCIMRoomWarningView::buildSubviews() {
    bgImageView_ = ui::ImageView::create(bounds());
    bgImageView_->setImage(MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_chat_prompt"),
                                                                         ui::EdgeInsets{12, 12, 12, 12}));
    addSubview(bgImageView_);
    countdownLabel_ = ui::Label::create({10, 0, 35, 60});
    countdownLabel_->setBackgroundColor(ui::Color::clear());
    countdownLabel_->setFont(ui::Font::systemFont(21));
    countdownLabel_->setTextColor(ui::Color::hex(0xFF6444));
    // Two digits and the seconds sign fill the space: shrink, never cut.
    countdownLabel_->setAdjustsFontSizeToFitWidth(true);
    addSubview(countdownLabel_);
    // Needs countdownLabel_, so it follows its creation. The 30 matches the number written into
    // the tip below, which stays the same while the count changes.
    updateCountingdown(30);
    tipLabel_ = ui::Label::create({50, 0, 200, 60});
    tipLabel_->setBackgroundColor(ui::Color::clear());
    tipLabel_->setNumberOfLines(0);
    tipLabel_->setFont(ui::Font::systemFont(12));
    tipLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    tipLabel_->setText("你已经好久没说话了，请在30秒之内发言，否则会被自动移出本聊天群体");
    addSubview(tipLabel_);
}

void ZQCIMRoomWarningView::updateCountingdown(int seconds) {
    countdownLabel_->setText(std::to_string(seconds) + "\"");
}

void ZQCIMRoomWarningView::showInView(const std::shared_ptr<ui::View>& view) {
    if (!view)
        return;
    const auto area = view->bounds();
    // In a host of 320 by 480 the centre is (160, 140), so a bubble 60 high covers 110 to 170. A
    // host less than 260 high puts its top edge above the host's.
    setCenter({area.size.width / 2, area.size.height / 2 - 100});
    // Transparent before it is added, so that it does not flash at full strength before the fade.
    setAlpha(0);
    view->addSubview(base::sharedFrom(*this));
    ui::ViewAnimation::animate(0.15, [this] { setAlpha(1); });
}

void ZQCIMRoomWarningView::dismiss() {
    // The completion holds the bubble weakly and does nothing if it has gone by the end of the
    // fade.
    std::weak_ptr<ZQCIMRoomWarningView> weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(
        0.15, [this] { setAlpha(0); },
        [weak](bool) {
            if (auto self = weak.lock())
                self->removeFromSuperview();
        });
}
