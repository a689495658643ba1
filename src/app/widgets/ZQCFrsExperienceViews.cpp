/*
 * Provides two self-sizing rows for a sign-in result, one with a bar and the gain, the other with
 * the experience as numbers, and the reader that turns a result's entries into whole numbers. Each
 * row makes its labels once at creation, with colours taken from the skin at that moment. New data
 * changes the texts, fits the labels to them and lays them out from left to right. Both rows then
 * resize themselves but keep their origin, so an owner's placement survives an update.
 */
#include "app/widgets/ZQCFrsExperienceViews.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <string>

namespace {

std::shared_ptr<ui::Label> experienceLabel(const ui::Color& color) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::boldSystemFont(12));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

// A missing entry gives 0, so callers cannot tell it from a real 0 and have to handle 0
// themselves, as bindData does for the next level's mark.
int64_t ZQCFrsToastInteger(const std::shared_ptr<base::Dictionary>& data, const char* key) {
    auto text = MXPExtension::stringAtPath(data, key);
    return text ? base::longLongValue(*text) : 0;
}

std::shared_ptr<ZQCFrsExperienceProgressView> ZQCFrsExperienceProgressView::create() {
    auto view = std::shared_ptr<ZQCFrsExperienceProgressView>(new ZQCFrsExperienceProgressView());
    view->build();
    return view;
}

void ZQCFrsExperienceProgressView::build() {
    setUserInteractionEnabled(false);
    prefixLabel_ = experienceLabel(ZQCResColor::contColorForKey("D"));
    prefixLabel_->setText("经验");
    trackView_ = ui::ImageView::create();
    if (auto track = ZQCSkinImage::imageForKey("bg_tips_sign"))
        trackView_->setImage(track->resizableImage({0, 5, 0, 5}));
    fillView_ = ui::ImageView::create();
    if (auto fill = ZQCSkinImage::imageForKey("icon_tips_sign"))
        fillView_->setImage(fill->resizableImage({0, 2, 0, 2}));
    gainLabel_ = experienceLabel(ZQCResColor::linkTipColorForKey("D"));
    addSubview(prefixLabel_);
    addSubview(trackView_);
    // The fill is a child of the track, so its frame is relative to the track and it moves along
    // with it.
    trackView_->addSubview(fillView_);
    addSubview(gainLabel_);
}

// Anything but a dictionary returns before the first change, leaving the row as it was last bound.
void ZQCFrsExperienceProgressView::bindData(const base::Value& data) {
    if (!data.isDictionary())
        return;
    auto info = data.dictionary();
    int64_t score = ZQCFrsToastInteger(info, "score");
    // The score in "cur_score" does not yet include the gain: 98 before and 5 gained make 103
    // reached.
    int64_t reached = score + ZQCFrsToastInteger(info, "cur_score");
    // With 103 reached and 200 needed the share is 0.515; 250 of 200 would be 1.25 and is clamped
    // to 1, which keeps the fill inside the track.
    int64_t needed = ZQCFrsToastInteger(info, "levelup_score_afterAddScore");
    // A missing or zero target would divide by zero: the bar shows full then.
    progress_ = needed > 0 ? std::clamp(static_cast<double>(reached) / static_cast<double>(needed), 0.0, 1.0) : 1;
    gainLabel_->setText("+" + std::to_string(score));

    // Both labels are fitted after the gain text is set, because the positions below are worked
    // out from their widths.
    prefixLabel_->sizeToFit();
    gainLabel_->sizeToFit();
    double height = prefixLabel_->frame().height();
    double barLeft = prefixLabel_->frame().width() + kGap;
    trackView_->setFrame({barLeft, (height - kBarHeight) / 2, kBarWidth, kBarHeight});
    // A share of 0.515 makes the fill 60 * 0.515 = 30.9 points wide.
    fillView_->setFrame({0, 0, kBarWidth * progress_, kBarHeight});
    gainLabel_->setFrame({barLeft + kBarWidth + kGap, 0, gainLabel_->frame().width(), height});
    // Only the size changes; the two gaps counted are those before and after the bar.
    auto frame = this->frame();
    setFrame({frame.x(), frame.y(), prefixLabel_->frame().width() + kBarWidth + gainLabel_->frame().width() + 2 * kGap,
              height});
}

std::shared_ptr<ZQCFrsExperienceNumberView> ZQCFrsExperienceNumberView::create() {
    auto view = std::shared_ptr<ZQCFrsExperienceNumberView>(new ZQCFrsExperienceNumberView());
    view->build();
    return view;
}

void ZQCFrsExperienceNumberView::build() {
    setUserInteractionEnabled(false);
    titleLabel_ = experienceLabel(ZQCResColor::contColorForKey("D"));
    titleLabel_->setText("经验值: ");
    currentLabel_ = experienceLabel(ZQCResColor::linkTipColorForKey("D"));
    upLabel_ = experienceLabel(ZQCResColor::contColorForKey("D"));
    addSubview(titleLabel_);
    addSubview(currentLabel_);
    addSubview(upLabel_);
}

// The mark shows only while current is strictly below upValue: 103 of 200 reads "103/200", but 200
// of 200 reads "200".
void ZQCFrsExperienceNumberView::setCurrentValue(int64_t current, int64_t upValue) {
    currentLabel_->setText(std::to_string(current));
    // Past the next level's mark only the experience itself is worth showing.
    upLabel_->setText(current < upValue ? "/" + std::to_string(upValue) : std::string());
    upLabel_->setHidden(current >= upValue);
    double x = 0;
    double height = 0;
    // Places each label where the one before ended: widths of 45, 20 and 25 give x of 0, 45 and
    // 65, and x ends at 90. The hidden mark goes through the loop too, which is why its text is
    // emptied and not just hidden.
    for (const auto& label : {titleLabel_, currentLabel_, upLabel_}) {
        label->sizeToFit();
        label->setFrame({x, 0, label->frame().width(), label->frame().height()});
        x += label->frame().width();
        height = std::max(height, label->frame().height());
    }
    auto frame = this->frame();
    // The row is as wide as its labels plus 7 points, and as high as the tallest of them.
    setFrame({frame.x(), frame.y(), x + 7, height});
}
