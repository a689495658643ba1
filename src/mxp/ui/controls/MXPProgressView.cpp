#include "mxp/ui/controls/MXPProgressView.h"

#include "platform/ui/animation/ViewAnimation.h"

#include <algorithm>

std::shared_ptr<MXPProgressView> MXPProgressView::create(const ui::Rect& frame) {
    return std::shared_ptr<MXPProgressView>(new MXPProgressView(frame));
}

MXPProgressView::MXPProgressView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
}

void MXPProgressView::setBackColor(const std::optional<ui::Color>& color) {
    if (assignIfChanged(backColor_, color))
        replaceBackLayer();
}

void MXPProgressView::setBackImage(std::shared_ptr<const ui::Image> image) {
    if (assignIfChanged(backImage_, image))
        replaceBackLayer();
}

void MXPProgressView::setProgressColor(const std::optional<ui::Color>& color) {
    if (assignIfChanged(progressColor_, color))
        replaceProgressLayer();
}

void MXPProgressView::setProgressImage(std::shared_ptr<const ui::Image> image) {
    if (assignIfChanged(progressImage_, image))
        replaceProgressLayer();
}

// One view per layer shows its colour and picture together: a second view
// left in place would cover the new look or show a stale progress.
void MXPProgressView::replaceBackLayer() {
    if (backImageView_)
        backImageView_->removeFromSuperview();
    backImageView_ = ui::ImageView::create(bounds());
    backImageView_->setBackgroundColor(backColor_);
    backImageView_->setImage(backImage_);
    addSubview(backImageView_);
    sendSubviewToBack(backImageView_);
}

void MXPProgressView::replaceProgressLayer() {
    if (progressImageView_)
        progressImageView_->removeFromSuperview();
    progressImageView_ = ui::ImageView::create(ui::Rect(indentation_, 0, 0, bounds().height()));
    progressImageView_->setBackgroundColor(progressColor_);
    progressImageView_->setImage(progressImage_);
    addSubview(progressImageView_);
}

ui::Rect MXPProgressView::progressFrame() const {
    return ui::Rect(indentation_, 0, progress_ * (bounds().width() - 2 * indentation_), bounds().height());
}

void MXPProgressView::setProgress(double progress, bool animated) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    if (!progressImageView_)
        return;
    if (!animated) {
        progressImageView_->setFrame(progressFrame());
        return;
    }
    ui::ViewAnimation::animate(kAnimationDuration,
                               [view = progressImageView_, frame = progressFrame()] { view->setFrame(frame); });
}

void MXPProgressView::setIndentation(double indentation) {
    if (assignIfChanged(indentation_, indentation) && progressImageView_)
        progressImageView_->setFrame(progressFrame());
}
