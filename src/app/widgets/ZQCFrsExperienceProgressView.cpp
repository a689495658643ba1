/*
 * Draws a caption, a progress bar and the experience gained in one row. Creation makes the views
 * first and then gives the bar its skin pictures. Binding a result reads three numbers from it,
 * fetches the pictures again, sets the bar and the gain text, and finally measures both captions
 * to size the view and line up its parts. The view's origin is reset to 0, 0 on each bind, so the
 * owner places it afterwards.
 */
#include "app/widgets/ZQCFrsExperienceProgressView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCFrsToastValues.h"
#include "mxp/ui/controls/MXPProgressView.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

std::shared_ptr<ZQCFrsExperienceProgressView> ZQCFrsExperienceProgressView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCFrsExperienceProgressView> view(new ZQCFrsExperienceProgressView(frame));
    view->myInit();
    // Must follow myInit, which creates the bar that receives the pictures.
    view->setProgressImage();
    return view;
}

void ZQCFrsExperienceProgressView::myInit() {
    experiencePrefixLabel_ = ZQCFrsToastCaption(ZQCResColor::contColorForKey("D"), "经验");
    addSubview(experiencePrefixLabel_);

    progressView_ = MXPProgressView::create({0, 0, kBarWidth, kBarHeight});
    progressView_->setBackgroundColor(ui::Color::clear());
    addSubview(progressView_);

    upExperienceLabel_ = ZQCFrsToastCaption(ZQCResColor::linkTipColorForKey("D"), "0");
    addSubview(upExperienceLabel_);
}

// Either picture may be missing from the skin; the bar then keeps what it had for that part.
void ZQCFrsExperienceProgressView::setProgressImage() {
    if (auto progress = ZQCSkinImage::imageForKey("icon_tips_sign"))
        progressView_->setProgressImage(progress->resizableImage({0, 2, 0, 2}));
    if (auto back = ZQCSkinImage::imageForKey("bg_tips_sign"))
        progressView_->setBackImage(back->resizableImage({0, 5, 0, 5}));
}

void ZQCFrsExperienceProgressView::bindData(const base::Value& data) {
    auto dictionary = data.dictionary();
    if (!dictionary)
        return;
    dataInfo_ = dictionary;
    const int64_t gained = ZQCFrsToastInteger(dictionary, "score");
    const int64_t before = ZQCFrsToastInteger(dictionary, "cur_score");
    const int64_t next = ZQCFrsToastInteger(dictionary, "levelup_score_afterAddScore");

    setProgressImage();
    // A next level of 0 fills the bar for any experience and leaves it empty
    // for none, as the bar clamps what it is given.
    const double sum = static_cast<double>(gained + before);
    // The division is done in double: 5 gained on top of 103 with the next level at 200 gives 108
    // / 200 = 0.54, where whole numbers would give 0.
    const double progress = next != 0 ? sum / static_cast<double>(next) : (sum > 0 ? 1.0 : 0.0);
    progressView_->setProgress(progress, true);
    upExperienceLabel_->setText("+" + std::to_string(gained));

    auto* engine = ui::TextEngine::current().get();
    const auto prefix = engine->sizeOfText(experiencePrefixLabel_->text(), experiencePrefixLabel_->font());
    const auto gain = engine->sizeOfText(upExperienceLabel_->text(), upExperienceLabel_->font());
    // The 14 is the two kGap spaces of 7 on either side of the bar, so it has to change along with
    // kGap.
    setFrame({0, 0, gain.width + prefix.width + kBarWidth + 14, prefix.height});
    experiencePrefixLabel_->setFrame({0, 0, prefix.width, prefix.height});
    progressView_->setFrame({prefix.width + kGap, (prefix.height - kBarHeight) / 2, kBarWidth, kBarHeight});
    // Reads the bar's new frame, so the bar has to be placed first.
    upExperienceLabel_->setFrame({progressView_->frame().maxX() + kGap, 0, gain.width, gain.height});
}
