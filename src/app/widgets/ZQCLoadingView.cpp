/*
 * Plays a loading animation above a text whose dots change on a repeating timer. The view is built
 * hidden; startAnimation shows it and restarts frames and dots together, and stopAnimation either
 * hides it or leaves a still picture. Frames and dots run separately: the image view plays the
 * frames, while timer_ drives upLabel.
 */
#include "app/widgets/ZQCLoadingView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/Timer.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kLoadingTexts[] = {"加载中.", "加载中..", "加载中..."};

} // namespace

std::shared_ptr<ZQCLoadingView> ZQCLoadingView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCLoadingView>(new ZQCLoadingView(frame));
    view->build();
    return view;
}

ZQCLoadingView::~ZQCLoadingView() {
    dropTimer();
}

void ZQCLoadingView::build() {
    setBackgroundColor(ui::Color::clear());
    imageView_ = ui::ImageView::create({0, 0, 50, 70});
    std::vector<std::shared_ptr<const ui::Image>> frames;
    for (int i = 1; i <= 7; ++i)
        frames.push_back(ZQCSkinImage::imageForKey("gif_loading" + std::to_string(i)));
    imageView_->setAnimationImages(std::move(frames));
    infoLabel_ = ui::Label::create({0, imageView_->frame().maxY() + 15, bounds().width(), 12});
    infoLabel_->setBackgroundColor(ui::Color::clear());
    infoLabel_->setTextAlignment(ui::TextAlignment::Left);
    infoLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    infoLabel_->setFont(ui::Font::systemFont(12));
    addSubview(imageView_);
    addSubview(infoLabel_);
    setHidden(true);
}

void ZQCLoadingView::startAnimation() {
    isAnimating_ = true;
    setHidden(false);
    doAnimation();
}

void ZQCLoadingView::doAnimation() {
    infoLabel_->setText(kLoadingTexts[0]);
    timerAniCount_ = 0;
    // Without this, a second start would leave the earlier timer running and the dots would
    // advance twice in each interval.
    dropTimer();
    timer_ = base::Timer::scheduled(kDotInterval, true, [weak = base::weakFrom(*this)](base::Timer&) {
        if (auto self = weak.lock())
            self->upLabel();
    });
    imageView_->setAnimationDuration(kFramesDuration);
    imageView_->setAnimationRepeatCount(0);
    imageView_->startAnimating();
}

void ZQCLoadingView::upLabel() {
    // The count starts at 0, so the first tick repeats the one-dot text set by doAnimation; the
    // index then goes 1, 2, 0 and round again.
    infoLabel_->setText(kLoadingTexts[timerAniCount_ % 3]);
    ++timerAniCount_;
}

void ZQCLoadingView::stopAnimation(const std::string& text, bool keepShown) {
    imageView_->stopAnimating();
    if (!keepShown) {
        isAnimating_ = false;
        dropTimer();
        setHidden(true);
        return;
    }
    imageView_->setImage(ZQCSkinImage::imageForKey("gif_loading4"));
    if (!text.empty())
        infoLabel_->setText(text);
}

void ZQCLoadingView::dropTimer() {
    // There is no timer before the first start or after a stop that hides, and the destructor
    // comes here in those states too.
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}
