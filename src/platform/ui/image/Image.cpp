/*
 * Builds pictures as shared, immutable objects over shared bitmaps and works out their size in
 * points, play time and display transform. The factories check their input before constructing, so
 * a picture they return has a first frame with a bitmap, which the accessors dereference without a
 * test. The calls that vary a picture change a fresh copy while no one else can see it, then hand
 * it out as const.
 */
#include "platform/ui/image/Image.h"

namespace ui {

namespace {

// Zero, negative and NaN scales become 1, since NaN fails the comparison too; size() divides by
// the result.
double validScale(double scale) {
    return scale > 0 ? scale : 1;
}

} // namespace

Image::Image(Private, std::vector<ImageFrame> frames, double scale, ImageOrientation orientation, uint64_t loopCount)
    : frames_(std::move(frames)), scale_(validScale(scale)), orientation_(orientation), loopCount_(loopCount) {
}

std::shared_ptr<const Image> Image::create(Bitmap bitmap, double scale, ImageOrientation orientation) {
    return create(std::make_shared<const Bitmap>(std::move(bitmap)), scale, orientation);
}

std::shared_ptr<const Image> Image::create(std::shared_ptr<const Bitmap> bitmap, double scale,
                                           ImageOrientation orientation) {
    if (!bitmap)
        return nullptr;
    // The lone frame keeps the default duration of 0, so duration() of a still picture is 0.
    std::vector<ImageFrame> frames{ImageFrame{std::move(bitmap)}};
    return std::make_shared<const Image>(Private{}, std::move(frames), scale, orientation, 0);
}

std::shared_ptr<const Image> Image::animated(std::vector<ImageFrame> frames, uint64_t loopCount, double scale) {
    if (frames.empty())
        return nullptr;
    // One frame without a bitmap rejects the whole list instead of being dropped.
    for (const auto& frame : frames) {
        if (!frame.bitmap)
            return nullptr;
    }
    return std::make_shared<const Image>(Private{}, std::move(frames), scale, ImageOrientation::up, loopCount);
}

Size Image::size() const {
    // 300 by 200 pixels at scale 2 give 150 by 100 points, or 100 by 150 when the orientation is a
    // quarter turn.
    Size size{pixelWidth() / scale_, pixelHeight() / scale_};
    return swapsSides(orientation_) ? Size{size.height, size.width} : size;
}

double Image::duration() const {
    double total = 0;
    for (const auto& frame : frames_)
        total += frame.duration;
    return total;
}

std::shared_ptr<const Image> Image::withScale(double scale) const {
    // The copy repeats the frame list but shares the bitmaps behind it, and keeps orientation,
    // caps and loop count.
    auto image = copy();
    image->scale_ = validScale(scale);
    return image;
}

std::shared_ptr<const Image> Image::withOrientation(ImageOrientation orientation) const {
    auto image = copy();
    image->orientation_ = orientation;
    return image;
}

std::shared_ptr<const Image> Image::resizableImage(const EdgeInsets& capInsets, ImageResizingMode mode) const {
    auto image = copy();
    image->capInsets_ = capInsets;
    image->resizingMode_ = mode;
    return image;
}

bool Image::swapsSides(ImageOrientation orientation) {
    switch (orientation) {
    case ImageOrientation::left:
    case ImageOrientation::right:
    case ImageOrientation::leftMirrored:
    case ImageOrientation::rightMirrored:
        return true;
    default:
        return false;
    }
}

// `displaySize` is the upright size, with sides already swapped. For `right` on a 100 by 150
// display, the stored corner (0, 0) lands at (100, 0) and (150, 0) at (100, 150): the stored top
// edge becomes the right edge.
AffineTransform Image::orientationTransform(ImageOrientation orientation, Size displaySize) {
    double w = displaySize.width;
    double h = displaySize.height;
    // x' = a·u + c·v + tx, y' = b·u + d·v + ty for a stored point (u, v).
    switch (orientation) {
    case ImageOrientation::up:
        return {};
    case ImageOrientation::down:
        return {-1, 0, 0, -1, w, h};
    case ImageOrientation::left:
        return {0, -1, 1, 0, 0, h};
    case ImageOrientation::right:
        return {0, 1, -1, 0, w, 0};
    case ImageOrientation::upMirrored:
        return {-1, 0, 0, 1, w, 0};
    case ImageOrientation::downMirrored:
        return {1, 0, 0, -1, 0, h};
    case ImageOrientation::leftMirrored:
        return {0, 1, 1, 0, 0, 0};
    case ImageOrientation::rightMirrored:
        return {0, -1, -1, 0, w, h};
    }
    // Reached only by a value outside the enumerators, which is then treated like `up`.
    return {};
}

} // namespace ui
