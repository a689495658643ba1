#include "mxp/ui/controls/MXPImageView.h"

#include "platform/base/Timer.h"
#include "platform/ui/image/BitmapContext.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<MXPImageView> MXPImageView::create(const ui::Rect& frame) {
    std::shared_ptr<MXPImageView> view(new MXPImageView(frame));
    view->setUp();
    return view;
}

std::shared_ptr<MXPImageView> MXPImageView::create(std::shared_ptr<const ui::Image> image) {
    auto view = create(ui::Rect(ui::Point{}, image ? image->size() : ui::Size{}));
    view->setImage(std::move(image));
    return view;
}

MXPImageView::MXPImageView(const ui::Rect& frame) : ui::View(frame) {
}

MXPImageView::~MXPImageView() {
    if (progressTimer_)
        progressTimer_->invalidate();
}

void MXPImageView::setUp() {
    endImageView_ = ui::ImageView::create();
    endImageView_->setBackgroundColor(ui::Color::clear());
    clippingView_ = ui::View::create();
    clippingView_->setBackgroundColor(ui::Color::clear());
    clippingView_->setClipsToBounds(true);
    startImageView_ = ui::ImageView::create();
    startImageView_->setBackgroundColor(ui::Color::clear());
    addSubview(endImageView_);
    addSubview(clippingView_);
    clippingView_->addSubview(startImageView_);
}

void MXPImageView::setImage(std::shared_ptr<const ui::Image> image) {
    image_ = std::move(image);
    startImageView_->setImage(grayscaleImageForImage(image_));
    endImageView_->setImage(image_);
    setNeedsLayout();
}

void MXPImageView::setProgressNow(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsLayout();
}

void MXPImageView::setProgress(double progress, bool animated) {
    progress = std::clamp(progress, 0.0, 1.0);
    if (!animated || totalAnimationDuration_ <= kMinimumAnimatedDuration) {
        setProgressNow(progress);
        return;
    }
    targetProgress_ = progress;
    currentStep_ = 0;
    requiredSteps_ = static_cast<uint64_t>(std::fabs(progress - progress_) * totalAnimationDuration_ / kTickInterval);
    // The timer lets go of the view once it is released.
    std::weak_ptr<MXPImageView> weak = base::weakFrom(*this);
    replaceTimer(base::Timer::scheduled(kTickInterval, true, [weak](base::Timer&) {
        if (auto self = weak.lock())
            self->tick();
    }));
}

void MXPImageView::tick() {
    if (currentStep_ == requiredSteps_) {
        setProgressNow(targetProgress_);
        replaceTimer(nullptr);
        if (completionBlock_)
            completionBlock_(progress_);
        return;
    }
    double step = kTickInterval / totalAnimationDuration_;
    setProgressNow(targetProgress_ > progress_ ? progress_ + step : progress_ - step);
    ++currentStep_;
}

void MXPImageView::stopAnimation() {
    replaceTimer(nullptr);
}

void MXPImageView::replaceTimer(std::shared_ptr<base::Timer> timer) {
    if (progressTimer_)
        progressTimer_->invalidate();
    progressTimer_ = std::move(timer);
}

void MXPImageView::setDirection(int32_t direction) {
    direction_ = direction;
    setNeedsLayout();
}

void MXPImageView::setTotalAnimationDuration(double seconds) {
    totalAnimationDuration_ = std::max(seconds, 0.0);
}

ui::Size MXPImageView::sizeThatFits(ui::Size) const {
    return image_ ? image_->size() : bounds().size;
}

void MXPImageView::layoutSubviews() {
    ui::Size size = image_ ? image_->size() : ui::Size{};
    double w = size.width;
    double h = size.height;
    double p = progress_;
    ui::Rect whole(0, 0, w, h);
    clippingView_->setFrame(whole);
    endImageView_->setFrame(whole);
    startImageView_->setFrame(whole);
    clippingView_->setAlpha(1);
    switch (direction_) {
    case 0:
        clippingView_->setFrame(ui::Rect(0, 0, w, (1 - p) * h));
        break;
    case 1:
        clippingView_->setFrame(ui::Rect(0, p * h, w, h - p * h));
        startImageView_->setFrame(ui::Rect(0, -p * h, w, h));
        break;
    case 2:
        clippingView_->setFrame(ui::Rect(p * w, 0, w - p * w, h));
        startImageView_->setFrame(ui::Rect(-p * w, 0, w, h));
        break;
    case 3:
        clippingView_->setFrame(ui::Rect(0, 0, (1 - p) * w, h));
        break;
    case 4:
        clippingView_->setAlpha(1 - p);
        break;
    default:
        break;
    }
}

std::shared_ptr<const ui::Image> MXPImageView::grayscaleImageForImage(const std::shared_ptr<const ui::Image>& image) {
    if (!image)
        return nullptr;
    double scale = image->scale();
    int pixelWidth = static_cast<int>(image->size().width * scale);
    int pixelHeight = static_cast<int>(image->size().height * scale);
    ui::Size points{pixelWidth / scale, pixelHeight / scale};
    auto context = ui::BitmapContext::create(points, scale);
    if (!context)
        return nullptr;
    context->drawImage(*image, ui::Rect(ui::Point{}, points));
    ui::Bitmap pixels = context->bitmap();
    for (int y = 0; y < pixels.height(); ++y) {
        uint32_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            uint32_t word = row[x];
            double red = (word >> 16) & 0xFF;
            double green = (word >> 8) & 0xFF;
            double blue = word & 0xFF;
            auto gray = static_cast<uint32_t>(0.3 * red + 0.59 * green + 0.11 * blue);
            row[x] = (word & 0xFF000000u) | (gray << 16) | (gray << 8) | gray;
        }
    }
    return ui::Image::create(std::move(pixels), scale);
}
