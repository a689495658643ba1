/*
 * Shows one image or plays a sequence, using a one-shot timer per frame. startAnimating takes a
 * snapshot of the frames and the loop count, showFrame displays a frame and schedules the timer,
 * and advance picks the next frame or stops. timer_ doubles as the playing flag: while it is set,
 * frames_ is filled and frameIndex_ is valid. Drawing and measuring both ask currentImage, so they
 * agree on what is shown.
 */
#include "platform/ui/image/ImageView.h"

#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/Renderer.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kDefaultFrameDuration = 1.0 / 30;
// A floor for frames that claim no time, so a sequence cannot spin the loop.
constexpr double kShortestFrame = 0.01;

} // namespace

std::shared_ptr<ImageView> ImageView::create(const Rect& frame) {
    // The constructor is protected, so make_shared cannot reach it.
    return std::shared_ptr<ImageView>(new ImageView(frame));
}

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<const Image> image,
                                             std::shared_ptr<const Image> highlightedImage) {
    // The image is set after construction because an animated one starts playing at once, and
    // showFrame then needs a shared pointer to the view.
    auto view = create(Rect({}, image ? image->size() : Size{}));
    view->setImage(std::move(image));
    view->setHighlightedImage(std::move(highlightedImage));
    return view;
}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::~ImageView() {
    if (timer_)
        timer_->invalidate();
}

void ImageView::setImage(std::shared_ptr<const Image> image) {
    if (image_ == image)
        return;
    // Must be read before image_ changes. Playing without animationImages_ means the frames came
    // from the old image; a sequence of animationImages_ keeps running when the image is replaced.
    bool wasPlayingImage = isAnimating() && animationImages_.empty();
    image_ = std::move(image);
    setNeedsDisplay();
    // Has to come before the restart below, since startAnimating does nothing while a sequence
    // plays.
    if (wasPlayingImage)
        stopAnimating();
    if (image_ && image_->isAnimated() && animationImages_.empty())
        startAnimating();
}

void ImageView::setHighlightedImage(std::shared_ptr<const Image> image) {
    if (highlightedImage_ == image)
        return;
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (assignIfChanged(highlighted_, highlighted))
        setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<std::shared_ptr<const Image>> images) {
    // Compares pointers, not pixels: the same images in the same order leave a running sequence
    // alone.
    if (animationImages_ == images)
        return;
    stopAnimating();
    animationImages_ = std::move(images);
}

void ImageView::setAnimationDuration(double seconds) {
    // A running sequence keeps its timing; the new value counts from the next startAnimating.
    animationDuration_ = std::max(0.0, seconds);
}

void ImageView::setAnimationRepeatCount(size_t count) {
    animationRepeatCount_ = count;
}

std::vector<ImageView::Frame> ImageView::sequence() const {
    std::vector<Frame> frames;
    if (!animationImages_.empty()) {
        // Two seconds over 8 images give 0.25 s each.
        double each = animationDuration_ > 0 ? animationDuration_ / animationImages_.size() : kDefaultFrameDuration;
        for (const auto& image : animationImages_)
            frames.push_back({image, each});
    } else if (image_ && image_->isAnimated()) {
        // Wraps the frame as an image of its own with the source's scale and orientation, so it is
        // shown like the source.
        for (const auto& frame : image_->frames())
            frames.push_back({Image::create(frame.bitmap, image_->scale(), image_->orientation()), frame.duration});
    }
    // The floor can stretch a sequence: 10 images in 0.05 s would get 0.005 s each, are raised to
    // 0.01 s and take 0.1 s.
    for (auto& frame : frames)
        frame.duration = std::max(frame.duration, kShortestFrame);
    return frames;
}

// Call only after sequence() returned frames: without animationImages_ this relies on image_ being
// set.
size_t ImageView::repeatCount() const {
    return animationImages_.empty() ? image_->loopCount() : animationRepeatCount_;
}

void ImageView::startAnimating() {
    if (isAnimating())
        return;
    frames_ = sequence();
    if (frames_.empty())
        return;
    loopsToPlay_ = repeatCount();
    loopsPlayed_ = 0;
    showFrame(0);
}

void ImageView::stopAnimating() {
    if (!timer_)
        return;
    timer_->invalidate();
    // From here on currentImage falls back to the still image, so the view has to be redrawn.
    timer_.reset();
    frames_.clear();
    setNeedsDisplay();
}

void ImageView::showFrame(size_t index) {
    frameIndex_ = index;
    setNeedsDisplay();
    if (timer_)
        timer_->invalidate();
    // A weak pointer keeps the pending timer from holding the view alive.
    std::weak_ptr<ImageView> weak = std::static_pointer_cast<ImageView>(sharedView());
    timer_ = base::Timer::create(frames_[index].duration, false, [weak](base::Timer&) {
        if (auto view = weak.lock())
            view->advance();
    });
    base::RunLoop::main().schedule(timer_, base::RunLoopMode::Common);
}

// Three frames and two loops show 0 1 2 0 1 2 and then stop; a loop is counted when its last frame
// has run out.
void ImageView::advance() {
    size_t next = frameIndex_ + 1;
    if (next == frames_.size()) {
        ++loopsPlayed_;
        if (loopsToPlay_ != 0 && loopsPlayed_ >= loopsToPlay_) {
            stopAnimating();
            return;
        }
        next = 0;
    }
    showFrame(next);
}

std::shared_ptr<const Image> ImageView::currentImage() const {
    if (isAnimating())
        return frames_[frameIndex_].image;
    if (highlighted_ && highlightedImage_)
        return highlightedImage_;
    return image_;
}

void ImageView::draw(DrawingContext& context, const Rect&) const {
    if (auto shown = currentImage())
        context.canvas().drawImage(*shown, Renderer::contentRect(contentMode(), shown->size(), bounds()));
}

Size ImageView::sizeThatFits(Size /*size*/) const {
    // Ignores the offered size. During playback this is the size of the current frame.
    auto shown = currentImage();
    return shown ? shown->size() : Size{};
}

} // namespace ui
