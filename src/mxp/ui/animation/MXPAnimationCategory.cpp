#include "mxp/ui/animation/MXPAnimationCategory.h"

#include "mxp/ui/MXPExtensionImageBlur.h"

#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/View.h"
#include "platform/ui/animation/ViewAnimation.h"

namespace MXPAnimationCategory {

namespace {

struct Slide {
    const char* keyPath;
    double from; // fractions of the side the key path moves along
    double to;
};

// By direction, 0 to 7.
constexpr Slide kSlides[] = {
    {"transform.translation.y", -1, 0}, {"transform.translation.x", -1, 0}, {"transform.translation.y", 1, 0},
    {"transform.translation.x", 1, 0},  {"transform.translation.y", 0, 1},  {"transform.translation.x", 0, 1},
    {"transform.translation.y", 0, -1}, {"transform.translation.x", 0, -1},
};

void erase(const std::shared_ptr<ui::View>& view, double duration, long direction, long first) {
    const ui::Rect& bounds = view->bounds();
    auto mask = ui::View::create(bounds);
    mask->setBackgroundColor(ui::Color::opaqueWhite());
    view->layer().setMask(mask);
    if (direction < first || direction > first + 3)
        return;
    const Slide& slide = kSlides[direction];
    bool vertical = slide.keyPath[sizeof("transform.translation.") - 1] == 'y';
    double side = vertical ? bounds.height() : bounds.width();
    auto animation = ui::BasicAnimation::create(slide.keyPath);
    animation->setFromValue(slide.from * side);
    animation->setToValue(slide.to * side);
    animation->setDuration(duration);
    animation->setFillMode(ui::FillMode::Forwards);
    animation->setRemovedOnCompletion(false);
    mask->layer().addAnimation(animation, kErasureKey);
}

// The view's picture, coarsened by a JPEG of the lowest quality and blurred,
// in an image view over the whole of it.
std::shared_ptr<ui::ImageView> addBlurredCover(const std::shared_ptr<ui::View>& view) {
    auto cover = ui::ImageView::create(view->bounds());
    double scale = ui::Screen::main().scale();
    if (auto picture = ui::Renderer::snapshot(*view, scale)) {
        if (auto jpeg = ui::ImageEncoder::jpeg(*picture, kBlurJpegQuality)) {
            if (auto coarse = ui::ImageDecoder::decode(jpeg.value(), scale))
                cover->setImage(MXPExtension::blurredImage(*coarse, kBlurAmount));
        }
    }
    view->addSubview(cover);
    return cover;
}

} // namespace

void appearUsingErasureWithDuration(const std::shared_ptr<ui::View>& view, double duration, long direction) {
    erase(view, duration, direction, 0);
}

void disappearUsingErasureWithDuration(const std::shared_ptr<ui::View>& view, double duration, long direction) {
    erase(view, duration, direction, 4);
}

void appearUsingBlurringWithDuration(const std::shared_ptr<ui::View>& view, double duration) {
    auto cover = addBlurredCover(view);
    cover->setAlpha(1);
    ui::ViewAnimation::animate(
        duration, [cover] { cover->setAlpha(0); }, [cover](bool) { cover->removeFromSuperview(); });
}

void disapparUsingBlurringWithDuration(const std::shared_ptr<ui::View>& view, double duration) {
    auto cover = addBlurredCover(view);
    cover->setAlpha(0);
    ui::ViewAnimation::animate(
        duration, [cover] { cover->setAlpha(1); }, [view](bool) { view->removeFromSuperview(); });
}

} // namespace MXPAnimationCategory
