/*
 * Steps an animated picture through its frames on a repeating timer. setImage resets the playback
 * state, shows frame 0 and starts the timer if the picture is animated. Every firing runs
 * changeKeyframe, which adds to elapsed_ and, once the frame's delay is used up, moves the index
 * and hands the layer the new frame. A set timer_ also serves as the running flag, so repeated
 * starts or stops do nothing.
 */
#include "app/media/ZQCGifImageView.h"

#include "platform/base/FileManager.h"
#include "platform/base/Timer.h"

#include <limits>

namespace {

// The largest emoticon or picture file read for display.
constexpr uint64_t kMaxGifFileBytes = 32 * 1024 * 1024;

} // namespace

std::shared_ptr<ZQCGifImageView> ZQCGifImageView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCGifImageView>(new ZQCGifImageView(frame));
}

std::shared_ptr<ZQCGifImageView> ZQCGifImageView::getZQCGifImageViewWithContentPath(const std::filesystem::path& path,
                                                                                    const ui::Rect& frame) {
    auto bytes = base::FileManager::readFile(path, kMaxGifFileBytes);
    if (!bytes.ok())
        return nullptr;
    return getZQCGifImageViewWithContentData(bytes.value(), frame);
}

std::shared_ptr<ZQCGifImageView> ZQCGifImageView::getZQCGifImageViewWithContentData(std::span<const uint8_t> bytes,
                                                                                    const ui::Rect& frame) {
    auto view = create();
    view->setImage(ZQCGifImage::imageWithData(bytes));
    // Only a rectangle whose four values are all zero takes the picture's size; one with an origin
    // but no size is used as given.
    const bool empty = frame.origin.x == 0 && frame.origin.y == 0 && frame.size.width == 0 && frame.size.height == 0;
    view->setFrame(empty ? ui::Rect({}, view->image_ ? view->image_->size() : ui::Size{}) : frame);
    return view;
}

ZQCGifImageView::~ZQCGifImageView() {
    if (timer_)
        timer_->invalidate();
}

void ZQCGifImageView::setImage(std::shared_ptr<ZQCGifImage> image) {
    // Must come first: a still picture starts no timer, and the old one would otherwise go on
    // firing for it.
    stopAnimating();
    currentFrameIndex_ = 0;
    elapsed_ = 0;
    loopCountdown_ = 0;
    image_ = std::move(image);
    showCurrentFrame();
    if (image_ && image_->isAnimated()) {
        // A loop count of 0 plays without a practical end, so the countdown starts at the largest
        // value.
        loopCountdown_ = image_->loopCount() != 0 ? image_->loopCount() : std::numeric_limits<uint64_t>::max();
        startAnimating();
    }
}

void ZQCGifImageView::showCurrentFrame() {
    layer().setContents(image_ ? image_->frameAt(currentFrameIndex_) : nullptr);
    setNeedsDisplay();
}

void ZQCGifImageView::startAnimating() {
    if (!image_ || !image_->isAnimated() || timer_)
        return;
    // Held weakly, so the timer's callback does not keep the view alive.
    timer_ = base::Timer::scheduled(kKeyframeInterval, true, [weak = base::weakFrom(*this)](base::Timer&) {
        if (auto self = weak.lock())
            self->changeKeyframe();
    });
}

void ZQCGifImageView::stopAnimating() {
    if (!timer_)
        return;
    timer_->invalidate();
    timer_.reset();
}

void ZQCGifImageView::changeKeyframe() {
    if (!image_)
        return;
    elapsed_ += kKeyframeInterval;
    // A frame with a delay of 0.03 stays up for about six firings of 0.005.
    if (elapsed_ < image_->durationAt(currentFrameIndex_))
        return;
    size_t next = currentFrameIndex_ + 1;
    // Loops are counted against the file's frames; a frame still being
    // decoded is waited for on the current one.
    if (next >= image_->fileFrameCount()) {
        // With a loop count of 2, the first pass leaves 1 and goes back to frame 0; the second
        // reaches 0 and stops on the last frame.
        if (--loopCountdown_ == 0) {
            stopAnimating();
            return;
        }
        next = 0;
    } else if (next >= image_->decodedFrameCount()) {
        // elapsed_ keeps its value, so the frame appears on the first firing after it is decoded.
        return;
    }
    currentFrameIndex_ = next;
    elapsed_ = 0;
    showCurrentFrame();
}

void ZQCGifImageView::didMoveToSuperview() {
    if (superview())
        startAnimating();
    else
        stopAnimating();
}
